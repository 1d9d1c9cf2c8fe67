/*
 * Changes the stock in steps that can be undone, redone, told in the history and traced back to
 * the saved lines. A ChangeStep applies its edits as they come, and its destructor hands them to
 * Commit, which makes history entries of them and puts the step on undo_. Undo and Redo run a
 * step's edits backwards or forwards and move it between undo_ and redo_. The edits made here, an
 * undo's included, are also listed in sinceSaved_ until the next save. Edits name lines by index,
 * so their order must be kept.
 */
#include "catalogue/stockchanges.h"

#include "catalogue/parallel.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace wm {
namespace {

// The history entries are not counted. A step's edits stay as they are once committed, so the
// amount added to keptBytes_ is the amount later taken off.
size_t BytesOf(const StockStep& step) {
    size_t bytes = 0;
    for (const LineEdit& edit : step.edits)
        bytes += edit.before.size() + edit.after.size() + sizeof(LineEdit);
    return bytes;
}

// Calls work(k) for every k below count, a large count shared out among the
// cores: a million kinds imported are a million lines copied and entries
// made, each on its own.
template <class F> void ForEach(size_t count, F&& work) {
    // With two cores or more, 40,000 items make two parts, 0 to 19,999 and 20,000 to 39,999. The
    // calls may run at the same time and in no set order, so work(k) may write only what belongs
    // to k.
    const size_t parts = PartsFor(count, 16384);
    RunParts(parts, [&](size_t part) {
        for (size_t k = count * part / parts; k < count * (part + 1) / parts; ++k)
            work(k);
    });
}

// The fields of a kind line a history entry compares.
constexpr std::string_view ComparedKeys = KindKeys;

} // namespace

// ---- Entries and titles ---------------------------------------------------------

HistoryEntry EntryOf(const LineEdit& edit) {
    HistoryEntry entry;
    if (edit.kind == LineEdit::Insert) {
        entry.what = HistoryWhat::KindAdded;
        entry.name = TagValue(edit.after, 'n');
        return entry;
    }
    if (edit.kind == LineEdit::Remove) {
        entry.what = HistoryWhat::Deleted;
        entry.name = TagValue(edit.before, 'n');
        return entry;
    }
    entry.name = TagValue(edit.after, 'n');
    // Pieces added from an order may bring its price along: still an add,
    // the price's change kept beside it.
    bool onlyCounts = true;
    // Changes of 'i', 'u' and 'c' still let the edit count as pieces added or taken; a change of
    // another key makes it a modification.
    for (const char key : ComparedKeys) {
        const std::string_view before = TagValue(edit.before, key);
        const std::string_view after = TagValue(edit.after, key);
        if (before == after) continue;
        entry.changes.push_back({key, std::string(before), std::string(after)});
        if (key != 'i' && key != 'u' && key != 'c') onlyCounts = false;
    }
    const std::optional<int32_t> before = TryReadWhole(TagValue(edit.before, 'i'));
    const std::optional<int32_t> after = TryReadWhole(TagValue(edit.after, 'i'));
    // 'i' going from 5 to 8 is Added with 3 pieces, from 8 to 5 Taken with 3. If either count
    // cannot be read, or both are equal, the entry is Modified and keeps all its changes.
    if (onlyCounts && before && after && *before != *after) {
        // Widened before subtracting, as the difference of two 32-bit counts may not fit in 32
        // bits.
        entry.pieces = int64_t{*after} - *before;
        entry.what = entry.pieces > 0 ? HistoryWhat::Added : HistoryWhat::Taken;
        entry.pieces = entry.pieces > 0 ? entry.pieces : -entry.pieces;
        std::erase_if(entry.changes, [](const FieldChange& change) { return change.key != 'c'; });
        return entry;
    }
    entry.what = HistoryWhat::Modified;
    return entry;
}

std::optional<std::string> OrderAddedAt(const std::vector<HistoryEntry>& journal,
                                        const std::vector<HistoryEntry>& unsaved,
                                        std::string_view hash) {
    // An undo or redo records every entry of its step at once, so the newest
    // entry tells how the step stands.
    for (const auto* entries : {&unsaved, &journal})
        for (size_t k = entries->size(); k-- > 0;)
            if (const HistoryEntry& entry = (*entries)[k]; !hash.empty() && entry.order == hash)
                return entry.undone ? std::nullopt : std::optional(entry.when);
    return std::nullopt;
}

