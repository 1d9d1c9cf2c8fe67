// The stock document without a window: its loads, saves and the rules that
// guard the user's file, with its boxes answered by the test.
#include "app/stockdocument.h"
#include "store/backup.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/journal.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WithoutOverrides.h"

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace wm;

namespace {

using test::ByWhat;
using test::operator<<;

const std::string Resistor = "<n|Rezystor 1k|n> <i|5|i> <u|0|u> <s||s> <o||o> <c|0,1|c>";
const std::string Capacitor = "<n|Kondensator 100n|n> <i|20|i> <u|2|u> <s||s> <o||o> <c|0,2|c>";
const std::string Diode = "<n|Dioda 1N4148|n> <i|7|i> <u|0|u> <s||s> <o||o> <c|0,05|c>";

// A box the document asked for.
struct Shown {
    enum Kind { Told, Asked, Reported, Chose } kind;
    QString title; // empty for a report
    QString text;
};

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        QObject::connect(&doc, &StockDocument::Changed, [this] { ++changes; });
    }

    QString Path() const { return StockFilePath(dir.path()); }
    std::vector<std::string> Lines() const {
        return {stock.packed().begin(), stock.packed().end()};
    }
    // Every name in the stock's folder, the leftovers of a save included.
    QStringList Folder() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Another program writes the stock file: other bytes of another length.
    void WrittenElsewhere() { test::TestStock({Diode, Diode}).Boxes(false).Write(Path()); }
    void Load() {
        doc.Load();
        shown.clear();
        changes = 0;
    }

    QTemporaryDir dir;
    Catalogue stock;
    std::vector<Shown> shown;
    std::deque<bool> answers; // to the questions, in turn
    std::deque<Choice> choices;
    int changes = 0;
    StockDocument doc{stock, Path(),
                      DocumentPrompts{[this](const QString& text, const QString& title) {
                                          shown.push_back({Shown::Told, title, text});
                                      },
                                      [this](const QString& text, const QString& title) {
                                          shown.push_back({Shown::Asked, title, text});
                                          if (answers.empty())
                                              throw std::logic_error("unexpected question");
                                          const bool yes = answers.front();
                                          answers.pop_front();
                                          return yes;
                                      },
                                      [this](const std::exception& error) {
                                          shown.push_back({Shown::Reported, {}, error.what()});
                                      },
                                      [this](const QString& text, const QString& title) {
                                          shown.push_back({Shown::Chose, title, text});
                                          if (choices.empty())
                                              throw std::logic_error("unexpected choice");
                                          const Choice choice = choices.front();
                                          choices.pop_front();
                                          return choice;
                                      }}};
};

TEST_F(DocumentTest, LoadReadsTheKindsAndTheSettingsAndCountsThemSaved) {
    test::TestStock({Resistor, Capacitor}).Boxes(true).Write(Path());
    doc.Load();
    EXPECT_EQ(Lines(), (std::vector<std::string>{Resistor, Capacitor}));
    const Settings& settings = doc.Options();
    EXPECT_TRUE(settings.ShowErrors && settings.AskConfirm && settings.ShowInfo);
    EXPECT_FALSE(settings.ShowHints || settings.DynamicSearch || settings.ShowStats);
    EXPECT_EQ(settings.WindowWidth, 680);
    EXPECT_EQ(settings.WindowHeight, 430);
    EXPECT_TRUE(doc.StockFileRead());
    EXPECT_TRUE(doc.StockStamp().known);
    EXPECT_FALSE(doc.UnsavedChanges());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(changes, 1);
}

// The first run: no stock file, or one the program cannot write.
struct FirstRunCase {
    const char* what;
    bool folderInTheWay; // a folder holds the stock file's name
    bool written;
};

