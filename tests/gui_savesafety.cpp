// Saving from the real window over what is on disk: a file another program
// changed since it was read, the copy of the replaced file, links and
// permissions.
#include "app/ui/MainForm.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/RealBoxes.h"
#include "support/ScriptedPlatform.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace wm;
using wm::test::RealBoxes;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

using test::ByWhat;
using test::operator<<;

// The stock file is this settings line followed by one line per kind, so these constants joined in
// that order give the bytes a save should leave.
const std::string Settings(DefaultSettingsLine);
const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");
const QString ChangedQuestion = QString::fromUtf8(
    "Plik magazynu został zmieniony przez inny program od czasu jego wczytania. Zastąpić go "
    "zmianami z tego okna?");

// Works through an open file because Qt sets file times only on one, and writes no bytes, so the
// contents stay the same. A failed ASSERT leaves just this helper; the calling test runs on with
// the failure recorded.
void ShiftModified(const QString& path, qint64 msecs) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The shift starts from the file's own stamp rather than the clock, so the new time differs
    // from the old one by exactly msecs.
    const QDateTime now = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(now.addMSecs(msecs), QFileDevice::FileModificationTime));
}

// The main window opened on a stock file of one kind, at the stock path of
// the program's folder or at the file given, which that path leads to. A
// test may take the scripted platform away to see the real boxes.
class SaveSafetyTest : public test::MainWindowTest<test::ScriptedUntilReset> {
protected:
    // The stock then lies one level below dir, which lets the link tests put a sibling folder
    // beside it and reach that as ../data.
    void SetUp() override { UseProgramSubfolder(); }
    void OpenOn(const QString& file) {
        // The file has to be there before the folder is opened; otherwise start-up would find no
        // stock and show boxes, which the check below rules out.
        test::TestStock::NewFile({Resistor}).Write(file);
        OpenFolder();
        ASSERT_TRUE(platform->boxes.empty());
    }
    // A change of the stock, the bytes it saves, and the save.
    std::string Change() {
        // Appends to the lines in memory, past the window's own controls. The returned text holds
        // the default settings line, so it matches a save only while the test alters no setting; a
        // test that resizes the window must take the settings text from the document instead.
        lines.append(Capacitor);
        return JoinStockText({Settings, Resistor, Capacitor});
    }
};

// ---- another program's change -------------------------------------------------

struct ChangedCase {
    const char* what;
    // Another program's doing between the read and the save.
    std::function<void(const QString& path)> meanwhile;
    // Whether the save asks, and the answer; Yes when it may not ask.
    bool asks;
    bool yes;
    // Whether the file afterwards holds this window's stock.
    bool saved;
};

class ChangedOnDiskTest : public SaveSafetyTest,
                          public ::testing::WithParamInterface<ChangedCase> {};

// Follows one save through its question and answer to the file, the copy and the window's own
// state, then saves again when the first save went through.
TEST_P(ChangedOnDiskTest, SaveAsksBeforeReplacingIt) {
    const ChangedCase& c = GetParam();
    OpenOn(Path());
    Change();
    c.meanwhile(Path());
    // Taken after the other program's doing, so before holds the bytes the save finds on disk, not
    // those the window once read. For a vanished file it stays empty and is compared with nothing.
    const bool existed = QFile::exists(Path());
    const std::string before = existed ? test::ReadBytes(Path()) : std::string();
    const std::string settingsText = mainF->Document().Options().SettingsText;
    // Gives the save a setting to update as well: the width goes from 680 to 700 in the options
    // only if the save goes through, which shows whether a refused one left them alone.
    mainF->resize(700, 450);
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is still being handled.
    if (c.asks) platform->AnswerNext(c.yes);
    Ui(*mainF).ZapiszSB->click();
    if (c.asks) {
        ASSERT_EQ(platform->boxes.size(), 1u);
        EXPECT_EQ(platform->boxes[0].kind, Kind::Question);
        EXPECT_EQ(platform->boxes[0].title, "Zapisywanie");
        EXPECT_EQ(platform->boxes[0].text, ChangedQuestion);
        EXPECT_TRUE(platform->boxes[0].hasOwner);
    } else {
        EXPECT_TRUE(platform->boxes.empty());
    }
    // Emptied here so that the check after the second save sees only what that save showed.
    platform->boxes.clear();
    if (!c.saved) {
        EXPECT_EQ(test::ReadBytes(Path()), before) << "the other program's bytes stay";
        EXPECT_FALSE(QFile::exists(Path() + ".bak"));
        EXPECT_EQ(mainF->Document().Options().SettingsText, settingsText) << "nothing changes";
        EXPECT_EQ(mainF->Document().Options().WindowWidth, 680);
        EXPECT_TRUE(mainF->Document().UnsavedChanges());
        return;
    }
    // The settings line is compared with the document's current text, not with the constant, since
    // the new window size has changed it.
    EXPECT_EQ(
        ReadStockFile(Path()),
        (std::vector<std::string>{mainF->Document().Options().SettingsText, Resistor, Capacitor}));
    EXPECT_EQ(mainF->Document().Options().WindowWidth, 700);
    EXPECT_FALSE(mainF->Document().UnsavedChanges());
    // After Tak the copy holds the other program's bytes, so agreeing to replace them does not
    // lose them.
    if (existed)
        EXPECT_EQ(test::ReadBytes(Path() + ".bak"), before);
    else
        EXPECT_FALSE(QFile::exists(Path() + ".bak")) << "nothing was replaced";
    // What this window saved is what it knows now: the next save asks nothing.
    lines.append(KindLine("Dioda", "1", "0", "", "", "0"));
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform->boxes.empty());
}