QString StepTitle(const StockStep& step) {
    if (step.entries.empty()) return {};
    const HistoryEntry& first = step.entries.front();
    const bool alike = std::all_of(step.entries.begin(), step.entries.end(),
                                   [&](const HistoryEntry& e) { return e.what == first.what; });
    QString what;
    switch (first.what) {
    case HistoryWhat::Added:
        what = "dodano";
        break;
    case HistoryWhat::Taken:
        what = "zabrano";
        break;
    case HistoryWhat::KindAdded:
        what = "dodano rodzaj";
        break;
    case HistoryWhat::Modified:
        what = "zmieniono";
        break;
    case HistoryWhat::Deleted:
        what = "usunięto";
        break;
    }
    if (step.entries.size() == 1) {
        const QString name = ToUnicode(first.name);
        // The name is filled in last, so a "%1" within it is not taken for a place to fill.
        if (first.what == HistoryWhat::Added || first.what == HistoryWhat::Taken)
            return QString("%1 %2 szt. %3").arg(what).arg(first.pieces).arg(name);
        return what + ' ' + name;
    }
    if (!alike) return QString("zmiany %1 rodzajów").arg(step.entries.size());
    return QString("%1 z listy: %2 rodzajów").arg(what).arg(step.entries.size());
}

// ---- The step being made --------------------------------------------------------

ChangeStep::~ChangeStep() {
    // The step is committed when it goes out of scope, so until then its edits are in the stock
    // but cannot be undone. An exception leaving a destructor would end the program, hence the
    // catch.
    try {
        changes_.Commit(std::move(edits_), note_, order_);
    } catch (...) {
        // Without memory to keep the step it cannot be undone; the stock
        // itself is as the edits left it.
    }
}

void ChangeStep::Replace(size_t index, std::string_view line) {
    // Both texts are copied before the stock changes, as the old line is gone afterwards and the
    // new one may be a view into the stock.
    LineEdit edit{LineEdit::Replace, index, std::string(stock_[index]), std::string(line)};
    // A line put in unchanged makes no edit, and so no history entry.
    if (edit.before == edit.after) return;
    Make(std::move(edit));
}

void ChangeStep::Append(std::string_view line) {
    Make({LineEdit::Insert, stock_.size(), {}, std::string(line)});
}

void ChangeStep::AppendMany(const std::vector<std::string_view>& lines) {
    const size_t first = edits_.size();
    edits_.resize(first + lines.size());
    ForEach(lines.size(), [&](size_t k) {
        // The indexes are those the lines will have: on a stock of 100, three lines get 100, 101
        // and 102, which ApplyAll recognises as one run.
        edits_[first + k] = {LineEdit::Insert, stock_.size() + k, {}, std::string(lines[k])};
    });
    try {
        changes_.ApplyAll(edits_, first, false);
    } catch (...) {
        // Nothing of them was made: the step keeps only what was.
        edits_.resize(first);
        throw;
    }
}

void ChangeStep::Remove(size_t index) {
    Make({LineEdit::Remove, index, std::string(stock_[index]), {}});
}

void ChangeStep::Make(LineEdit edit) {
    // Applied first: if the stock throws, the edit is not recorded as made.
    changes_.Apply(edit);
    edits_.push_back(std::move(edit));
}

// ---- The path -------------------------------------------------------------------

StockChanges::StockChanges(Catalogue& stock, Clock clock)
    : stock_(stock), clock_(std::move(clock)), followedVersion_(stock.version()) {}

