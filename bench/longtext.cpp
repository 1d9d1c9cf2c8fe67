// Long descriptions on the real main window offscreen: a stock whose kind has
// a description of 8 MiB without a blank, one of 8 MiB of words, and an
// ordinary one, each beside a small kind. Each benchmark is named
// operation/description bytes/shape; the empty stock's start-up is the
// baseline of the others'.
#include "longtext.h"

#include "Session.h"
#include "operations.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace wm::bench {
using test::Ui;
namespace {

enum class Shape { Empty, Ordinary, Words, Unbroken };

struct LongCase {
    const char* shape;
    Shape kind;
    size_t bytes;
};

const LongCase Cases[] = {
    {"empty", Shape::Empty, 0},
    {"ordinary", Shape::Ordinary, 120},
    {"words", Shape::Words, 8u << 20},
    {"unbroken", Shape::Unbroken, 8u << 20},
};

std::string Description(const LongCase& c) {
    if (c.kind == Shape::Ordinary)
        return std::string("Rezystor w\xB3\xB9"
                           "czony szeregowo, do zasilacza. Kupiony w 2019 r., "
                           "p\xF3\xB3 wata, tolerancja 5%, opakowanie po sto sztuk.")
            .substr(0, c.bytes);
    if (c.kind == Shape::Unbroken) return std::string(c.bytes, 'x');
    std::string words;
    words.reserve(c.bytes);
    while (words.size() < c.bytes)
        words += "opornik ";
    words.resize(c.bytes);
    return words;
}

// The stock file: the kind with the description first in the list ("A..."),
// a small kind after it.
class LongStock {
public:
    explicit LongStock(const LongCase& c) {
        std::vector<std::string> file{std::string(DefaultSettingsLine)};
        if (c.kind != Shape::Empty) {
            file.push_back(KindLine("A opis", "5", "1", "", Description(c), "0,5"));
            file.push_back(KindLine("B zwyk\xB3y", "3", "0", "", "kr\xF3tki opis", "1"));
        }
        WriteStockFile(StockFilePath(dir.path()), file);
    }
    QString Dir() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// The window shown with its first kind, as the user sees it after start-up.
struct Shown {
    explicit Shown(const QString& dir) : form(std::make_unique<TMainF>(lines, dir)) {
        form->ShowCentred();
        Repaint();
    }
    void Select(int entry) {
        Ui(*form).CzesciLB->SetItemIndex(entry);
        test::ClickSelected(*form);
    }
    Catalogue lines;
    std::unique_ptr<TMainF> form;
};

void StartUp(benchmark::State& state, const LongCase& c) {
    EndSession();
    Silent();
    const LongStock stock(c);
    for (auto _ : state) {
        std::unique_ptr<Shown> shown;
        state.SetIterationTime(Timed([&] { shown = std::make_unique<Shown>(stock.Dir()); }));
        const bool wrong = c.kind != Shape::Empty && Ui(*shown->form).InfoM->document()->isEmpty();
        if (Broken(state, wrong, "the kind was not shown")) return;
    }
}

// Selecting the kind with the description, from the small kind.
void Select(benchmark::State& state, const LongCase& c) {
    const LongStock stock(c);
    Shown shown(stock.Dir());
    for (auto _ : state) {
        shown.Select(1);
        Repaint();
        state.SetIterationTime(Timed([&] { shown.Select(0); }));
        if (Broken(state, Ui(*shown.form).CzesciLB->ItemIndex() != 0, "not selected")) return;
    }
}

// Opening the kind editor on the kind with the description, just selected:
// the editor's memo receives a long text only when it is shown.
void OpenEditor(benchmark::State& state, const LongCase& c) {
    const LongStock stock(c);
    Shown shown(stock.Dir());
    for (auto _ : state) {
        shown.Select(1);
        shown.Select(0);
        Repaint();
        state.SetIterationTime(Timed([&] { Ui(*shown.form).PokazRodzajeSB->click(); }));
        const bool wrong = !Ui(*shown.form).OpisRodzajM->isVisible();
        Ui(*shown.form).StanyOK->click();
        Repaint();
        if (Broken(state, wrong, "the editor did not open")) return;
    }
}

// Resizing the window, by turns wider and narrower, with the kind shown in
// the details memo.
void Resize(benchmark::State& state, const LongCase& c) {
    const LongStock stock(c);
    Shown shown(stock.Dir());
    int step = 0;
    for (auto _ : state) {
        const int width = ++step % 2 ? 900 : 760;
        state.SetIterationTime(Timed([&] { shown.form->resize(width, 600); }));
        if (Broken(state, shown.form->width() != width, "not resized")) return;
    }
}

} // namespace

void RegisterLongText() {
    using Operation = void (*)(benchmark::State&, const LongCase&);
    const std::pair<const char*, Operation> operations[] = {
        {"LongStartUp", &StartUp},
        {"LongSelect", &Select},
        {"LongOpenEditor", &OpenEditor},
        {"LongResize", &Resize},
    };
    for (const auto& [name, operation] : operations) {
        for (const LongCase& c : Cases) {
            if (c.kind == Shape::Empty && operation != &StartUp) continue;
            const std::string full =
                std::string(name) + "/" + std::to_string(c.bytes) + "/" + c.shape;
            benchmark::RegisterBenchmark(
                full.c_str(), [operation, c](benchmark::State& state) { operation(state, c); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace wm::bench