const auto OtherBytes = [](const QString& path) {
    test::WriteLines(path, {Settings, KindLine("Obcy", "1", "0", "", "", "0")});
};
// Keeps the length and changes one byte, the fifth from the end: of 60 bytes, index 55. The text
// must have at least five bytes and something other than 9 at that place. The two-second shift
// makes the stamp differ even where times are kept in whole seconds.
const auto SameSizeOtherBytes = [](const QString& path) {
    std::string bytes = test::ReadBytes(path);
    bytes[bytes.size() - 5] = '9';
    test::WriteBytes(path, bytes);
    ShiftModified(path, 2000);
};

// A new time over equal bytes brings no question, and neither does a missing file, as nothing
// would be lost. In the rows that do not ask, the answer is never queued.
INSTANTIATE_TEST_SUITE_P(
    Save, ChangedOnDiskTest,
    ::testing::Values(
        ChangedCase{"BytesChangedAnsweredNie", OtherBytes, true, false, false},
        ChangedCase{"BytesChangedAnsweredTak", OtherBytes, true, true, true},
        ChangedCase{"SameSizeOtherBytesAnsweredNie", SameSizeOtherBytes, true, false, false},
        ChangedCase{"SameSizeOtherBytesAnsweredTak", SameSizeOtherBytes, true, true, true},
        ChangedCase{"OnlyTheTimeChanged", [](const QString& p) { ShiftModified(p, 5000); }, false,
                    true, true},
        ChangedCase{"Untouched", [](const QString&) {}, false, true, true},
        ChangedCase{"Vanished", [](const QString& p) { QFile::remove(p); }, false, true, true}),
    ByWhat);

TEST_F(SaveSafetyTest, RealQuestionNieLeavesTheOtherProgramsBytes) {
    OpenOn(Path());
    Change();
    OtherBytes(Path());
    const std::string theirs = test::ReadBytes(Path());
    // With the scripted platform gone the save shows a real message box. The clicker has to be in
    // place before the save starts, since the box holds up the click until it is answered, and
    // platform must not be used from here on.
    platform.reset();
    RealBoxes boxes({RealBoxes::Click("Nie")});
    Ui(*mainF).ZapiszSB->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Zapisywanie");
    EXPECT_EQ(boxes.shown[0].text, ChangedQuestion);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes.shown[0].buttons, (QStringList{"Tak", "Nie"}));
    EXPECT_EQ(test::ReadBytes(Path()), theirs);
}

TEST_F(SaveSafetyTest, ReloadReadsTheFileAsItIsNowAndSavesWithoutAsking) {
    OpenOn(Path());
    OtherBytes(Path());
    // Turns confirmation off so that the reload goes ahead without a box; one shown by either step
    // would fail the last check.
    mainF->Document().Options().AskConfirm = false;
    Ui(*mainF).PrzeladujListeSB->click();
    // The first kind is gone and the other program's is in its place: reloading takes over the
    // file and does not merge it.
    EXPECT_EQ(lines.packed(), std::vector<std::string>{KindLine("Obcy", "1", "0", "", "", "0")});
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform->boxes.empty());
}

// ---- the previous file's copy ---------------------------------------------------

