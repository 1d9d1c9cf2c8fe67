// The benchmark suite: the main window offscreen, on stocks that run.sh made.
// WARMELIO_BENCH_DATA names their folder; WARMELIO_BENCH_SIZES lists the sizes
// to run (default 1000,10000,100000,1000000).
#include "Session.h"
#include "longtext.h"
#include "operations.h"
#include "stockcsv.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString sizes = qEnvironmentVariable("WARMELIO_BENCH_SIZES");
    if (sizes.isEmpty()) sizes = "1000,10000,100000,1000000";
    std::vector<int> kinds;
    for (const QString& size : sizes.split(',', Qt::SkipEmptyParts))
        kinds.push_back(size.toInt());
    wm::bench::RegisterOperations(kinds);
    wm::bench::RegisterLongText();
    wm::bench::RegisterStockCsv(kinds);
    benchmark::RunSpecifiedBenchmarks();
    wm::bench::EndSession();
    benchmark::Shutdown();
    return 0;
}
