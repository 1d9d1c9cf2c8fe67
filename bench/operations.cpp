// The operations as the user meets them, each on the main window holding a
// stock of the benchmark's size. What the operation leaves behind is undone
// outside the timing, so every iteration starts from the same stock.
#include "operations.h"

#include "Session.h"
#include "store/tagged.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace wm::bench {
using test::Ui;

bool Broken(benchmark::State& state, bool wrong, const char* why) {
    SilentPlatform& platform = Silent();
    if (platform.uncaught > 0) {
        state.SkipWithError(("uncaught error: " + platform.lastUncaught.toStdString()).c_str());
        platform.uncaught = 0;
        return true;
    }
    if (wrong) state.SkipWithError(why);
    return wrong;
}

namespace {

// Start-ups of the window on the stock in dir, each freed before the next;
// with values, until the values are indexed beside the list shown.
void StartUps(benchmark::State& state, int kinds, const QString& dir, bool values) {
    for (auto _ : state) {
        auto lines = std::make_unique<Catalogue>();
        std::unique_ptr<TMainF> form;
        state.SetIterationTime(Timed([&] {
            form = std::make_unique<TMainF>(*lines, dir);
            form->ShowCentred();
            if (values) lines->Values();
        }));
        const bool wrong = lines->size() != static_cast<size_t>(kinds) ||
                           Ui(*form).CzesciLB->ItemIndex() != 0 ||
                           form->Document().Options().recognizeValues != values;
        // Closing is not part of the start. The freed memory goes back to the
        // system, so the next start finds it as a new process would.
        form.reset();
        lines.reset();
        malloc_trim(0);
        if (Broken(state, wrong, "the stock was not loaded")) return;
    }
}

void StartUp(benchmark::State& state, int kinds) {
    // The previous size's window would only take memory.
    EndSession();
    StartUps(state, kinds, StockDir(kinds), false);
}

// Typed letter by letter, then erased back to the empty text, which brings
// the whole list back.
const QString SearchWord = "lm358";

// A kind renamed and named back: the search forgets what it found for the
// names before, as after any change of names. The order, its ranks and the
// search text follow the two changes here, not in the keystroke timed next.
void Forget(Session& s) {
    s.lines.replace(0, KindLine("Przemianowany", "1", "0", "", "", "0"));
    s.Restore();
    s.lines.Search();
    s.lines.Ranks();
}

// With the search's ways on: a value typed in one of its forms, a name typed
// without its Polish letters (the stocks' "Złącze").
const QString ValueWord = "4k7";
const QString FoldedWord = "zlacze";

std::vector<QString> TypingCycle(const QString& word) {
    std::vector<QString> texts;
    for (qsizetype i = 1; i <= word.size(); ++i)
        texts.push_back(word.left(i));
    for (qsizetype i = word.size() - 1; i >= 0; --i)
        texts.push_back(word.left(i));
    return texts;
}

// Both of the search's ways on or off, and the values indexed as after a
// start with them on.
void SetWays(Session& s, bool on) {
    Settings& settings = s.form->Document().Options();
    settings.searchWithoutPolish = on;
    settings.recognizeValues = on;
    if (on) s.lines.Values();
}

void TypeCycle(benchmark::State& state, int kinds, const QString& word, bool ways) {
    Session& s = SessionFor(kinds);
    s.Reset();
    s.form->Document().Options().DynamicSearch = true;
    SetWays(s, ways);
    const std::vector<QString> texts = TypingCycle(word);
    size_t step = 0;
    for (auto _ : state) {
        // Each cycle types the word anew: a kind renamed and named back makes
        // the search forget what the last cycle found.
        if (step % texts.size() == 0) Forget(s);
        const QString& text = texts[step++ % texts.size()];
        state.SetIterationTime(Timed([&] { Ui(*s.form).SzukajE->setText(text); }));
        if (Broken(state, text.isEmpty() && Ui(*s.form).CzesciLB->Count() != kinds,
                   "the empty text did not list every kind"))
            break;
    }
    SetWays(s, false);
}

void Keystroke(benchmark::State& state, int kinds) {
    TypeCycle(state, kinds, SearchWord, false);
}

void KeystrokeValues(benchmark::State& state, int kinds) {
    TypeCycle(state, kinds, ValueWord, true);
}

void KeystrokeWithoutPolish(benchmark::State& state, int kinds) {
    TypeCycle(state, kinds, FoldedWord, true);
}

// Start-up with the search's ways on, until the values are indexed beside
// the list shown: the first value searched for is found at once.
void StartUpWaysOn(benchmark::State& state, int kinds) {
    EndSession();
    const QString dir = StockDir(kinds) + "-ways";
    // The same stock with both ways in its settings line.
    if (!QFile::exists(dir + "/Warmelio.wlx")) {
        QDir().mkpath(dir);
        QFile in(StockDir(kinds) + "/Warmelio.wlx");
        QFile out(dir + "/Warmelio.wlx");
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the stock could not be copied");
            return;
        }
        QByteArray bytes = in.readAll();
        bytes.insert(bytes.indexOf("\r\n"), "<d|1|d><v|1|v>");
        out.write(bytes);
    }
    StartUps(state, kinds, dir, true);
}

