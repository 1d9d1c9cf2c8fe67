// A shop's order of 1,000 rows matched against stocks of 1,000 to 1,000,000
// kinds and made into edit lines: a third of the rows found by the shop's
// code, a third by the maker's part number, a third by nothing (tried by
// their description too). Makes its own stocks; the name index is built
// first, as the window builds it while the stock is first shown.
#include "catalogue/catalogue.h"
#include "stock/order.h"
#include "store/tagged.h"

#include <benchmark/benchmark.h>
#include <string>

namespace wm::bench {
namespace {

constexpr int Rows = 1000;

// One stock at a time: the sizes run one after another.
Catalogue& OrderStock(int kinds) {
    static Catalogue made;
    static int madeFor = -1;
    if (madeFor == kinds) return made;
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(kinds));
    for (int i = 0; i < kinds; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back(KindLine("Rezystor " + n + " k", std::to_string(i % 300), "3",
                                 "R" + n + " TME:RC0805-" + n, "Rezystor SMD 0805, 1%", "0,05"));
    }
    made.assign(lines);
    FindKindIndex(made, "Rezystor 0 k");
    madeFor = kinds;
    return made;
}

Order MadeOrder(int kinds) {
    Order order;
    order.shop = "TME";
    for (int row = 0; row < Rows; ++row) {
        const std::string n = std::to_string(static_cast<int>((uint64_t(row) * 7919) % kinds));
        const QString kind = QString::fromStdString(n);
        if (row % 3 == 0)
            order.rows.push_back({"RC0805-" + kind, "RC0805FR-07" + kind, "Rezystor", "10", 0.05});
        else if (row % 3 == 1)
            order.rows.push_back({"X-" + kind, "r" + kind, "Rezystor", "10", 0.05});
        else
            order.rows.push_back({"Y-" + kind, "Y" + kind, "Nieznany " + kind, "10", 0.05});
    }
    return order;
}

void MatchOrderRows(benchmark::State& state) {
    const int kinds = static_cast<int>(state.range(0));
    const Catalogue& stock = OrderStock(kinds);
    const Order order = MadeOrder(kinds);
    for (auto _ : state) {
        const std::vector<RowMatch> matches = MatchOrder(order, stock);
        const QStringList lines = OrderEditLines(order, matches, stock, 1);
        if (matches[0].rule != OrderRule::ShopCode || matches[1].rule != OrderRule::PartNumber ||
            matches[2].rule != OrderRule::None)
            return state.SkipWithError("rows matched by the wrong rules");
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK(MatchOrderRows)
    ->Name("order_match")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wm::bench
