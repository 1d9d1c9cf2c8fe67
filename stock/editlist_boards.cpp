// Edit lists for several boards: how many the stock allows, and minimums
// raised so that the shopping list covers the build.
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "store/kindfield.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>

namespace wm {

// Prepares the matcher for all the list's names at once, then asks it for one line after another,
// so the result follows the order of the lines. A kind is set where exactly one matches; for none
// or several it is -1, and callers must test that before using it as an index.
std::vector<EditList::LineKind> EditList::Kinds(const Catalogue& stock) {
    std::vector<std::string_view> names;
    names.reserve(lines_.size());
    for (const EditLine& line : lines_)
        names.emplace_back(line.name);
    matcher_.Prepare(stock, names);
    std::vector<LineKind> kinds;
    kinds.reserve(lines_.size());
    for (const EditLine& line : lines_) {
        const KindMatches matches = matcher_.Find(line.name);
        kinds.push_back(
            {matches.count == 1 ? matches.last : -1, TryReadWhole(TagValue(line.text, 'i'))});
    }
    return kinds;
}

std::optional<int64_t> BoardsAllowed(EditList& list, const Catalogue& stock) {
    std::optional<int64_t> allowed;
    for (const EditList::LineKind& line : list.Kinds(stock)) {
        // One line without a single matching kind settles the answer, whatever its quantity.
        if (line.kind < 0) return 0;
        // A line without a positive quantity sets no limit, and the division below never meets a
        // zero.
        if (!line.quantity || *line.quantity <= 0) continue;
        const auto index = static_cast<size_t>(line.kind);
        const std::string_view kind = stock[index];
        const int32_t onHand =
            ReadingKind(kind, index, [&] { return ReadWhole(TagValue(kind, 'i')); });
        // A negative stock counts as none. With 7 on hand and 3 a board, this line allows 2
        // boards; the smallest such number over the lines wins.
        const int64_t boards = std::max<int64_t>(onHand, 0) / *line.quantity;
        allowed = allowed ? std::min(*allowed, boards) : boards;
    }
    return allowed;
}

size_t RaiseMinimums(EditList& list, ChangeStep& step, int32_t boards) {
    const Catalogue& stock = step.Stock();
    size_t raised = 0;
    for (const EditList::LineKind& line : list.Kinds(stock)) {
        if (line.kind < 0 || !line.quantity) continue;
        const auto index = static_cast<size_t>(line.kind);
        const std::string_view kind = stock[index];
        // Widened before multiplying, so the product cannot overflow; one too large for an int32_t
        // is skipped below.
        const int64_t needed = int64_t(*line.quantity) * boards;
        const auto [onHand, minimum] = ReadingKind(kind, index, [&] {
            const std::string_view typed = TagValue(kind, 'm');
            return std::pair(ReadWhole(TagValue(kind, 'i')), typed.empty() ? 0 : ReadWhole(typed));
        });
        // With 3 a board and 10 boards, 30 are needed: 12 on hand and a minimum of 20 raise the
        // minimum to 30, while 30 on hand leave it alone.
        if (needed <= onHand || needed <= minimum || needed > INT32_MAX) continue;
        step.Replace(index, SetKindField(kind, 'm', WriteWhole(needed)));
        ++raised;
    }
    return raised;
}

} // namespace wm
