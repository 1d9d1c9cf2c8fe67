// The shopping list at 1,000,000 kinds, locations and minimums on a tenth of
// them and half of those below: the list built from the lines, and the dialog
// opened on it as the window's button opens it. Makes its own stock.
#include "stock/shopping.h"
#include "catalogue/catalogue.h"
#include "stock/ui/ShoppingDialog.h"
#include "store/kindfield.h"
#include "store/tagged.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace wm::bench {
namespace {

constexpr int Kinds = 1000000;
constexpr size_t Below = Kinds / 20;

// Kinds as a stock of components holds them, the order of their names
// unlike the order of the lines; every tenth has a location and a minimum,
// every twentieth is below it.
Catalogue& ShoppingStock() {
    static Catalogue stock = [] {
        Catalogue made;
        std::vector<std::string> lines;
        lines.reserve(Kinds);
        for (int i = 0; i < Kinds; ++i) {
            const int shuffled = static_cast<int>((uint64_t(i) * 2654435761u) % Kinds);
            std::string line = KindLine(
                "Rezystor " + std::to_string(shuffled) + " k", std::to_string(i % 300), "3",
                "R" + std::to_string(shuffled) + " TME:RC0805-" + std::to_string(shuffled),
                "Rezystor SMD 0805, 1%", "0,05");
            if (i % 10 == 0) {
                line = SetKindField(line, 'l', "Szafa A/Szuflada " + std::to_string(i % 40));
                line = SetKindField(line, 'm', i % 20 == 0 ? "400" : "1");
            }
            lines.push_back(std::move(line));
        }
        made.assign(lines);
        // The window has the order before anyone can ask for the list.
        made.Ranks();
        return made;
    }();
    return stock;
}

void BuildList(benchmark::State& state) {
    Catalogue& stock = ShoppingStock();
    for (auto _ : state) {
        const std::vector<ShoppingRow> rows = ShoppingList(stock);
        if (rows.size() != Below) return state.SkipWithError("wrong number of rows");
        benchmark::DoNotOptimize(rows.data());
    }
}

// The click as the user waits for it: the list built and the dialog made on
// it, up to its first paint.
void OpenDialog(benchmark::State& state) {
    Catalogue& stock = ShoppingStock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TDoKupieniaF dialog(ShoppingList(stock));
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(BuildList)->Name("shopping_list/1000000")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDialog)
    ->Name("shopping_open/1000000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wm::bench