class FirstRun : public DocumentTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, CreatesTheFileWithTheExampleKindAndTellsOfIt) {
    const FirstRunCase& c = GetParam();
    if (c.folderInTheWay) {
        ASSERT_TRUE(QDir(dir.path()).mkdir("Warmelio.wlx"));
    }
    doc.Load();
    ASSERT_EQ(shown.size(), c.written ? 1u : 2u);
    EXPECT_EQ(shown[0].kind, Shown::Told);
    EXPECT_EQ(shown[0].title, "Tworzenie Pliku");
    EXPECT_TRUE(shown[0].text.startsWith("Został utworzony plik bazy danych"));
    if (c.written) {
        EXPECT_EQ(test::ReadBytes(Path()), std::string(DefaultSettingsLine) + "\r\n" +
                                               std::string(DefaultKindLine) + "\r\n");
    } else {
        EXPECT_EQ(shown[1].kind, Shown::Reported);
        EXPECT_TRUE(shown[1].text.contains("Warmelio.wlx")) << shown[1].text.toStdString();
    }
    // The load goes on with the default lines either way.
    EXPECT_EQ(Lines(), std::vector<std::string>{std::string(DefaultKindLine)});
    EXPECT_TRUE(doc.Options().ShowHints);
    EXPECT_TRUE(doc.StockFileRead());
    EXPECT_EQ(doc.StockStamp().known, c.written);
    EXPECT_FALSE(doc.UnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(Document, FirstRun,
                         ::testing::Values(FirstRunCase{"NoFile", false, true},
                                           FirstRunCase{"FolderInTheWay", true, false}),
                         ByWhat);

TEST_F(DocumentTest, FailedReadLeavesNothingAndRefusesToSave) {
    test::WriteUnreadableStock(dir.path());
    const QStringList before = Folder();
    // A catalogue that held another stock starts from nothing too.
    Catalogue used;
    used.append(Capacitor);
    StockDocument second(used, Path(), {});
    {
        test::WithoutOverrides noOverrides;
        ASSERT_FALSE(noOverrides.Failed());
        EXPECT_THROW(doc.Load(), FileError);
        EXPECT_THROW(second.Load(), FileError);
    }
    EXPECT_TRUE(stock.empty());
    EXPECT_TRUE(used.empty());
    EXPECT_FALSE(doc.StockFileRead());
    EXPECT_FALSE(doc.UnsavedChanges());
    EXPECT_FALSE(second.UnsavedChanges());
    EXPECT_EQ(changes, 1);
    stock.append(Resistor);
    try {
        doc.Save(700, 500);
        ADD_FAILURE() << "saved over a file that was never read";
    } catch (const FileError& error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).startsWith("Nie zapisano pliku"))
            << error.what();
    }
    EXPECT_EQ(Folder(), before) << "nothing written";
    EXPECT_TRUE(doc.UnsavedChanges());
    EXPECT_TRUE(shown.empty());
}

// A reload whose file no longer reads, after memory was changed or not.
struct ReloadCase {
    const char* what;
    bool stockChanged;
    bool settingsChanged;
};