std::string StockChanges::LocalNow() {
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

ChangeStep StockChanges::Begin(std::string note) {
    return ChangeStep(*this, stock_, std::move(note));
}

void StockChanges::Commit(std::vector<LineEdit> edits, const std::string& note,
                          const std::string& order) {
    // A step without edits takes no number and leaves what can be redone.
    if (edits.empty()) return;
    StockStep step;
    step.id = ++lastId_;
    // Read once, so that the entries of a step share one time.
    const std::string when = clock_();
    // Sized beforehand, so that the threads write to separate elements and none of them makes the
    // vector grow.
    step.entries.resize(edits.size());
    ForEach(edits.size(), [&](size_t k) {
        HistoryEntry& entry = step.entries[k];
        entry = EntryOf(edits[k]);
        entry.when = when;
        entry.note = note;
        entry.order = order;
    });
    // Moved only now, since the entries above are made from these edits.
    step.edits = std::move(edits);
    const size_t unsaved = unsaved_.size();
    unsaved_.resize(unsaved + step.entries.size());
    // Copied, not moved: the step keeps its entries for its title and for the records of a later
    // undo or redo.
    ForEach(step.entries.size(), [&](size_t k) { unsaved_[unsaved + k] = step.entries[k]; });
    // What could have been redone is no longer where the stock is going.
    for (const StockStep& dropped : redo_)
        keptBytes_ -= BytesOf(dropped);
    redo_.clear();
    keptBytes_ += BytesOf(step);
    undo_.push_back(std::move(step));
    KeepWithinBytes();
    Heard();
}

void StockChanges::KeepWithinBytes() {
    // The oldest steps go first. The newest stays even when it alone exceeds the limit, so the
    // last change can still be undone.
    while (keptBytes_ > MostKeptBytes && undo_.size() > 1) {
        keptBytes_ -= BytesOf(undo_.front());
        undo_.pop_front();
    }
}

void StockChanges::Apply(const LineEdit& edit) {
    // A change made behind this path leaves the stock as saved unknown until
    // the next save or read.
    const bool followed = Followed();
    switch (edit.kind) {
    case LineEdit::Replace:
        stock_.replace(edit.index, edit.after);
        break;
    case LineEdit::Insert:
        // A kind added at the end moves no other line: the append's path
        // shifts nothing in the name index.
        if (edit.index == stock_.size())
            stock_.append(edit.after);
        else
            stock_.insert(edit.index, edit.after);
        break;
    case LineEdit::Remove:
        stock_.remove(edit.index);
        break;
    }
    sinceSaved_.push_back(edit);
    if (followed) followedVersion_ = stock_.version();
}

void StockChanges::ApplyAll(const std::vector<LineEdit>& edits, size_t first, bool reversed) {
    const size_t count = edits.size() - first;
    // The k-th edit to make is this one, made as it is or reversed.
    const auto at = [&](size_t k) -> const LineEdit& {
        return reversed ? edits[edits.size() - 1 - k] : edits[first + k];
    };
    const auto kindMade = [&](const LineEdit& edit) {
        // Undoing an insert is a remove and the other way round; a replace stays one, with its two
        // texts swapped in made().
        if (!reversed || edit.kind == LineEdit::Replace) return edit.kind;
        return edit.kind == LineEdit::Insert ? LineEdit::Remove : LineEdit::Insert;
    };
    const auto made = [&](size_t k) {
        LineEdit edit = at(k);
        if (reversed) std::swap(edit.before, edit.after);
        edit.kind = kindMade(at(k));
        return edit;
    };
    for (size_t k = 0; k < count;) {
        // A run of lines added at the end, or of the last ones taken off.
        const size_t size = stock_.size();
        const LineEdit::Kind kind = kindMade(at(k));
        size_t run = 0;
        // On 100 lines, inserts at 100, 101 and 102 make a run of three. Undone, they are removes
        // at 102, 101 and 100 from 103 lines, again a run of three. The test run < size keeps size
        // - 1 - run from wrapping below zero.
        while (k + run < count && kindMade(at(k + run)) == kind &&
               ((kind == LineEdit::Insert && at(k + run).index == size + run) ||
                (kind == LineEdit::Remove && run < size && at(k + run).index == size - 1 - run)))
            ++run;
        // No run, or a run of one, goes through Apply, which records the edit itself; k moves on
        // by one either way.
        if (run < 2) {
            if (reversed)
                Apply(made(k));
            else
                Apply(at(k));
            ++k;
            continue;
        }
        const bool followed = Followed();
        if (kind == LineEdit::Insert) {
            std::vector<std::string_view> lines(run);
            // An insert that undoes a remove finds its text in before. The views point into the
            // edits, which stay unchanged during the call.
            for (size_t r = 0; r < run; ++r)
                lines[r] = reversed ? at(k + r).before : at(k + r).after;
            stock_.AppendMany(lines);
        } else {
            stock_.RemoveLast(run);
        }
        const size_t saved = sinceSaved_.size();
        sinceSaved_.resize(saved + run);
        // Recorded in the direction they were made, so SavedLines can take back an undo like any
        // other edit.
        ForEach(run, [&](size_t r) { sinceSaved_[saved + r] = made(k + r); });
        if (followed) followedVersion_ = stock_.version();
        k += run;
    }
}

QString StockChanges::UndoTitle() const {
    return undo_.empty() ? QString() : StepTitle(undo_.back());
}

QString StockChanges::RedoTitle() const {
    return redo_.empty() ? QString() : StepTitle(redo_.front());
}

void StockChanges::Undo() {
    if (undo_.empty()) return;
    StockStep& step = undo_.back();
    // Last edit first.
    ApplyAll(step.edits, 0, true);
    const std::string when = clock_();
    // Each entry is copied, so the step's own entries keep undone unset and a redo does not record
    // them as undone.
    for (HistoryEntry entry : step.entries) {
        entry.when = when;
        entry.undone = true;
        unsaved_.push_back(std::move(entry));
    }
    // The step moves to the front, so redo_ starts with the step undone last. keptBytes_ stays the
    // same, as it counts both lists.
    redo_.push_front(std::move(step));
    undo_.pop_back();
    Heard();
}

void StockChanges::Redo() {
    if (redo_.empty()) return;
    StockStep& step = redo_.front();
    // The edits run in their first order, each index fitting the stock again once Undo has put it
    // back as it was before the step.
    ApplyAll(step.edits, 0, false);
    const std::string when = clock_();
    for (HistoryEntry entry : step.entries) {
        entry.when = when;
        unsaved_.push_back(std::move(entry));
    }
    undo_.push_back(std::move(step));
    redo_.pop_front();
    Heard();
}

void StockChanges::Saved() {
    unsaved_.clear();
    sinceSaved_.clear();
    // From here the lines in the stock are the saved ones, so neither a base nor a list of edits
    // is needed to find them.
    base_ = {};
    hasBase_ = false;
    savedId_ = TopId();
    followedVersion_ = stock_.version();
    Heard();
}

void StockChanges::SetBase(PackedLines base) {
    base_ = std::move(base);
    hasBase_ = true;
    // These edits led from the former saved lines; with a base set, SavedLines returns the base
    // and does not read them.
    sinceSaved_.clear();
    followedVersion_ = stock_.version();
}

void StockChanges::Rebased() {
    // The steps name lines by index and would strike the wrong ones in a stock put on other lines.
    // Unlike in Reset, the unsaved history entries stay.
    undo_.clear();
    redo_.clear();
    keptBytes_ = 0;
    // Not the stock as saved, whatever is undone; nothing can be.
    savedId_ = ~uint64_t{0};
    followedVersion_ = stock_.version();
    Heard();
}

void StockChanges::Reset() {
    undo_.clear();
    redo_.clear();
    keptBytes_ = 0;
    unsaved_.clear();
    // Called last, so that TopId() is taken when the steps are already gone.
    Saved();
}

std::vector<std::string_view> StockChanges::SavedLines() const {
    // The views returned point into base_, the stock or the edits in sinceSaved_, so they must be
    // used before the next change or save.
    if (hasBase_) return {base_.begin(), base_.end()};
    std::vector<std::string_view> lines(stock_.packed().begin(), stock_.packed().end());
    // Newest first, as an index holds only for the lines as they stood at that edit. From A B,
    // removing A and then appending C at 1 gives B C; going back, C is erased at 1 and A put in at
    // 0.
    for (size_t k = sinceSaved_.size(); k-- > 0;) {
        const LineEdit& edit = sinceSaved_[k];
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(edit.index);
        switch (edit.kind) {
        case LineEdit::Replace:
            *at = edit.before;
            break;
        case LineEdit::Insert:
            lines.erase(at);
            break;
        case LineEdit::Remove:
            lines.insert(at, edit.before);
            break;
        }
    }
    return lines;
}

} // namespace wm