TEST_F(SaveSafetyTest, EachSaveKeepsThePreviousBytesBesideTheFile) {
    OpenOn(Path());
    const std::string first = test::ReadBytes(Path());
    const std::string second = Change();
    Ui(*mainF).ZapiszSB->click();
    EXPECT_EQ(test::ReadBytes(Path()), second);
    EXPECT_EQ(test::ReadBytes(Path() + ".bak"), first);
    // Makes the third state differ from the second, so the copy can be told from both the first
    // bytes and the current file.
    lines.remove(0);
    Ui(*mainF).ZapiszSB->click();
    EXPECT_EQ(test::ReadBytes(Path() + ".bak"), second) << "the older copy replaced";
    // Hidden files are listed too, so a temporary file left behind by a save would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
    EXPECT_TRUE(platform->boxes.empty());
}

TEST_F(SaveSafetyTest, CopyThatCannotBeMadeSavesNothing) {
    OpenOn(Path());
    const std::string before = test::ReadBytes(Path());
    Change();
    const PackedLines memory = lines.packed();
    // A folder with something in it takes the copy's name, so no plain file can be put there and
    // the save has to stop before it touches the stock.
    ASSERT_TRUE(QDir().mkpath(Path() + ".bak/inside"));
    Ui(*mainF).ZapiszSB->click();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].kind, Kind::StandardError);
    EXPECT_TRUE(platform->boxes[0].text.contains("Warmelio.wlx.bak"))
        << platform->boxes[0].text.toStdString();
    EXPECT_EQ(test::ReadBytes(Path()), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
    EXPECT_EQ(lines.packed(), memory);
    EXPECT_TRUE(mainF->Document().UnsavedChanges());
}

// ---- links and permissions --------------------------------------------------------

TEST_F(SaveSafetyTest, LinkToAFileInAnotherFolderStaysALink) {
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/data"));
    const QString target = dir.path() + "/data/magazyn.wlx";
    // The link is relative to the folder it lies in and may be made before its target exists;
    // OpenOn then writes the target itself.
    ASSERT_TRUE(QFile::link("../data/magazyn.wlx", folder + "/Warmelio.wlx"));
    OpenOn(target);
    const std::string before = test::ReadBytes(target);
    const std::string after = Change();
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform->boxes.empty());
    const QFileInfo link(folder + "/Warmelio.wlx");
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), target);
    EXPECT_EQ(test::ReadBytes(target), after);
    // The copy goes beside the real file, and the link's folder gains nothing, as the listing
    // below shows.
    EXPECT_EQ(test::ReadBytes(target + ".bak"), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Warmelio.wlx"});
    // The stamp is the target's: another save asks nothing.
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform->boxes.empty());
}

TEST_F(SaveSafetyTest, LinkThatPointsNowhereIsAnErrorAndStays) {
    ASSERT_TRUE(QFile::link("../data/magazyn.wlx", folder + "/Warmelio.wlx"));
    // The target's folder exists and only the file is missing, so writing through the link would
    // be possible; the empty folder at the end shows it was not done.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/data"));
    OpenFolder();
    // Start-up makes the new file's lines, but does not write through the link.
    ASSERT_EQ(platform->boxes.size(), 2u);
    EXPECT_EQ(platform->boxes[0].title, "Tworzenie Pliku");
    EXPECT_EQ(platform->boxes[1].kind, Kind::StandardError);
    platform->boxes.clear();
    Ui(*mainF).ZapiszSB->click();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].kind, Kind::StandardError);
    EXPECT_TRUE(platform->boxes[0].text.contains("magazyn.wlx"))
        << platform->boxes[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Warmelio.wlx").isSymLink());
    EXPECT_TRUE(QDir(dir.path() + "/data").isEmpty());
}

TEST_F(SaveSafetyTest, PermissionBitsStay) {
    OpenOn(Path());
    // These bits are not what the usual umasks give a new file (022 gives 0644, 077 gives 0600),
    // so a replacement made with default rights would be noticed. Changing them touches neither
    // the bytes nor the modification time, so the save has nothing to ask about.
    ASSERT_EQ(chmod(QFile::encodeName(Path()).constData(), 0604), 0);
    Change();
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform->boxes.empty());
    struct stat saved {};
    ASSERT_EQ(stat(QFile::encodeName(Path()).constData(), &saved), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(saved.st_mode & 07777, 0604u);
}

} // namespace