class FailedReload : public DocumentTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(FailedReload, PutsMemoryBackAsItWasSavedOrNot) {
    const ReloadCase& c = GetParam();
    test::TestStock({Resistor, Capacitor}).Boxes(true).Write(Path());
    Load();
    if (c.stockChanged) stock.append(Diode);
    if (c.settingsChanged) doc.Options().ShowStats = true;
    const std::vector<std::string> memory = Lines();
    test::WriteUnreadableStock(dir.path());
    {
        test::WithoutOverrides noOverrides;
        ASSERT_FALSE(noOverrides.Failed());
        EXPECT_THROW(doc.Load(), FileError);
    }
    EXPECT_EQ(Lines(), memory);
    EXPECT_EQ(doc.Options().ShowStats, c.settingsChanged) << "the settings stay";
    EXPECT_EQ(doc.StockChanged(), c.stockChanged);
    EXPECT_EQ(doc.SettingsChanged(), c.settingsChanged);
    EXPECT_FALSE(doc.StockFileRead());
    EXPECT_THROW(doc.Save(680, 430), FileError);
    EXPECT_EQ(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Document, FailedReload,
                         ::testing::Values(ReloadCase{"Unchanged", false, false},
                                           ReloadCase{"StockChanged", true, false},
                                           ReloadCase{"SettingsChanged", false, true},
                                           ReloadCase{"BothChanged", true, true}),
                         ByWhat);

// A save over a file another program has written since it was read.
struct ChangeCheckCase {
    const char* what;
    bool replace; // the answer to the question
};

class ChangeCheck : public DocumentTest, public ::testing::WithParamInterface<ChangeCheckCase> {};

TEST_P(ChangeCheck, AsksAndWritesOnlyOnYes) {
    const bool replace = GetParam().replace;
    test::TestStock({Resistor}).Boxes(false).Write(Path());
    Load();
    stock.append(Capacitor);
    WrittenElsewhere();
    const std::string theirs = test::ReadBytes(Path());
    answers = {replace};

    EXPECT_EQ(doc.Save(700, 500), replace);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Shown::Asked);
    EXPECT_EQ(shown[0].title, "Zapisywanie");
    EXPECT_TRUE(shown[0].text.startsWith("Plik magazynu został zmieniony przez inny program"));
    EXPECT_EQ(doc.UnsavedChanges(), !replace);
    EXPECT_EQ(changes, replace ? 1 : 0);
    if (!replace) {
        EXPECT_EQ(test::ReadBytes(Path()), theirs);
        return;
    }
    EXPECT_EQ(test::ReadBytes(BackupPath(Path())), theirs) << "their bytes kept beside";
    EXPECT_EQ(doc.Options().WindowWidth, 700);
    EXPECT_EQ(doc.Options().WindowHeight, 500);
    EXPECT_EQ(test::ReadBytes(Path()), JoinStockText(std::vector<std::string>{
                                           doc.Options().SettingsText, Resistor, Capacitor}));
    // The file is now the one this document wrote: the next save asks nothing.
    stock.append(Diode);
    EXPECT_TRUE(doc.Save(700, 500));
    EXPECT_EQ(shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Document, ChangeCheck,
                         ::testing::Values(ChangeCheckCase{"No", false},
                                           ChangeCheckCase{"Yes", true}),
                         ByWhat);

TEST_F(DocumentTest, UnsavedAndDiscardedFollowTheChoicesNotTheSize) {
    test::TestStock({Resistor}).Boxes(true).Write(Path());
    Load();
    doc.Options().WindowWidth = 900;
    EXPECT_FALSE(doc.UnsavedChanges()) << "a resize is no choice";
    doc.Options().ShowStats = true;
    EXPECT_TRUE(doc.SettingsChanged());
    EXPECT_FALSE(doc.StockChanged());

    // What the end of the session left unsaved is not asked about again...
    EXPECT_FALSE(doc.ChangesDiscarded());
    doc.Discard(doc.Now());
    EXPECT_TRUE(doc.ChangesDiscarded());
    // ...until anything changes after it.
    stock.append(Capacitor);
    EXPECT_TRUE(doc.StockChanged());
    EXPECT_FALSE(doc.ChangesDiscarded());
    doc.Discard(doc.Now());
    doc.Options().ShowHints = true;
    EXPECT_FALSE(doc.ChangesDiscarded());

    EXPECT_TRUE(doc.Save(680, 430));
    EXPECT_FALSE(doc.UnsavedChanges());
    // A reload counts what it read as saved.
    stock.append(Diode);
    doc.Load();
    EXPECT_FALSE(doc.UnsavedChanges());
    EXPECT_EQ(Lines(), (std::vector<std::string>{Resistor, Capacitor}));
}

TEST_F(DocumentTest, SignalsEveryLoadSaveAndCloseButNoRefusedSave) {
    test::TestStock({Resistor}).Boxes(false).Write(Path());
    doc.Load();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(doc.Save(680, 430));
    EXPECT_EQ(changes, 2);
    // Changed here and deleted there: the save is called off at the question.
    doc.Changes().Begin().Replace(0, RebuiltKindLine(Resistor, "4", "1"));
    WrittenElsewhere();
    choices = {Choice::Cancel};
    EXPECT_FALSE(doc.Save(680, 430));
    EXPECT_EQ(changes, 2);
    doc.Load();
    EXPECT_EQ(changes, 3);
    doc.Close();
    EXPECT_TRUE(stock.empty());
    EXPECT_EQ(changes, 4);
}

} // namespace

