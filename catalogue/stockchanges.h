#pragma once
#include "catalogue/catalogue.h"
#include "store/journal.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// One edit of one line, with what it replaced: enough to make it again or to
// take it back, byte for byte and at its place.
struct LineEdit {
    enum Kind { Replace, Insert, Remove };
    Kind kind = Replace;
    size_t index = 0;
    std::string before; // Replace, Remove: the line as it was
    std::string after;  // Replace, Insert: the line as it became
};

// What one user action did to the stock: its edits in the order made, and
// what the history says of them.
struct StockStep {
    uint64_t id = 0;
    std::vector<LineEdit> edits;
    std::vector<HistoryEntry> entries;
};

class StockChanges;

// A step being made. Every edit of the stock goes through one; when it ends
// its edits are one step to undo, also when an error ends it midway, so that
// whatever was changed can be taken back.
class ChangeStep {
public:
    ~ChangeStep();
    ChangeStep(const ChangeStep&) = delete;
    ChangeStep& operator=(const ChangeStep&) = delete;

    // The stock as it is, for reading between edits.
    Catalogue& Stock() const { return stock_; }
    void Replace(size_t index, std::string_view line);
    void Append(std::string_view line);
    // Each line appended, an edit of its own, the stock following them as
    // one change (Catalogue::AppendMany).
    void AppendMany(const std::vector<std::string_view>& lines);
    void Remove(size_t index);
    // The step adds the list of the order file of this hash (OrderFileHash):
    // its entries carry it, so that the order is known as added.
    void MarkOrder(std::string hash) { order_ = std::move(hash); }

private:
    friend class StockChanges;
    ChangeStep(StockChanges& changes, Catalogue& stock, std::string note)
        : changes_(changes), stock_(stock), note_(std::move(note)) {}
    void Make(LineEdit edit);

    StockChanges& changes_;
    Catalogue& stock_;
    std::string note_;
    std::string order_;
    std::vector<LineEdit> edits_;
};

// The one path every change of the stock in memory takes: each user action is
// a step that can be undone and redone, and a set of history entries that the
// next save appends to the journal. It also keeps what a save needs to merge
// with a file another program changed: the edits since the stock was last
// read or saved, from which the stock as it then was is known.
class StockChanges {
public:
    // The local date and time, "2027-01-02 14:33:05", of each entry.
    using Clock = std::function<std::string()>;
    StockChanges(Catalogue& stock, Clock clock);
    // The clock of the system, in local time.
    static std::string LocalNow();

    // Called after every step made, undone or redone, and after a save or a
    // reset: what can be undone may have changed.
    void OnChange(std::function<void()> heard) { heard_ = std::move(heard); }

    // A new step; the note (an edit list's file or what it was for, Windows-1250)
    // goes into every entry it makes. A step is made one at a time.
    ChangeStep Begin(std::string note = {});

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // What the step to undo or redo did, for a hint: "zabrano 3 szt. NE555".
    QString UndoTitle() const;
    QString RedoTitle() const;
    // Take the last step back, or make the last undone step again; the
    // history records both. Nothing to undo or redo: nothing happens.
    void Undo();
    void Redo();

    // The entries of the changes made since the last save, oldest first.
    const std::vector<HistoryEntry>& Unsaved() const { return unsaved_; }
    // The stock as it is now was written, its entries with it: the next merge
    // starts from it, and undoing to this point is being saved again.
    void Saved();
    // Whether the stock is as last saved by the undo and redo since.
    bool AtSaved() const { return TopId() == savedId_; }
    // The stock was read anew: nothing before it can be undone, and what was
    // not saved is gone.
    void Reset();
    // The stock is being merged with another copy's: what that copy holds is
    // now the stock as last saved, which the next merge starts from.
    void SetBase(PackedLines base);
    // The merge replaced the stock's lines: the steps' places no longer hold,
    // so nothing before can be undone, but the entries of what was not saved
    // go to the journal with the save that follows.
    void Rebased();
    // Whether every change of the stock since it was read or saved came
    // through this path, so that SavedLines() is the stock as it then was.
    bool Followed() const { return stock_.version() == followedVersion_; }

    // The edits made since the stock was last read or saved.
    const std::vector<LineEdit>& SinceSaved() const { return sinceSaved_; }
    // The stock's lines as they were when last read or saved: views into the
    // stock and into these changes, valid until the next change.
    std::vector<std::string_view> SavedLines() const;

    // Steps kept to undo, oldest first, and to redo, next first.
    const std::deque<StockStep>& UndoSteps() const { return undo_; }
    const std::deque<StockStep>& RedoSteps() const { return redo_; }

    // Past this many bytes of lines kept for undoing, the oldest steps go.
    static constexpr size_t MostKeptBytes = size_t{256} << 20;

private:
    friend class ChangeStep;
    // A step ended with these edits.
    void Commit(std::vector<LineEdit> edits, const std::string& note, const std::string& order);
    // Makes the edit on the stock, or its reverse; the edit is recorded.
    void Apply(const LineEdit& edit);
    // Makes the edits from first on, or their reverses from the last back,
    // a run of lines added or taken off at the end as one change.
    void ApplyAll(const std::vector<LineEdit>& edits, size_t first, bool reversed);
    uint64_t TopId() const { return undo_.empty() ? 0 : undo_.back().id; }
    void KeepWithinBytes();
    void Heard() const {
        if (heard_) heard_();
    }

    Catalogue& stock_;
    Clock clock_;
    std::function<void()> heard_;
    uint64_t lastId_ = 0;
    uint64_t savedId_ = 0;
    std::deque<StockStep> undo_;
    std::deque<StockStep> redo_;
    size_t keptBytes_ = 0;
    std::vector<HistoryEntry> unsaved_;
    std::vector<LineEdit> sinceSaved_;
    // The stock's version after the last change this path made or was told of.
    uint64_t followedVersion_ = 0;
    // The other copy's lines a merge started from, until the next save.
    PackedLines base_;
    bool hasBase_ = false;
};

// What the history says of one line's edit: pieces added or taken, a kind
// added, modified (with the fields that changed) or deleted.
HistoryEntry EntryOf(const LineEdit& edit);
// When the order file of the hash was last added, by the journal's entries
// and then those not yet saved, oldest first: the time of the newest entry
// that carries the hash, unless that one records the add undone.
std::optional<std::string> OrderAddedAt(const std::vector<HistoryEntry>& journal,
                                        const std::vector<HistoryEntry>& unsaved,
                                        std::string_view hash);
// A step's title: "zabrano 3 szt. NE555", "dodano rodzaj NE555", or for many
// kinds "zabrano z listy: 12 rodzajów".
QString StepTitle(const StockStep& step);

} // namespace wm