// The first letter of a search, the one that finds the most kinds, each time
// as new: what the search remembered was found for older names.
void KeystrokeFirstLetter(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    s.form->Document().Options().DynamicSearch = true;
    const QString letter = SearchWord.left(1);
    for (auto _ : state) {
        Forget(s);
        state.SetIterationTime(Timed([&] { Ui(*s.form).SzukajE->setText(letter); }));
        if (Broken(state, Ui(*s.form).CzesciLB->Count() == 0, "the search found nothing")) return;
        Ui(*s.form).SzukajE->clear();
        Repaint();
    }
}

void KeystrokeFullList(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    s.form->Document().Options().DynamicSearch = true;
    for (auto _ : state) {
        Ui(*s.form).SzukajE->setText(SearchWord);
        Repaint();
        state.SetIterationTime(Timed([&] { Ui(*s.form).SzukajE->clear(); }));
        if (Broken(state, Ui(*s.form).CzesciLB->Count() != kinds, "the list is not full")) return;
    }
}

// A search of where the kinds lie, one letter longer: every line's location
// is read again, as no text of them is kept.
void KeystrokeLocation(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    s.form->Document().Options().DynamicSearch = true;
    for (auto _ : state) {
        Ui(*s.form).SzukajE->setText("@szuflad");
        Repaint();
        state.SetIterationTime(Timed([&] { Ui(*s.form).SzukajE->setText("@szuflada"); }));
        if (Broken(state)) return;
        Ui(*s.form).SzukajE->clear();
        Repaint();
    }
}

// The selected kind with pieces on hand, from the middle of the list on.
void SelectKindOnHand(Session& s) {
    for (int entry = s.Middle(); entry < Ui(*s.form).CzesciLB->Count(); ++entry) {
        const int index = FindKindIndex(s.lines, Ui(*s.form).CzesciLB->Item(entry));
        if (index >= 0 && TagValue(s.lines[static_cast<size_t>(index)], 'i') != "0") {
            Ui(*s.form).CzesciLB->SetItemIndex(entry);
            s.form->ShowKindInfo();
            return;
        }
    }
}

void KeystrokeAfterChange(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    s.form->Document().Options().DynamicSearch = true;
    Ui(*s.form).PojStanIloscE->setText("1");
    const QString shorter = SearchWord.left(SearchWord.size() - 1);
    for (auto _ : state) {
        Ui(*s.form).SzukajE->setText(shorter);
        // A piece taken and put back: the stock has a new version since the
        // last keystroke.
        SelectKindOnHand(s);
        Ui(*s.form).PojStanZabierzSB->click();
        s.Restore();
        Repaint();
        state.SetIterationTime(Timed([&] { Ui(*s.form).SzukajE->setText(SearchWord); }));
        if (Broken(state, Ui(*s.form).CzesciLB->Count() == 0, "the search found nothing")) return;
    }
}

void Selection(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    const int middle = s.Middle();
    int step = 0;
    for (auto _ : state) {
        const int entry = middle + (step++ % 2);
        state.SetIterationTime(Timed([&] {
            Ui(*s.form).CzesciLB->SetItemIndex(entry);
            test::ClickSelected(*s.form);
        }));
        if (Broken(state, Ui(*s.form).InfoM->toPlainText().isEmpty(), "no kind shown")) return;
    }
}

void AddKind(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).NazwaRodzajE->setText("Nowy element próbny");
        Ui(*s.form).SynonimyRodzajE->setText("nowy, próbny");
        Ui(*s.form).CenaJE->setText("2,5");
        Ui(*s.form).OpisRodzajM->setPlainText("Dodany na chwilę");
        state.SetIterationTime(Timed([&] { Ui(*s.form).NowyRodzajSB->click(); }));
        const bool added = s.lines.size() == s.loaded.size() + 1;
        // Deleted as the editor would, so the list follows one more change.
        if (added) s.lines.remove(s.lines.size() - 1);
        s.form->RefreshKindList();
        s.form->ShowKindInfo();
        if (Broken(state, !added, "the kind was not added")) return;
    }
}

// Times a take, then puts the stock back; false when the take changed nothing.
template <class F> bool TakeAndRestore(benchmark::State& state, Session& s, F&& take) {
    const uint64_t before = s.lines.version();
    state.SetIterationTime(Timed(take));
    const bool taken = s.lines.version() != before;
    s.Restore();
    return !Broken(state, !taken, "nothing was taken");
}

void SingleTake(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    Ui(*s.form).PojStanIloscE->setText("1");
    for (auto _ : state) {
        SelectKindOnHand(s);
        if (!TakeAndRestore(state, s, [&] { Ui(*s.form).PojStanZabierzSB->click(); })) return;
    }
}

void EditListAnalysis(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).StanIloscM->setPlainText(s.editList);
        // A new stock version, as after any change by the user: the analysis
        // reads the stock, not what it read of the same version last time.
        s.lines.replace(0, std::string(s.lines[0]));
        Repaint();
        state.SetIterationTime(Timed([&] { Ui(*s.form).StanAnalizujListeSB->click(); }));
        if (Broken(state, Ui(*s.form).StanIloscM->toPlainText().contains("<L>"),
                   "the list names kinds the stock does not hold"))
            return;
    }
}

