#pragma once
#include "store/packedlines.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// A kind that both sides changed, each its own way, since the base: its whole
// line on each side, nullopt where the side has none (deleted, or not added).
struct MergeConflict {
    std::string name; // as stored in the line (mine's, else theirs'), Windows-1250
    std::optional<std::string> base, mine, theirs;
};

enum class ConflictChoice { Mine, Theirs };

// The three-way merge of the stock's kind lines when the file changed under a
// window: base as last read or saved, theirs as the file holds it now, mine as
// the window holds it.
//
// A kind is its name, trimmed and lower-cased; a hand-edited file may name
// one kind on several lines, and then the n-th line of a name on one side is
// the n-th of it on the others. A kind unchanged on one side takes the
// other's line (or absence); one changed alike on both takes that; anything
// else is a conflict.
//
// The result keeps theirs' order, each kind at its place there. After them,
// in my order, come the kinds only I hold: those I added, and those they
// deleted while I changed them when such a conflict goes my way. Lines one
// side merely moved are no change.
//
// Keeps views of theirs and mine, which must stay unchanged while the merge
// is used; base is read only while it is built.
class StockMerge {
public:
    StockMerge(const std::vector<std::string_view>& base, const PackedLines& theirs,
               const PackedLines& mine);

    // In the order of the result.
    const std::vector<MergeConflict>& Conflicts() const { return conflicts_; }
    // The merged kind lines, each conflict resolved by the choice.
    PackedLines Result(ConflictChoice choice) const;
    // Whether the result with every conflict resolved as mine differs from
    // mine: something of theirs was taken, a change or their order.
    bool TakesTheirs() const { return takesTheirs_; }

private:
    enum class Source : uint8_t { Theirs, Mine, Conflict };
    // A line of the result: the line of theirs or mine, or the conflict's.
    struct Step {
        uint32_t index;
        Source source;
    };

    // Decides the kind whose lines are at these places (None where a side
    // has none) and appends its step.
    void Decide(const std::vector<std::string_view>& base, uint32_t inBase, uint32_t inTheirs,
                uint32_t inMine);
    // Notes the line that the result with conflicts resolved as mine holds next.
    void Emitted(std::optional<std::string_view> line);

    const PackedLines* theirs_;
    const PackedLines* mine_;
    std::vector<Step> steps_;
    std::vector<MergeConflict> conflicts_;
    size_t minesMatched_ = 0;
    bool takesTheirs_ = false;
};

// What the user reads of a conflict: the name, then the values of each side
// where they differ, e.g. "Rezystor 1k — w tym oknie: stan 5, użyte 0; w
// pliku: stan 7, użyte 1"; a side without the kind reads "usunięty".
QString DescribeConflict(const MergeConflict& conflict);

} // namespace wm
