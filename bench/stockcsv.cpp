// The whole stock to CSV and back, on the generated stocks: the export as
// the window's button makes it (the list's order already there), and the
// import of that export into an empty stock, read, previewed and applied.
#include "stockcsv.h"

#include "Session.h"
#include "kinds/stockcsv.h"
#include "store/settings.h"
#include "store/stockfile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace wm::bench {
namespace {

Catalogue& StockOf(int kinds) {
    // One stock at a time: another size's memory would weigh on this one.
    static int loaded = -1;
    static std::unique_ptr<Catalogue> stock;
    if (loaded != kinds) {
        stock.reset();
        stock = std::make_unique<Catalogue>();
        stock->assign(ReadStockFile(StockDir(kinds) + "/Warmelio.wlx"));
        Settings settings;
        ApplySettingsLine(stock->lineList(), settings);
        // The window has the list's order before its button can be pressed.
        stock->Ranks();
        loaded = kinds;
    }
    return *stock;
}

void Export(benchmark::State& state, int kinds) {
    Catalogue& stock = StockOf(kinds);
    for (auto _ : state) {
        const QByteArray csv = StockCsv(stock);
        benchmark::DoNotOptimize(csv.data());
    }
}

void Import(benchmark::State& state, int kinds) {
    const QByteArray bytes = StockCsv(StockOf(kinds));
    const std::string_view csv(bytes.data(), static_cast<size_t>(bytes.size()));
    for (auto _ : state) {
        Catalogue target;
        StockChanges changes(target, [] { return std::string("2027-01-02 10:00:00"); });
        const auto start = std::chrono::steady_clock::now();
        const CsvTable table = ReadCsvTable(csv);
        const ImportPreview preview = PreviewImport(table, table.columns, target.lineList());
        ApplyImport(preview, false, changes, "magazyn.csv");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (target.size() != StockOf(kinds).size())
            return state.SkipWithError("the import made other kinds");
    }
}

} // namespace

void RegisterStockCsv(const std::vector<int>& sizes) {
    for (const int kinds : sizes) {
        benchmark::RegisterBenchmark(("csv_export/" + std::to_string(kinds)).c_str(), Export, kinds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("csv_import/" + std::to_string(kinds)).c_str(), Import, kinds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace wm::bench
