// Filling the kind list and the totals from a stock file: the names are the
// lines' names in file order, the totals are the wrapped sums, a value that
// does not read stops the filling at its line, and the shown order is a
// permutation sorted by the collation with equal names in file order.
#include "FuzzCheck.h"
#include "catalogue/collation.h"
#include "catalogue/kindlist.h"
#include "catalogue/kindorder.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"

#include <cmath>

using namespace wm;
using wm::fuzz::OracleWhole;

namespace {

// The first line whose on-hand, used or price text does not read, or the
// number of lines.
size_t FirstFaultyLine(const LineList& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (!OracleWhole(TagValue(line, 'i')) || !OracleWhole(TagValue(line, 'u')) ||
            !TryReadFrac(TagValue(line, 'c')))
            return k;
    }
    return lines.size();
}

void CheckOrder(const LineList& lines, const std::vector<std::string>& names) {
    const std::vector<uint32_t>& order = KindListOrder(lines);
    FUZZ_REQUIRE(order.size() == names.size());
    std::vector<bool> seen(order.size());
    for (const uint32_t index : order) {
        FUZZ_REQUIRE(index < seen.size() && !seen[index]);
        seen[index] = true;
    }
    const KindCollation& collation = KindCollation::Instance();
    for (size_t k = 1; k < order.size(); ++k) {
        const int c = collation.Compare(names[order[k - 1]], names[order[k]]);
        FUZZ_REQUIRE(c < 0 || (c == 0 && order[k - 1] < order[k]));
    }
}

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LineList lines;
    lines.assign(SplitStockText(std::string_view(reinterpret_cast<const char*>(data), size)));
    Settings settings;
    ApplySettingsLine(lines, settings);
    KindTotals state;
    const PackedLines before = lines.packed();

    std::vector<std::string> names;
    bool stopped = false;
    try {
        CollectKindList(lines, state, names);
    } catch (const ConversionError&) {
        stopped = true;
    }
    FUZZ_REQUIRE(lines.packed() == before);
    FUZZ_REQUIRE(state.KindCount == static_cast<int32_t>(lines.size()));
    const size_t faulty = FirstFaultyLine(lines);
    FUZZ_REQUIRE(stopped == (faulty < lines.size()));
    // The names read so far, the faulty line's included.
    FUZZ_REQUIRE(names.size() == std::min(faulty + 1, lines.size()));
    for (size_t k = 0; k < names.size(); ++k)
        FUZZ_REQUIRE(names[k] == TagValue(lines[k], 'n'));
    // Sums over the lines that read, and the faulty line's counts that did.
    int64_t onHand = 0;
    int64_t used = 0;
    for (size_t k = 0; k < names.size(); ++k) {
        const auto i = OracleWhole(TagValue(lines[k], 'i'));
        if (!i) break;
        onHand += *i;
        const auto u = OracleWhole(TagValue(lines[k], 'u'));
        if (!u) break;
        used += *u;
    }
    FUZZ_REQUIRE(state.TotalAvailable == static_cast<int32_t>(static_cast<uint32_t>(onHand)));
    FUZZ_REQUIRE(state.TotalUsed == static_cast<int32_t>(static_cast<uint32_t>(used)));
    if (stopped) return 0;
    // The stock values, as fractional numbers, in file order.
    double valueOnHand = 0;
    double valueUsed = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const double price = *TryReadFrac(TagValue(lines[k], 'c'));
        valueOnHand += *TryReadFrac(TagValue(lines[k], 'i')) * price;
        valueUsed += *TryReadFrac(TagValue(lines[k], 'u')) * price;
    }
    FUZZ_REQUIRE(Same(state.ValueAvailable, valueOnHand));
    FUZZ_REQUIRE(Same(state.ValueUsed, valueUsed));
    CheckOrder(lines, names);
    return 0;
}
