/*
 * Walks the stock lines once, gathering names and summing quantities and values into the state.
 * The overload with owned strings runs the one with views and copies its result.
 */
#include "app/kindlist.h"

#include "store/numbers.h"
#include "store/tagged.h"

namespace wm {
namespace {

// Totals of a hand-edited file may exceed 32 bits; they wrap as two's
// complement rather than overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps by definition: 2147483647 + 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

void CollectKindList(const LineList& lines, MainState& state, std::vector<std::string>& names) {
    std::vector<std::string_view> views;
    const auto copy = [&] { names.assign(views.begin(), views.end()); };
    try {
        CollectKindList(lines, state, views);
    } catch (...) {
        // The names gathered before the error are handed over too, then the error goes on to the
        // caller.
        copy();
        throw;
    }
    copy();
}

void CollectKindList(const LineList& lines, MainState& state,
                     std::vector<std::string_view>& names) {
    names.clear();
    names.reserve(lines.size());
    state.KindCount = static_cast<int32_t>(lines.size());
    state.TotalAvailable = 0;
    state.TotalUsed = 0;
    state.ValueUsed = 0;
    state.ValueAvailable = 0;
    for (const std::string& line : lines.lines()) {
        names.emplace_back(TagValue(line, 'n'));
        const std::string_view onHand = TagValue(line, 'i');
        const std::string_view used = TagValue(line, 'u');
        state.TotalAvailable = WrappingAdd(state.TotalAvailable, ReadWhole(onHand));
        state.TotalUsed = WrappingAdd(state.TotalUsed, ReadWhole(used));
        const double price = ReadFrac(TagValue(line, 'c'));
        // Quantities are read again as fractions, so the values do not suffer when the whole
        // totals wrap. With 10 on hand, 4 used and a price of 0,50, this adds 5 and 2.
        state.ValueAvailable += ReadFrac(onHand) * price;
        state.ValueUsed += ReadFrac(used) * price;
    }
}

} // namespace wm
