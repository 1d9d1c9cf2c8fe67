// Loading a parts list exported by a design tool into the edit list: the
// reading alone, and the whole click as the user waits for it (the file read,
// the memo filled and repainted). Needs no generated stock.
#include "stock/bom.h"
#include "Session.h"
#include "stock/editlist_text.h"
#include "store/stockfile.h"
#include "support/WindowControls.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <string>

namespace wm::bench {
using test::Ui;
namespace {

// A KiCad schematic export grouped by value: one to four references a row,
// quoted names with quotes and Polish letters inside, every fiftieth row not
// to be fitted.
std::string KiCadBom(int rows) {
    std::string text = "\"Reference\",\"Value\",\"Datasheet\",\"Footprint\",\"Qty\",\"DNP\"\r\n";
    int reference = 1;
    for (int row = 0; row < rows; ++row) {
        const int count = 1 + row % 4;
        std::string references;
        for (int k = 0; k < count; ++k)
            references += (k > 0 ? ",R" : "R") + std::to_string(reference++);
        text +=
            "\"" + references + "\",\"Rezystor \"\"precyzyjny\"\" " + std::to_string(row) +
            " k\xCE\xA9 \xC5\x9B\x63ie\xC5\xBCka\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"" +
            std::to_string(count) + "\",\"" + (row % 50 == 49 ? "DNP" : "") + "\"\r\n";
    }
    return text;
}

constexpr int Rows = 10000;
constexpr int LinesMade = Rows - Rows / 50;

void ReadOnly(benchmark::State& state) {
    const std::string bytes = KiCadBom(Rows);
    for (auto _ : state) {
        const BomList bom = ReadBom(DecodeEditListFile(SplitStockText(bytes)));
        if (bom.lines.size() != LinesMade) return state.SkipWithError("wrong number of lines");
        benchmark::DoNotOptimize(bom.lines.data());
    }
}

// The file, chosen in the open dialog, loaded into the shown edit-list panel.
void LoadThroughTheDialog(benchmark::State& state, const QString& name,
                          const PackedLines& fileLines) {
    EndSession();
    QTemporaryDir dir;
    WriteStockFile(StockFilePath(dir.path()), DefaultSettingsLine, {std::string(DefaultKindLine)});
    const QString path = dir.path() + "/" + name;
    WriteStockFile(path, fileLines);
    SilentPlatform& platform = Silent();
    Catalogue lines;
    TMainF form(lines, dir.path());
    form.ShowCentred();
    Ui(form).EdytujStanySB->click();
    Repaint();
    for (auto _ : state) {
        Ui(form).StanIloscM->clear();
        Repaint();
        platform.chosenFile = path;
        state.SetIterationTime(Timed([&] { Ui(form).StanZPlikuSB->click(); }));
        if (platform.uncaught > 0 || Ui(form).StanIloscM->document()->blockCount() != LinesMade)
            return state.SkipWithError("the list did not load");
    }
}

void LoadBom(benchmark::State& state) {
    LoadThroughTheDialog(state, "plytka.csv", SplitStockText(KiCadBom(Rows)));
}

// The same edit lines as a text file, for comparison.
void LoadEditLines(benchmark::State& state) {
    const BomList bom = ReadBom(DecodeEditListFile(SplitStockText(KiCadBom(Rows))));
    std::vector<std::string> lines;
    for (const QString& line : bom.lines)
        lines.push_back(line.toStdString());
    LoadThroughTheDialog(state, "lista.txt", lines);
}

BENCHMARK(ReadOnly)->Name("bom_read/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBom)->Name("bom_load/10000")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadEditLines)
    ->Name("bom_as_edit_lines_load/10000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wm::bench
