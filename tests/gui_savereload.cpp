/*
 * Saves and reloads the stock with the main window's own buttons, and checks that the file's
 * bytes, the lines in memory and the list on screen agree afterwards. Tests make unsaved changes
 * straight in lines and Options(), without any dialog, then press the button. A save takes the
 * settings, the window's size and the kinds to the file; a reload brings them back and drops what
 * was not saved. When either one fails, memory must stay as it was. Answers to questions are
 * queued on platform before the click.
 */
#include "app/ui/MainForm.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// The description ends in a space, so a save or load that trimmed values would show in the
// comparisons. The resistor is stored first but listed second, as the list goes by name: an index
// in lines and an index in the list mean different kinds.
const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "opis ", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");

// Compared whole with the text of the box, so it has to match the program's wording letter for
// letter.
const char* const ReloadQuestion =
    "Wczytanie na nowo listy elementów powoduje anulowanie wszystkich zmian wykonanych od "
    "ostatniego zapisu oraz anulowanie ostatnio zmienionych ustawień programu. Czy chcesz "
    "przeładowac listę magazynową i ustawienia programu?";

// A stock folder holding a file of two kinds, with a new file's settings
// unless a test gives others, and the main window opened on it.
class SaveReloadTest : public test::MainWindowTest<> {
protected:
    void SetUp() override { UseProgramSubfolder(); }
    // Hides the fixture's own Open, which is why the call inside names its class; without that it
    // would call itself. Having no box at this point lets the tests count boxes from zero.
    void Open(const test::TestStock& stock = test::TestStock::NewFile({Resistor, Capacitor})) {
        MainWindowTest::Open(stock);
        ASSERT_TRUE(platform.boxes.empty());
    }
    // The settings of the window's stock.
    Settings& Options() { return mainF->Document().Options(); }
};

// ---- saving -------------------------------------------------------------------

TEST_F(SaveReloadTest, SaveWithNewFileSettingsWritesTheDefaultSettingsLine) {
    Open();
    // The save stores the window's size in the settings line, so the default line can come out
    // only if the window has the default size.
    ASSERT_EQ(mainF->size(), QSize(680, 430));
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    Ui(*mainF).ZapiszSB->click();
    EXPECT_EQ(test::ReadBytes(Path()),
              std::string(DefaultSettingsLine) + "\r\n" + Resistor + "\r\n" + Capacitor + "\r\n");
    EXPECT_TRUE(platform.boxes.empty()) << "saving says nothing";
    EXPECT_EQ(Options().SettingsText, DefaultSettingsLine);
    // Memory, list and selection as before.
    EXPECT_EQ(lines.packed(), (std::vector<std::string>{Resistor, Capacitor}));
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 1);
}

// The line expected is built from the changes above: the two switches turned off stand as 0, the
// proportion as 12, and the size as x 800 and y 600. SettingsText must follow the file, so that it
// equals the line just written.
TEST_F(SaveReloadTest, SaveStoresCurrentSettingsAndClientSize) {
    Open();
    Options().ShowHints = false;
    Options().AskConfirm = false;
    Options().ShowStats = true;
    Options().Proportion = 12;
    mainF->resize(800, 600);
    Ui(*mainF).ZapiszSB->click();
    const std::string settings =
        "<o|opcje|o><h|0|h><i|1|i><b|1|b><q|0|q><s|1|s><t|1|t><p|12|p><x|800|x><y|600|y>";
    EXPECT_EQ(test::ReadBytes(Path()), settings + "\r\n" + Resistor + "\r\n" + Capacitor + "\r\n");
    EXPECT_EQ(Options().WindowWidth, 800);
    EXPECT_EQ(Options().WindowHeight, 600);
    EXPECT_EQ(Options().SettingsText, settings);
}

// The save has to go by the lines in memory, not by the rows shown: the search leaves one row of
// two, and both kinds must still reach the file, in stored order.
TEST_F(SaveReloadTest, SaveWritesEveryKindWhileTheListIsNarrowed) {
    Open();
    Ui(*mainF).SzukajE->setText("kond");
    Ui(*mainF).SzukajSB->click();
    ASSERT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
    Ui(*mainF).ZapiszSB->click();
    EXPECT_EQ(ReadStockFile(Path()),
              (std::vector<std::string>{std::string(DefaultSettingsLine), Resistor, Capacitor}));
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 1) << "the list stays narrowed";
}

