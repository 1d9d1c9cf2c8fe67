/*
 * Tests the edit history over a Catalogue by making steps, undoing and redoing them, and comparing
 * the stock's text lines and what is derived from them. A ChangeStep from Begin gathers edits
 * until it is destroyed, and StockChanges then treats them as one undoable step. The same object
 * writes journal entries, remembers which state was last saved and can work out the saved lines
 * from the edits made since. Most tests start from the four kinds of Fixture, where positions 0 to
 * 3 are NE555, BC547, Rezystor 1k and dioda 1N4148. The last test instead runs two large stocks
 * side by side and compares everything visible of both.
 */
#include "catalogue/stockchanges.h"

#include "store/codepage.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wm {
namespace {

std::string Kind(const std::string& name, const std::string& onHand, const std::string& used = "0",
                 const std::string& price = "0,1") {
    // Only the name is converted from UTF-8 to the code page, so the counts and the price have to
    // be plain ASCII text. Synonyms and description stay empty.
    return KindLine(FromUnicode(QString::fromStdString(name)), onHand, used, "", "", price);
}

std::vector<std::string> LinesOf(const Catalogue& stock) {
    // Copies each line, so that a result taken before a step can still be compared after the stock
    // has changed.
    return {stock.packed().begin(), stock.packed().end()};
}

// A stock of four kinds and the path over it, its clock counting the calls.
struct Fixture {
    Fixture() {
        // Fills the stock directly, past the history, so the Reset below is what makes these four
        // lines the saved state with nothing to undo.
        stock.assign(PackedLines({Kind("NE555", "10"), Kind("BC547", "100", "5"),
                                  Kind("Rezystor 1k", "50"), Kind("dioda 1N4148", "7")}));
        changes.Reset(); // as a load does
    }
    Catalogue stock;
    int ticks = 0;
    // Declared after stock and ticks because members are built in that order: the history is given
    // the stock, and its clock counts in ticks.
    StockChanges changes{stock, [this] { return "2027-01-02 10:00:0" + std::to_string(ticks++); }};
};

struct StepCase {
    const char* what;
    std::function<void(ChangeStep&)> make;
};

// Each kind of step, undone and redone: the lines come back byte for byte at
// their places, and what the list derives from them follows.
TEST(StockChanges, UndoAndRedoRestoreTheLinesExactly) {
    const std::vector<StepCase> cases = {
        {"a take", [](ChangeStep& s) { s.Replace(0, Kind("NE555", "7")); }},
        {"a list of takes",
         [](ChangeStep& s) {
             s.Replace(1, Kind("BC547", "90", "15"));
             s.Replace(3, Kind("dioda 1N4148", "0", "7"));
             s.Replace(1, Kind("BC547", "80", "25"));
         }},
        {"a kind added", [](ChangeStep& s) { s.Append(Kind("Żarówka 12 V", "0")); }},
        {"a kind deleted from the middle", [](ChangeStep& s) { s.Remove(1); }},
        {"a rename", [](ChangeStep& s) { s.Replace(2, Kind("Opornik 1k", "50")); }},
        {"deleted, then another added",
         [](ChangeStep& s) {
             // After the removal three lines are left, so the new kind lands at position 3. The
             // undo has to take it away and put NE555 back at 0, moving the others up again.
             s.Remove(0);
             s.Append(Kind("ATmega328", "2"));
         }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const std::vector<std::string> before = LinesOf(f.stock);
        (void)f.stock.Order();
        {
            // The block ends the step before the history is asked about it.
            ChangeStep step = f.changes.Begin();
            c.make(step);
        }
        const std::vector<std::string> after = LinesOf(f.stock);
        // A step that changed nothing would let the comparison after the undo pass without proving
        // anything.
        ASSERT_NE(after, before);
        ASSERT_TRUE(f.changes.CanUndo());
        f.changes.Undo();
        EXPECT_EQ(LinesOf(f.stock), before);
        EXPECT_FALSE(f.changes.CanUndo());
        // Sought in lower case, since the lookup disregards case. Where NE555 was deleted, the
        // index has to find it at 0 again.
        EXPECT_EQ(FindKindIndex(f.stock, "ne555"), 0);
        // Positions in name order without regard to case: BC547, dioda 1N4148, NE555, Rezystor 1k.
        // By plain bytes the lower-case dioda would come last.
        EXPECT_EQ(f.stock.Order(), (std::vector<uint32_t>{1, 3, 0, 2}));
        f.changes.Redo();
        EXPECT_EQ(LinesOf(f.stock), after);
        EXPECT_FALSE(f.changes.CanRedo());
    }
}

TEST(StockChanges, ANewStepAfterAnUndoDropsWhatCouldBeRedone) {
    Fixture f;
    // The unnamed step dies at the end of the statement, so each such line is one complete step.
    f.changes.Begin().Replace(0, Kind("NE555", "9"));
    f.changes.Begin().Replace(0, Kind("NE555", "8"));
    f.changes.Undo();
    ASSERT_TRUE(f.changes.CanRedo());
    f.changes.Begin().Replace(1, Kind("BC547", "1", "5"));
    EXPECT_FALSE(f.changes.CanRedo());
    // Two undos take back the BC547 edit and then the 9. The dropped 8 must not turn up between
    // them, so NE555 is back at 10 with nothing left to undo.
    f.changes.Undo();
    f.changes.Undo();
    EXPECT_EQ(f.stock[0], Kind("NE555", "10"));
    EXPECT_FALSE(f.changes.CanUndo());
}

// A step that an error ends midway is still one step: what it did is undone.
TEST(StockChanges, AStepEndedByAnErrorCanBeUndone) {
    Fixture f;
    const std::vector<std::string> before = LinesOf(f.stock);
    // The throw destroys the step while leaving the block, which closes it with the two edits
    // already made.
    EXPECT_THROW(
        {
            ChangeStep step = f.changes.Begin();
            step.Replace(0, Kind("NE555", "1"));
            step.Replace(1, Kind("BC547", "1", "104"));
            throw WarmelioError("Element z linii nie występuje na liscie magazynowej");
        },
        WarmelioError);
    ASSERT_TRUE(f.changes.CanUndo());
    // With more than one kind taken, the title gives their number instead of a name. NE555 counts
    // as taken by its fall from 10 to 1, though its used count stays 0.
    EXPECT_EQ(f.changes.UndoTitle(), "zabrano z listy: 2 rodzajów");
    f.changes.Undo();
    EXPECT_EQ(LinesOf(f.stock), before);
}

TEST(StockChanges, EntriesSayWhatEachStepDidAndItsUndoing) {
    Fixture f;
    f.changes.Begin(FromUnicode("płytka zegara")).Replace(0, Kind("NE555", "7", "3"));
    f.changes.Begin().Replace(1, Kind("BC547", "120", "5"));
    f.changes.Begin().Append(Kind("Żarówka 12 V", "0"));
    f.changes.Begin().Replace(2, Kind("Rezystor 1k", "50", "0", "0,2"));
    f.changes.Begin().Remove(3);
    f.changes.Undo();

    const std::vector<HistoryEntry>& entries = f.changes.Unsaved();
    // Five steps and one undo: undoing adds an entry of its own and leaves the one for the
    // deletion in place.
    ASSERT_EQ(entries.size(), 6U);
    const auto expect = [](const HistoryEntry& e, HistoryWhat what, const char* name,
                           int64_t pieces, bool undone) {
        // The name is added to the failure messages because every call fails at the same lines in
        // here.
        EXPECT_EQ(e.what, what) << name;
        EXPECT_EQ(ToUnicode(e.name), QString::fromUtf8(name));
        EXPECT_EQ(e.pieces, pieces) << name;
        EXPECT_EQ(e.undone, undone) << name;
    };
    // Pieces are the change in the count on hand: 10 to 7 is 3 taken, and below 100 to 120 is 20
    // added. Edits that leave the count alone have 0.
    expect(entries[0], HistoryWhat::Taken, "NE555", 3, false);
    EXPECT_EQ(entries[0].note, FromUnicode("płytka zegara"));
    EXPECT_EQ(entries[0].when, "2027-01-02 10:00:00");
    expect(entries[1], HistoryWhat::Added, "BC547", 20, false);
    expect(entries[2], HistoryWhat::KindAdded, "Żarówka 12 V", 0, false);
    expect(entries[3], HistoryWhat::Modified, "Rezystor 1k", 0, false);
    EXPECT_EQ(entries[3].changes, (std::vector<FieldChange>{{'c', "0,1", "0,2"}}));
    expect(entries[4], HistoryWhat::Deleted, "dioda 1N4148", 0, false);
    expect(entries[5], HistoryWhat::Deleted, "dioda 1N4148", 0, true);
    // The sixth reading of the clock, which starts at 0: each of these entries read it once, the
    // undo's included.
    EXPECT_EQ(entries[5].when, "2027-01-02 10:00:05");
    EXPECT_EQ(f.changes.UndoTitle(), "zmieniono Rezystor 1k");
    EXPECT_EQ(f.changes.RedoTitle(), "usunięto dioda 1N4148");
    f.changes.Undo();
    f.changes.Undo();
    EXPECT_EQ(f.changes.UndoTitle(), "dodano 20 szt. BC547");
    f.changes.Undo();
    EXPECT_EQ(f.changes.UndoTitle(), "zabrano 3 szt. NE555");
}

// The stock as last saved is known from the edits since, through undoing
// across the save, kinds put back and deleted anew.
TEST(StockChanges, SavedLinesAreTheStockAsLastSaved) {
    Fixture f;
    EXPECT_EQ(f.changes.SavedLines().size(), 4U);
    f.changes.Begin().Replace(0, Kind("NE555", "9"));
    f.changes.Begin().Remove(1);
    f.changes.Saved();
    const std::vector<std::string> saved = LinesOf(f.stock);
    EXPECT_TRUE(f.changes.AtSaved());
    EXPECT_TRUE(f.changes.Unsaved().empty());

    f.changes.Undo(); // the deleted kind comes back before the save
    EXPECT_FALSE(f.changes.AtSaved());
    f.changes.Begin().Append(Kind("ATmega328", "2"));
    {
        ChangeStep step = f.changes.Begin();
        step.Remove(2);
        step.Replace(0, Kind("NE555", "1"));
    }
    // The stock now holds NE555 at 1, BC547, dioda and ATmega328. The saved lines have to come out
    // as NE555 at 9, Rezystor 1k and dioda, without the BC547 that the undo brought back.
    const std::vector<std::string_view> base = f.changes.SavedLines();
    EXPECT_EQ(std::vector<std::string>(base.begin(), base.end()), saved);
    // The undone deletion, the append, and the removal and replacement of the last step: edits are
    // counted here, not steps.
    EXPECT_EQ(f.changes.SinceSaved().size(), 4U);

    f.changes.Undo();
    f.changes.Undo();
    f.changes.Redo();
    f.changes.Undo();
    // Only the undone deletion stands between the saved stock and this one.
    f.changes.Redo();
    f.changes.Undo();
    EXPECT_FALSE(f.changes.AtSaved());
    // Reset makes the present stock the saved one, even though it still has the BC547 that the
    // last save lacked.
    f.changes.Reset();
    EXPECT_FALSE(f.changes.CanUndo());
    EXPECT_TRUE(f.changes.SinceSaved().empty());
    EXPECT_TRUE(f.changes.AtSaved());
}

TEST(StockChanges, UndoingBackToTheSaveIsSavedAgain) {
    Fixture f;
    f.changes.Begin().Replace(0, Kind("NE555", "9"));
    f.changes.Saved();
    // The save lies between two steps, at 9. It is reached again by undo from 8 and by redo from
    // 10, so AtSaved cannot be a flag that the first edit clears for good.
    f.changes.Begin().Replace(0, Kind("NE555", "8"));
    EXPECT_FALSE(f.changes.AtSaved());
    f.changes.Undo();
    EXPECT_TRUE(f.changes.AtSaved());
    f.changes.Undo();
    EXPECT_FALSE(f.changes.AtSaved());
    f.changes.Redo();
    EXPECT_TRUE(f.changes.AtSaved());
}

TEST(StockChanges, AStepThatChangesNothingIsNoStep) {
    Fixture f;
    // Puts back a copy of the same bytes. Neither this nor a step without edits may leave anything
    // to undo or an entry in the journal.
    f.changes.Begin().Replace(0, std::string(f.stock[0]));
    { ChangeStep nothing = f.changes.Begin(); }
    EXPECT_FALSE(f.changes.CanUndo());
    EXPECT_TRUE(f.changes.Unsaved().empty());
}

// A stock as the window holds it: the order, the ranks, the search text, the
// name index and the totals built, so that each has to follow the step.
void BuildAll(Catalogue& stock) {
    stock.Ranks();
    stock.Search();
    // The result is not used; the lookup is there to get the name index built.
    FindKindIndex(stock, "");
    stock.Totals();
}

// Compares the two values by their bits, so totals kept up step by step must match exactly, with
// no rounding difference allowed. The defaulted comparison of Shown relies on this operator.
bool operator==(const KindTotals& a, const KindTotals& b) {
    return a.KindCount == b.KindCount && a.TotalAvailable == b.TotalAvailable &&
           a.TotalUsed == b.TotalUsed && a.withMinimum == b.withMinimum &&
           a.belowMinimum == b.belowMinimum &&
           std::bit_cast<uint64_t>(a.ValueAvailable) == std::bit_cast<uint64_t>(b.ValueAvailable) &&
           std::bit_cast<uint64_t>(a.ValueUsed) == std::bit_cast<uint64_t>(b.ValueUsed);
}

// Everything the list and the lookups show of a stock, for comparing two.
struct Shown {
    std::vector<std::string> lines;
    std::vector<uint32_t> order;
    std::vector<uint32_t> ranks;
    std::vector<std::vector<std::string>> found;
    std::vector<int> indices;
    KindTotals totals;
    std::vector<std::string> saved;
    std::vector<std::string> journal;
    bool operator==(const Shown&) const = default;
};

Shown ShownOf(Catalogue& stock, const StockChanges& changes) {
    Shown shown;
    shown.lines = LinesOf(stock);
    shown.order = stock.Order();
    shown.ranks = stock.Ranks();
    for (const char* typed : {"", "k", "KIND 1", "ą", "syn", "q"})
        shown.found.push_back(test::FilterKindNames(stock, QString::fromUtf8(typed)));
    for (const char* name : {"kind 0", "KIND 7", "Kind 13", " kind 29 ", "ĄKIND 3", "none"})
        shown.indices.push_back(FindKindIndex(stock, FromUnicode(QString::fromUtf8(name))));
    shown.totals = stock.Totals();
    // Copied into strings, because a Shown is still compared after later undos and redos.
    for (const std::string_view line : changes.SavedLines())
        shown.saved.emplace_back(line);
    for (const HistoryEntry& entry : changes.Unsaved())
        shown.journal.push_back(JournalLine(entry));
    return shown;
}

// Kinds whose names tie in letter case with each other and with the stock's,
// so that which line is first of a name matters; a few values do not read.
std::vector<std::string> Kinds(size_t first, size_t count) {
    std::vector<std::string> kinds;
    for (size_t k = first; k < first + count; ++k) {
        // Names repeat every 111 kinds: k = 0 gives "Kind 0", 37 gives "KIND 0", 74 gives "ąkind
        // 0" and 111 gives "Kind 0" again.
        const std::string n = std::to_string(k % 37);
        const QString name = QString::fromUtf8(k % 3 == 0   ? "Kind " + n
                                               : k % 3 == 1 ? "KIND " + n
                                                            : "ąkind " + n);
        const std::string price = k % 50 == 49 ? "cena" : std::to_string(k % 7) + ",25";
        kinds.push_back(KindLine(FromUnicode(name), std::to_string(k % 11), std::to_string(k % 5),
                                 k % 4 == 0 ? "syn" + n : "", "", price));
    }
    return kinds;
}

// Many kinds appended as one step, as the import of a stock does: whether
// the stock follows them one by one or as one change (a share of the stock
// this large), it ends the same, and so after the undo and the redo.
TEST(StockChanges, ManyAppendedAtOnceEndAsAppendedOneByOne) {
    struct Case {
        size_t stock;
        size_t added;
    };
    // The added share goes from the whole stock through a tenth and a twentieth down to 2 in 500.
    for (const Case c : {Case{0, 300}, Case{1000, 100}, Case{2000, 100}, Case{500, 2}}) {
        SCOPED_TRACE(std::to_string(c.stock) + " + " + std::to_string(c.added));
        const std::vector<std::string> stockKinds = Kinds(0, c.stock);
        // Numbering goes on from the stock's last kind, so that added names tie with those already
        // there.
        const std::vector<std::string> added = Kinds(c.stock, c.added);
        Catalogue single;
        Catalogue many;
        single.assign(PackedLines(stockKinds));
        many.assign(PackedLines(stockKinds));
        // The time stands still, so the journals can be compared as text however often each way
        // reads the clock.
        const auto clock = [] { return std::string("2027-01-02 10:00:00"); };
        StockChanges singleChanges(single, clock);
        StockChanges manyChanges(many, clock);
        // Built before the step, since otherwise ShownOf would build them fresh afterwards and not
        // show whether they followed the change.
        BuildAll(single);
        BuildAll(many);
        {
            ChangeStep step = singleChanges.Begin("magazyn.csv");
            for (const std::string& line : added)
                step.Append(line);
        }
        manyChanges.Begin("magazyn.csv").AppendMany({added.begin(), added.end()});
        const Shown made = ShownOf(single, singleChanges);
        EXPECT_EQ(made.lines.size(), c.stock + c.added);
        EXPECT_TRUE(ShownOf(many, manyChanges) == made);
        EXPECT_EQ(manyChanges.UndoTitle(), singleChanges.UndoTitle());
        singleChanges.Undo();
        manyChanges.Undo();
        const Shown undone = ShownOf(single, singleChanges);
        // Checked against the original lines too, as two stocks that went wrong alike would still
        // equal each other.
        EXPECT_EQ(undone.lines, stockKinds);
        EXPECT_TRUE(ShownOf(many, manyChanges) == undone);
        singleChanges.Redo();
        manyChanges.Redo();
        const Shown redone = ShownOf(single, singleChanges);
        EXPECT_EQ(redone.lines, made.lines);
        EXPECT_TRUE(ShownOf(many, manyChanges) == redone);
    }
}

} // namespace
} // namespace wm
