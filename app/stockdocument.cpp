#include "app/stockdocument.h"
#include "app/version.h"

#include "store/errors.h"
#include "store/journal.h"
#include "store/merge.h"
#include "store/savefile.h"
#include "store/saving.h"
#include "store/stockfile.h"

#include <utility>

namespace wm {

StockDocument::StockDocument(Catalogue& stock, QString stockFile, DocumentPrompts prompts,
                             QObject* parent)
    : QObject(parent), stock_(stock), changes_(stock, StockChanges::LocalNow),
      stockFile_(std::move(stockFile)), prompts_(std::move(prompts)), programVersion_(Version) {
    changes_.OnChange([this] { emit StepsChanged(); });
    // A failed first load then leaves the stock empty, as nothing was read.
    stock_.clear();
    MarkSaved();
}

void StockDocument::LoadOrCreate() {
    stock_.clear();
    stockFileRead_ = false;
    if (StockFileExists(stockFile_)) {
        RemoveSaveLeftovers(stockFile_);
        stock_.assign(ReadStockFile(stockFile_, &stamp_));
        stockFileRead_ = true;
        return;
    }
    stockFileRead_ = true;
    stock_.append(DefaultSettingsLine);
    stock_.append(DefaultKindLine);
    prompts_.tell(
        "Został utworzony plik bazy danych twojego magazynu elementów. Modyfikacja tego pliku w "
        "sposób ręczny może spowodowac błędne działanie programu. W razie problemów upewnij się "
        "że masz prawo do zapisu w folderze programu.",
        "Tworzenie Pliku");
    // A failed write is reported, and the load goes on with the default
    // lines; a file that appears later is then another program's.
    stamp_ = {};
    try {
        stamp_ = WriteStockFile(stockFile_, stock_.packed());
    } catch (const SaveUnconfirmed& error) {
        stamp_ = error.stamp;
        prompts_.report(error);
    } catch (const std::exception& error) {
        prompts_.report(error);
    }
}

void StockDocument::ApplySettingsLine() {
    wm::ApplySettingsLine(stock_.lineList(), settings_);
    // The kind list is shown next; meanwhile the name index is built.
    stock_.prepareIndex();
}

void StockDocument::Load() {
    // A file that exists but does not read leaves memory as it was, so the
    // list goes on showing exactly the kinds memory holds. The settings need
    // no copy: they are read only after the file. The lines are moved aside,
    // not copied: a million kinds would take a third of a second to copy.
    const bool stockWasSaved = !StockChanged();
    replaced_ = stock_.release();
    try {
        LoadOrCreate();
    } catch (...) {
        stock_.assign(std::move(replaced_));
        if (stockWasSaved) savedVersion_ = stock_.version();
        emit Changed();
        throw;
    }
    ApplySettingsLine();
    // The file read anew is what undo and the history start from.
    changes_.Reset();
    MarkSaved();
    emit Changed();
}

void StockDocument::Undo() {
    changes_.Undo();
    if (changes_.AtSaved()) savedVersion_ = stock_.version();
}

void StockDocument::Redo() {
    changes_.Redo();
    if (changes_.AtSaved()) savedVersion_ = stock_.version();
}

bool StockDocument::Save(int32_t clientWidth, int32_t clientHeight) {
    if (!stockFileRead_)
        throw FileError(QString("Nie zapisano pliku „%1”: nie udało się go wczytać, a zapis "
                                "zastąpiłby jego nieodczytaną treść. Wczytaj go ponownie, zanim "
                                "zapiszesz zmiany")
                            .arg(ShownPath(stockFile_))
                            .toStdString());
    // Another window of this program, a sync tool or a hand edit may have
    // written the file since it was read; their work is not replaced unasked.
    // The questions guard data, so AskConfirm does not gate them.
    if (StockFileChanged(stockFile_, stamp_)) {
        if (changes_.Followed()) {
            if (!MergeWithFile()) return false;
        } else if (!prompts_.ask("Plik magazynu został zmieniony przez inny program od czasu "
                                 "jego wczytania. Zastąpić go zmianami z tego okna?",
                                 "Zapisywanie")) {
            // Changed behind the path, memory has no known base to merge from.
            return false;
        }
    }
    Write(clientWidth, clientHeight);
    MarkSaved();
    emit Changed();
    return true;
}

QString StockDocument::JournalFile() const {
    return JournalPathOf(stockFile_);
}

void StockDocument::Write(int32_t clientWidth, int32_t clientHeight) {
    // The history first: once the stock file is written, its changes are in
    // the journal. A stock save that fails takes the entries back out.
    const std::vector<HistoryEntry>& entries = changes_.Unsaved();
    const int64_t journalBefore = entries.empty() ? 0 : AppendJournal(JournalFile(), entries);
    // A save not known to be on the disk is not done, but the file is the
    // one this document wrote: its next save asks nothing, and the journal
    // holds its entries.
    try {
        stamp_ = SaveStock(stock_.lineList(), settings_, clientWidth, clientHeight, stockFile_);
    } catch (const SaveUnconfirmed& error) {
        stamp_ = error.stamp;
        changes_.Saved();
        throw;
    } catch (...) {
        if (!entries.empty()) RestoreJournal(JournalFile(), journalBefore);
        throw;
    }
    changes_.Saved();
}

bool StockDocument::MergeWithFile() {
    StockFileStamp theirStamp;
    PackedLines theirs = ReadStockFile(stockFile_, &theirStamp);
    // This window's settings are saved, as before; the other's kinds merge.
    if (!theirs.empty() && TagValue(theirs[0], 'o') == "opcje") theirs.remove(0);
    const std::vector<std::string_view> base = changes_.SavedLines();
    const StockMerge merge(base, theirs, stock_.packed());
    ConflictChoice choice = ConflictChoice::Mine;
    if (!merge.Conflicts().empty()) {
        const std::vector<MergeConflict>& conflicts = merge.Conflicts();
        constexpr size_t mostListed = 12;
        QString listed;
        for (size_t i = 0; i < conflicts.size() && i < mostListed; ++i)
            listed += "\n• " + DescribeConflict(conflicts[i]);
        if (conflicts.size() > mostListed)
            listed += QString("\n… i %1 więcej").arg(conflicts.size() - mostListed);
        const Choice answer = prompts_.choose(
            "Plik magazynu został zmieniony przez inny program od czasu jego wczytania. Zmiany "
            "obu stron zostaną połączone, ale te elementy zmieniono i tutaj, i w pliku, każdy "
            "inaczej:\n" +
                listed +
                "\n\nTak: zachowaj ich wersje z tego okna. Nie: zachowaj wersje z pliku. "
                "Anuluj: nie zapisuj.",
            "Zapisywanie");
        if (answer == Choice::Cancel) return false;
        choice = answer == Choice::Yes ? ConflictChoice::Mine : ConflictChoice::Theirs;
    }
    const bool replaced = merge.TakesTheirs() || choice == ConflictChoice::Theirs;
    if (replaced) stock_.assign(merge.Result(choice));
    // Should the write fail, the next save starts from the file as read now.
    changes_.SetBase(std::move(theirs));
    stamp_ = theirStamp;
    // The steps' places were this window's lines.
    if (replaced) changes_.Rebased();
    return true;
}

void StockDocument::StockShown() {
    stock_.prepareSearch();
    // Let go only now: a million kinds' block takes a tenth of the reload
    // to free, which the window would otherwise wait for before it is drawn.
    replaced_ = {};
}

void StockDocument::Close() {
    stock_.clear();
    emit Changed();
}

void StockDocument::MarkSaved() {
    savedVersion_ = stock_.version();
    savedSettings_ = settings_;
}

bool StockDocument::ChangesDiscarded() const {
    return discarded_ && discarded_->version == stock_.version() &&
           SameChoices(discarded_->settings, settings_);
}

} // namespace wm