namespace {

// ---- two copies of one stock and the history ---------------------------------------

// This window and another copy each changed the stock since it was read; the
// save merges them, asking only about the kinds both changed differently.
struct MergeSaveCase {
    const char* what;
    std::vector<std::string> theirs; // the other copy's kinds
    std::optional<Choice> asked;     // the answer, when the save asks
    std::vector<std::string> saved;  // the kinds saved; empty when called off
};

const std::string ResistorTaken = RebuiltKindLine(Resistor, "3", "2");
const std::string ResistorAdded = RebuiltKindLine(Resistor, "9", "0");
const std::string CapacitorTaken = RebuiltKindLine(Capacitor, "19", "3");

class MergeSave : public DocumentTest, public ::testing::WithParamInterface<MergeSaveCase> {};

TEST_P(MergeSave, MergesKindByKindAndAsksOnlyAboutKindsBothChanged) {
    const MergeSaveCase& c = GetParam();
    test::TestStock({Resistor, Capacitor}).Boxes(false).Write(Path());
    Load();
    doc.Changes().Begin().Replace(0, ResistorTaken); // this window's step
    test::TestStock(c.theirs).Boxes(true).Write(Path());
    const std::string theirBytes = test::ReadBytes(Path());
    if (c.asked) choices = {*c.asked};

    EXPECT_EQ(doc.Save(680, 430), !c.saved.empty());
    ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(shown[0].title, "Zapisywanie");
        EXPECT_TRUE(
            shown[0].text.contains(QString::fromUtf8("• Rezystor 1k — w tym oknie: stan 3")))
            << shown[0].text.toStdString();
    }
    if (c.saved.empty()) {
        EXPECT_EQ(test::ReadBytes(Path()), theirBytes);
        EXPECT_TRUE(doc.UnsavedChanges());
        return;
    }
    EXPECT_EQ(Lines(), c.saved) << "the window shows what was saved";
    const PackedLines file = ReadStockFile(Path());
    EXPECT_EQ(std::vector<std::string>(file.begin() + 1, file.end()), c.saved);
    EXPECT_EQ(TagValue(file[0], 'q'), "0") << "this window's settings";
    EXPECT_EQ(test::ReadBytes(BackupPath(Path())), theirBytes);
    EXPECT_FALSE(doc.UnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Document, MergeSave,
    ::testing::Values(
        MergeSaveCase{"OtherKindChangedThere",
                      {Resistor, CapacitorTaken},
                      {},
                      {ResistorTaken, CapacitorTaken}},
        MergeSaveCase{
            "KindAddedThere", {Resistor, Capacitor, Diode}, {}, {ResistorTaken, Capacitor, Diode}},
        MergeSaveCase{
            "SameChangeThere", {ResistorTaken, Capacitor}, {}, {ResistorTaken, Capacitor}},
        MergeSaveCase{"BothChangedKeepThisWindows",
                      {ResistorAdded, CapacitorTaken},
                      Choice::Yes,
                      {ResistorTaken, CapacitorTaken}},
        MergeSaveCase{"BothChangedKeepTheFiles",
                      {ResistorAdded, CapacitorTaken},
                      Choice::No,
                      {ResistorAdded, CapacitorTaken}},
        MergeSaveCase{"BothChangedCalledOff", {ResistorAdded}, Choice::Cancel, {}}),
    ByWhat);

// A save whose stock write fails after the merge: the next save starts from
// the file as the merge read it, and keeps both copies' changes.
TEST_F(DocumentTest, AFailedWriteAfterAMergeKeepsBothCopiesChanges) {
    test::TestStock({Resistor, Capacitor}).Boxes(false).Write(Path());
    Load();
    doc.Changes().Begin().Replace(0, ResistorTaken);
    test::TestStock({Resistor, CapacitorTaken}).Boxes(false).Write(Path());
    ASSERT_TRUE(QDir().mkpath(BackupPath(Path()) + "/inside"));
    EXPECT_THROW(doc.Save(680, 430), FileError);
    EXPECT_EQ(Lines(), (std::vector<std::string>{ResistorTaken, CapacitorTaken}));
    ASSERT_TRUE(QDir(BackupPath(Path())).removeRecursively());
    EXPECT_TRUE(doc.Save(680, 430));
    EXPECT_TRUE(shown.empty());
    const PackedLines file = ReadStockFile(Path());
    EXPECT_EQ(std::vector<std::string>(file.begin() + 1, file.end()),
              (std::vector<std::string>{ResistorTaken, CapacitorTaken}));
}

// The history reaches the journal only with the save, and only with a save
// that succeeds; a journal that cannot be written fails the save first.
TEST_F(DocumentTest, TheJournalIsWrittenWithTheSaveAndOnlyWithIt) {
    test::TestStock({Resistor, Capacitor}).Boxes(false).Write(Path());
    Load();
    const QString journal = doc.JournalFile();
    EXPECT_EQ(journal, Path() + ".historia");
    doc.Changes().Begin(FromUnicode("płytka")).Replace(0, ResistorTaken);
    EXPECT_FALSE(QFile::exists(journal)) << "nothing before a save";

    // The stock file's write fails: the journal is as before, here absent.
    ASSERT_TRUE(QDir().mkpath(BackupPath(Path()) + "/inside"));
    EXPECT_THROW(doc.Save(680, 430), FileError);
    EXPECT_FALSE(QFile::exists(journal));
    ASSERT_TRUE(QDir(BackupPath(Path())).removeRecursively());

    // A journal that cannot be written: nothing is saved.
    const std::string before = test::ReadBytes(Path());
    ASSERT_TRUE(QDir().mkpath(journal));
    EXPECT_THROW(doc.Save(680, 430), FileError);
    EXPECT_EQ(test::ReadBytes(Path()), before);
    EXPECT_TRUE(doc.UnsavedChanges());
    ASSERT_TRUE(QDir(journal).removeRecursively());

    EXPECT_TRUE(doc.Save(680, 430));
    doc.Changes().Begin().Remove(1);
    doc.Undo();
    EXPECT_TRUE(doc.Save(680, 430));
    const std::vector<HistoryEntry> entries = ReadJournal(journal);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].what, HistoryWhat::Taken);
    EXPECT_EQ(entries[0].pieces, 2);
    EXPECT_EQ(entries[0].note, FromUnicode("płytka"));
    EXPECT_EQ(entries[1].what, HistoryWhat::Deleted);
    EXPECT_TRUE(entries[2].undone);
    EXPECT_EQ(entries[2].name, "Kondensator 100n");
    // Undone back to the save, a reload of the saved file leaves nothing unsaved.
    EXPECT_FALSE(doc.UnsavedChanges());
}

} // namespace