// With no kinds the file is the settings line and its line end, with no empty line after it.
TEST_F(SaveReloadTest, SaveWithoutKindsWritesOneLine) {
    Open();
    lines.clear();
    Ui(*mainF).ZapiszSB->click();
    EXPECT_EQ(test::ReadBytes(Path()), std::string(DefaultSettingsLine) + "\r\n");
}

enum class Failure { WriteStopsMidway, FolderReplacedByAFile };

// Gives the test cases their names through PrintToStringParamName, so the texts may hold only
// letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, Failure failure) {
    return out << (failure == Failure::WriteStopsMidway ? "WriteStopsMidway"
                                                        : "FolderReplacedByAFile");
}

class FailedSaveTest : public SaveReloadTest, public ::testing::WithParamInterface<Failure> {};

// Fails the save in two ways, during the write and before a file can be made at all, and expects
// the same of both: one error box, the old file unchanged byte for byte, and the unsaved kind
// still in memory and in the list.
TEST_P(FailedSaveTest, OldFileStaysWholeAndMemoryIntact) {
    Open();
    const std::string before = test::ReadBytes(Path());
    // Changes not saved yet: a long new kind makes the new file larger.
    lines.append(KindLine("Nowy", "1", "0", "", std::string(4000, 'x'), "1"));
    const PackedLines memory = lines.packed();
    // Appending to lines does not redraw the list; it is refreshed here so that the entries noted
    // next include the new kind.
    mainF->RefreshKindList();
    const std::vector<std::string> entries = Entries();
    QString oldFile = Path();
    {
        // A pointer, because only one of the two cases sets the limit. The block around it ends
        // after the click, so the limit is in force for the save and gone before the checks.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (GetParam() == Failure::WriteStopsMidway) {
            // Room for the old content and 100 bytes more. The new kind alone has a description of
            // 4000 characters, so the write begins and cannot finish.
            limit = std::make_unique<test::FileSizeLimit>(before.size() + 100);
        } else {
            // The path of the folder now leads to a plain file, so nothing can be created under
            // it. The old stock file lives on in the moved folder, where the checks look for it.
            ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
            test::WriteBytes(folder, "not a folder");
            oldFile = StockFilePath(folder + ".moved");
        }
        Ui(*mainF).ZapiszSB->click();
    }
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.contains("Warmelio.wlx"))
        << platform.boxes[0].text.toStdString();
    EXPECT_EQ(test::ReadBytes(oldFile), before);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // be noticed, and so would a backup copy.
    EXPECT_EQ(QDir(QFileInfo(oldFile).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Warmelio.wlx"})
        << "no half-written file left behind";
    EXPECT_EQ(lines.packed(), memory);
    EXPECT_EQ(Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(Save, FailedSaveTest,
                         ::testing::Values(Failure::WriteStopsMidway,
                                           Failure::FolderReplacedByAFile),
                         ::testing::PrintToStringParamName());

// ---- reloading ------------------------------------------------------------------

TEST_F(SaveReloadTest, ReloadAnsweredNoChangesNothing) {
    Open();
    lines.append(KindLine("Nowy", "1", "0", "", "", "1"));
    Options().ShowStats = true;
    platform.AnswerNext(false);
    Ui(*mainF).PrzeladujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::Question);
    EXPECT_EQ(platform.boxes[0].title, "Przywracanie");
    EXPECT_EQ(platform.boxes[0].text, QString::fromUtf8(ReloadQuestion));
    EXPECT_EQ(Answer(mainF->LastAnswer), Answer::No);
    // Two kinds from the file and the one appended: nothing was read again.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Options().ShowStats);
}

// Changes one thing of each sort first: a kind, two settings, the size and the selection. The file
// was not saved in between, so each of them must return to what Open wrote.
TEST_F(SaveReloadTest, ReloadAnsweredYesBringsBackKindsSettingsAndSize) {
    Open();
    lines.append(KindLine("Nowy", "1", "0", "", "", "1"));
    Options().ShowStats = true;
    Options().DynamicSearch = false;
    mainF->resize(900, 700);
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    platform.AnswerNext(true);
    Ui(*mainF).PrzeladujListeSB->click();
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(Answer(mainF->LastAnswer), Answer::Yes);
    EXPECT_EQ(lines.packed(), (std::vector<std::string>{Resistor, Capacitor}));
    EXPECT_FALSE(Options().ShowStats);
    EXPECT_TRUE(Options().DynamicSearch);
    EXPECT_EQ(mainF->size(), QSize(680, 430));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Kondensator 100nF", "Rezystor 1k"}));
    // The selection is not kept over a reload: row 1 was selected, and afterwards it is the first
    // row, with the name field showing that kind.
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Kondensator 100nF");
}

// This stock is written without the question switched on. The other two switches are on to show
// that they bring up no box of their own. One of the two kinds is removed first, so a count of 2
// proves that the file was read.
TEST_F(SaveReloadTest, ReloadWithoutAskConfirmGoesAheadAtOnce) {
    Open(test::TestStock({Resistor, Capacitor}).ShowErrors(true).ShowInfo(true).Size(720, 500));
    lines.remove(0);
    Ui(*mainF).PrzeladujListeSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(mainF->size(), QSize(720, 500));
}

TEST_F(SaveReloadTest, SaveThenReloadKeepsKindsSettingsAndSize) {
    Open();
    Options().AskConfirm = false;
    Options().ShowStats = true;
    Options().Proportion = 7;
    // Within the offscreen screen (800 x 800), to which a stored size is fitted.
    mainF->resize(780, 640);
    lines.append(KindLine("Nowy", "1", "0", "", "", "1"));
    const PackedLines memory = lines.packed();
    Ui(*mainF).ZapiszSB->click();
    // A size other than the saved one, so that 780 x 640 below can only come from the file.
    mainF->resize(700, 500);
    Ui(*mainF).PrzeladujListeSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines.packed(), memory);
    EXPECT_FALSE(Options().AskConfirm);
    EXPECT_TRUE(Options().ShowStats);
    EXPECT_EQ(Options().Proportion, 7);
    EXPECT_EQ(mainF->size(), QSize(780, 640));
}

// A missing file is no error on reload. After the question a second box tells of the new file, and
// the two kinds held in memory give way to the single default one.
TEST_F(SaveReloadTest, ReloadOfDeletedFileCreatesItAnew) {
    Open();
    ASSERT_TRUE(QFile::remove(Path()));
    platform.AnswerNext(true);
    Ui(*mainF).PrzeladujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].title, "Tworzenie Pliku");
    EXPECT_EQ(test::ReadBytes(Path()),
              std::string(DefaultSettingsLine) + "\r\n" + std::string(DefaultKindLine) + "\r\n");
    EXPECT_EQ(lines.packed(), std::vector<std::string>{std::string(DefaultKindLine)});
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
}