void EditListTake(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).StanIloscM->setPlainText(s.editList);
        Repaint();
        if (!TakeAndRestore(state, s, [&] { Ui(*s.form).StanZabierzListaSB->click(); })) return;
    }
}

// The kind list filled again after an edit list has taken its pieces: the
// totals catch up with the rewritten kinds.
void RefreshAfterEditListTake(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).StanIloscM->setPlainText(s.editList);
        const uint64_t before = s.lines.version();
        Ui(*s.form).StanZabierzListaSB->click();
        Repaint();
        const bool taken = s.lines.version() != before;
        state.SetIterationTime(Timed([&] { s.form->RefreshKindList(); }));
        s.Restore();
        s.form->RefreshKindList();
        if (Broken(state, !taken, "nothing was taken")) return;
    }
}

// Makes a step outside the timing, then times its undo by the window's button;
// false when the step changed nothing or the undo left the stock other than
// as loaded. The stock is as loaded again either way.
template <class F> bool MakeAndUndo(benchmark::State& state, Session& s, F&& make) {
    const uint64_t before = s.lines.version();
    make();
    Repaint();
    if (s.lines.version() == before || !s.form->Document().Changes().CanUndo()) {
        s.Restore();
        return !Broken(state, true, "nothing was changed");
    }
    state.SetIterationTime(Timed([&] { Ui(*s.form).CofnijSB->click(); }));
    const bool undone = !s.Restore();
    return !Broken(state, !undone, "the undo did not bring the stock back");
}

void UndoSingleTake(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    Ui(*s.form).PojStanIloscE->setText("1");
    for (auto _ : state) {
        SelectKindOnHand(s);
        if (!MakeAndUndo(state, s, [&] { Ui(*s.form).PojStanZabierzSB->click(); })) return;
    }
}

void UndoEditListTake(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).StanIloscM->setPlainText(s.editList);
        Repaint();
        if (!MakeAndUndo(state, s, [&] { Ui(*s.form).StanZabierzListaSB->click(); })) return;
    }
}

// The undo puts the kind back at its place in the stock and in the list.
void UndoDeleteKind(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        Ui(*s.form).CzesciLB->SetItemIndex(s.Middle());
        s.form->ShowKindInfo();
        if (!MakeAndUndo(state, s, [&] { Ui(*s.form).UsunRodzajSB->click(); })) return;
    }
}

void Save(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] { Ui(*s.form).ZapiszSB->click(); }));
        if (Broken(state)) return;
    }
}

void Reload(benchmark::State& state, int kinds) {
    Session& s = SessionFor(kinds);
    s.Reset();
    Ui(*s.form).ZapiszSB->click();
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] { Ui(*s.form).PrzeladujListeSB->click(); }));
        // The search text is built beside the reloaded list while the user
        // looks at it; no one clicks again before it is done.
        s.lines.Search();
        if (Broken(state, s.lines.size() != static_cast<size_t>(kinds), "the stock was not read"))
            return;
    }
}

struct Operation {
    const char* name;
    void (*run)(benchmark::State&, int);
    // Each repetition types this word once and erases it, so its mean is over
    // the same keystrokes; without one the library chooses the iterations.
    const QString* typed = nullptr;
};

const Operation Operations[] = {
    {"startup", StartUp},
    {"startup_ways_on", StartUpWaysOn},
    {"keystroke", Keystroke, &SearchWord},
    {"keystroke_first_letter", KeystrokeFirstLetter},
    {"keystroke_full_list", KeystrokeFullList},
    {"keystroke_after_change", KeystrokeAfterChange},
    {"keystroke_values", KeystrokeValues, &ValueWord},
    {"keystroke_without_polish", KeystrokeWithoutPolish, &FoldedWord},
    {"keystroke_location", KeystrokeLocation},
    {"selection", Selection},
    {"add_kind", AddKind},
    {"single_take", SingleTake},
    {"editlist_analysis", EditListAnalysis},
    {"editlist_take", EditListTake},
    {"refresh_after_editlist_take", RefreshAfterEditListTake},
    {"undo_single_take", UndoSingleTake},
    {"undo_editlist_take", UndoEditListTake},
    {"undo_delete_kind", UndoDeleteKind},
    {"save", Save},
    {"reload", Reload},
};

} // namespace

void RegisterOperations(const std::vector<int>& sizes) {
    // Size after size, so one window at a time holds a stock.
    for (const int kinds : sizes) {
        for (const Operation& op : Operations) {
            const std::string name = std::string(op.name) + "/" + std::to_string(kinds);
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [op, kinds](benchmark::State& state) { op.run(state, kinds); });
            b->UseManualTime()->Unit(benchmark::kMillisecond);
            if (op.typed) b->Iterations(static_cast<int64_t>(TypingCycle(*op.typed).size()));
        }
    }
}

} // namespace wm::bench
