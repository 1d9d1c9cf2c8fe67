/*
 * Gathers the kinds' names and the stock totals in one pass over the lines, and tells whether a
 * kind is below its minimum. The overload that fills views does the work; the one that fills
 * strings runs it and copies the result. The minimum test drops numbers that do not read, while
 * the totals stop at them with an exception.
 */
#include "catalogue/kindlist.h"

#include "store/numbers.h"
#include "store/tagged.h"

namespace wm {
namespace {

// Totals of a hand-edited file may exceed 32 bits; they wrap as two's
// complement rather than overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // 2147483647 + 1 gives -2147483648; added as signed numbers, this would be undefined
    // behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

MinimumState MinimumOf(std::string_view onHand, std::string_view minimum) {
    if (minimum.empty()) return {};
    const std::optional<int32_t> least = TryReadWhole(minimum);
    const std::optional<int32_t> pieces = TryReadWhole(onHand);
    // A minimum of 0 still counts as one. With a minimum of 5, 4 pieces are below it and 5 are
    // not.
    if (!least || !pieces || *least < 0) return {};
    return {true, *pieces < *least};
}

MinimumState MinimumOfLine(std::string_view line) {
    std::string_view texts[2];
    TagValues(line, "im", texts);
    return MinimumOf(texts[0], texts[1]);
}

void CollectKindList(const LineList& lines, KindTotals& totals, std::vector<std::string>& names) {
    std::vector<std::string_view> views;
    const auto copy = [&] { names.assign(views.begin(), views.end()); };
    try {
        CollectKindList(lines, totals, views);
    } catch (...) {
        // The views die with this call, so the names collected before the failure are copied out
        // first.
        copy();
        throw;
    }
    copy();
}

void CollectKindList(const LineList& lines, KindTotals& totals,
                     std::vector<std::string_view>& names) {
    names.clear();
    names.reserve(lines.size());
    totals.KindCount = static_cast<int32_t>(lines.size());
    totals.TotalAvailable = 0;
    totals.TotalUsed = 0;
    totals.ValueUsed = 0;
    totals.ValueAvailable = 0;
    totals.withMinimum = 0;
    totals.belowMinimum = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        names.emplace_back(TagValue(line, 'n'));
        // Counted before the reads that can throw, so a faulty line's minimum is still in the
        // totals.
        const MinimumState minimum = MinimumOfLine(line);
        totals.withMinimum += minimum.hasMinimum ? 1 : 0;
        totals.belowMinimum += minimum.below ? 1 : 0;
        ReadingKind(line, index, [&] {
            const std::string_view onHand = TagValue(line, 'i');
            const std::string_view used = TagValue(line, 'u');
            totals.TotalAvailable = WrappingAdd(totals.TotalAvailable, ReadWhole(onHand));
            totals.TotalUsed = WrappingAdd(totals.TotalUsed, ReadWhole(used));
            // Read after the piece totals are added: a bad price leaves this line's pieces counted
            // but not their value.
            const double price = ReadFrac(TagValue(line, 'c'));
            totals.ValueAvailable += ReadFrac(onHand) * price;
            totals.ValueUsed += ReadFrac(used) * price;
        });
    }
}

} // namespace wm