// The answer is yes, yet nothing may be lost: the reload must not clear the kinds or the settings
// until the file has been read.
TEST_F(SaveReloadTest, ReloadOfUnreadableFileKeepsWhatMemoryHeld) {
    Open();
    lines.append(KindLine("Nowy", "1", "0", "", "", "1"));
    mainF->RefreshKindList();
    Options().ShowStats = true;
    const PackedLines memory = lines.packed();
    // As root no permission stops a read; a file whose reads fail does.
    ASSERT_TRUE(QFile::remove(Path()));
    if (geteuid() == 0) {
        // The link opens, but a read at its start fails, as no memory is mapped at address zero.
        // The old file had to be removed first, since a link cannot be made over an existing name.
        ASSERT_TRUE(QFile::link("/proc/self/mem", Path()));
    } else {
        test::WriteBytes(Path(), std::string(DefaultSettingsLine) + "\r\n");
        ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::Permissions()));
    }
    platform.AnswerNext(true);
    Ui(*mainF).PrzeladujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[1].text.contains("Warmelio.wlx"));
    EXPECT_EQ(lines.packed(), memory);
    // The new kind was appended last but stands in the middle, since the list goes by name.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Kondensator 100nF", "Nowy", "Rezystor 1k"}));
    EXPECT_TRUE(Options().ShowStats) << "settings stay as they were";
}

} // namespace
