#pragma once
#include "store/packedlines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// The hash of a name as lower-casing makes it, so that names differing only
// in letter case meet in the same slot of a table.
uint32_t HashLowering(std::string_view name);
// Two stored names equal once both are lower-cased, without copying either.
bool SameLowered(std::string_view a, std::string_view b);

// The lookup behind FindKindIndex without reading every line: a hash table
// holding, for each distinct lower-cased name, the first line that has it.
// The line list keeps it in step with every edit once it is built; a name
// whose first line is rewritten or removed is looked for again further on.
class KindNameIndex {
public:
    bool Built() const { return built_; }
    void Clear();
    void Build(const PackedLines& lines);

    // The first line whose lower-cased name equals the already lowered name;
    // -1 when none does.
    int Find(const PackedLines& lines, std::string_view lowered) const;

    // After the last line was appended.
    void Appended(const PackedLines& lines);
    // After the line at index, which was oldLine, was rewritten.
    void Replaced(const PackedLines& lines, size_t index, std::string_view oldLine);
    // After the line at index, which was oldLine, was removed.
    void Removed(const PackedLines& lines, size_t index, std::string_view oldLine);
    // After a line was put in at index, the lines from there on moved down.
    void Inserted(const PackedLines& lines, size_t index);

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t line = 0; // line index + 1; 0 for an empty slot
    };

    // The slot a hash starts from, spread over any number of slots, so the
    // table need not be a power of two: at sizes just past one it would hold
    // up to four slots a name.
    size_t Home(uint32_t hash) const { return (uint64_t{hash} * slots_.size()) >> 32; }
    size_t Next(size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
    // The slot pointing at the line, found from the hash of the line's name;
    // slots_.size() when none does.
    size_t SlotPointingAt(uint32_t hash, size_t line) const;
    // Puts the line in as the first of its name unless an earlier line has it.
    void Insert(const PackedLines& lines, size_t line);
    // The same with the line's name and its hash already at hand.
    void Insert(const PackedLines& lines, size_t line, std::string_view name, uint32_t hash);
    // Points the slot at the next line after from holding the name, or empties it.
    void MoveOn(const PackedLines& lines, size_t slot, std::string_view name, size_t from);
    void Erase(size_t slot);
    void Grow();

    std::vector<Slot> slots_;
    size_t used_ = 0;
    bool built_ = false;
};

} // namespace wm
