#pragma once
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"
#include "store/settings.h"
#include "store/stockfile.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace wm {

enum class Choice { Yes, No, Cancel };

// How the document speaks to the user: the logic shows no box of its own.
struct DocumentPrompts {
    // A message the user reads and closes.
    std::function<void(const QString& text, const QString& title)> tell;
    // A question answered yes or no; true for yes.
    std::function<bool(const QString& text, const QString& title)> ask;
    // An error the document reports and goes on past.
    std::function<void(const std::exception& error)> report;
    // A question answered yes, no, or called off.
    std::function<Choice(const QString& text, const QString& title)> choose;
};

// The stock as the user's document: the catalogue, the settings its file
// keeps, the file with what is known of it, and what counts as saved. The
// rules that guard the user's file live here: no save over a file whose
// content was never read, a question before a file that another program
// changed is replaced, and what the end of a session leaves unsaved.
class StockDocument : public QObject {
    Q_OBJECT
public:
    // The document starts with nothing read and nothing to save: the
    // catalogue, which outlives it, is emptied. stockFile is the path every
    // read, write and message of this run uses.
    StockDocument(Catalogue& stock, QString stockFile, DocumentPrompts prompts,
                  QObject* parent = nullptr);

    // The stock with its order, search text and totals.
    Catalogue& Stock() { return stock_; }
    const Catalogue& Stock() const { return stock_; }
    // The one path of every change of the stock: its undo, redo and history.
    StockChanges& Changes() { return changes_; }
    const StockChanges& Changes() const { return changes_; }
    // Takes the last step back or makes it again; back where the stock was
    // saved, it counts as saved.
    void Undo();
    void Redo();
    // The settings the stock file keeps in its first line.
    Settings& Options() { return settings_; }
    const Settings& Options() const { return settings_; }
    const QString& StockFile() const { return stockFile_; }
    // Whether the last load read the stock file, or made it anew. After a
    // failed read a save would put memory over a file whose content was never
    // read, so saving is refused until a read succeeds.
    bool StockFileRead() const { return stockFileRead_; }
    // The stock file as last read or written: a save first looks whether
    // another program has changed it since.
    const StockFileStamp& StockStamp() const { return stamp_; }
    double ProgramVersion() const { return programVersion_; }

    // Reads the stock file, or creates it with an example kind when there is
    // none, and takes the settings from its first line: at start-up and at
    // every reload. A file that exists but does not read throws, and memory
    // is as it was before, saved or not as it was.
    void Load();
    // Writes the settings with the client size and every kind line, the old
    // file kept as its backup, and appends the history of the changes to the
    // journal beside it first; a journal that cannot be written fails the
    // save, and nothing is written. Throws when the last load did not read
    // the file. When another program has changed the file, its changes and
    // this window's are merged kind by kind; kinds both changed differently
    // are asked about. False when the user called the save off, and nothing
    // was written.
    bool Save(int32_t clientWidth, int32_t clientHeight);
    // The journal beside the stock file.
    QString JournalFile() const;
    // The stock is on screen: while the user looks at it, the search text of
    // the first keystroke is built beside.
    void StockShown();
    // The window closes: the memory the stock holds is given back.
    void Close();

    // Whether the stock has changed since it was last read or saved; any
    // change counts, even one undone by hand.
    bool StockChanged() const { return stock_.version() != savedVersion_; }
    // Whether the settings dialog's choices differ from those last read or
    // saved. The window's size, saved with them, does not count: asking on
    // every resize would be noise.
    bool SettingsChanged() const { return !SameChoices(settings_, savedSettings_); }
    // What a save would write and the file does not hold yet.
    bool UnsavedChanges() const { return StockChanged() || SettingsChanged(); }
    // The stock and the settings as they are count as saved.
    void MarkSaved();

    // The stock's version and the settings at one moment.
    struct Moment {
        uint64_t version;
        Settings settings;
    };
    Moment Now() const { return {stock_.version(), settings_}; }
    // The user chose not to save the changes of that moment as the session
    // ended: the windows' closing that follows does not ask about them again.
    void Discard(const Moment& moment) { discarded_ = moment; }
    // Whether what is unsaved now is what the user chose not to save.
    bool ChangesDiscarded() const;

signals:
    // A load, successful or not, a save, or the close has moved what the
    // document holds or what counts as saved.
    void Changed();
    // A step was made, undone or redone, or the steps were saved or reset.
    void StepsChanged();

private:
    void LoadOrCreate();
    // Brings the other program's changes of the file into memory; false when
    // the user called the save off.
    bool MergeWithFile();
    // The save's writes: the journal, then the stock file.
    void Write(int32_t clientWidth, int32_t clientHeight);
    void ApplySettingsLine();

    Catalogue& stock_;
    StockChanges changes_;
    const QString stockFile_;
    const DocumentPrompts prompts_;
    const double programVersion_;
    Settings settings_;
    bool stockFileRead_ = false;
    StockFileStamp stamp_;
    uint64_t savedVersion_ = 0;
    Settings savedSettings_;
    std::optional<Moment> discarded_;
    // The lines a reload read anew over, let go once the new ones are shown.
    PackedLines replaced_;
};

} // namespace wm
