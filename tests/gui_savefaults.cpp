// A save from the real window whose system calls fail as a disk fails: the
// error box says so, the window stays unsaved, and the next save goes
// through without asking.
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/FailCall.h"
#include "support/MainWindow.h"
#include "support/Printers.h"
#include "support/ScriptedPlatform.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace wm;
using wm::test::FailCall;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

using test::ByWhat;
using test::operator<<;

const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");

struct FaultCase {
    const char* what;
    const char* family;
    int n;
    // Whether the new file is in place when the box is shown.
    bool inPlace;
    // A piece of the box's text.
    const char* says;
};

class SaveFaultTest : public test::MainWindowTest<>,
                      public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFaultTest, BoxShownAndTheWindowStaysUnsaved) {
    ASSERT_TRUE(FailCall::Loaded());
    const FaultCase& c = GetParam();
    const QString path = Path();
    test::TestStock::NewFile({Resistor}).Write(path);
    const std::string old = test::ReadBytes(path);
    {
        // Written long ago: the save does not read the file again to tell
        // whether another program changed it, so its calls are the save's.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }
    OpenFolder();
    lines.append(Capacitor);
    const std::string changed =
        JoinStockText({std::string(DefaultSettingsLine), Resistor, Capacitor});
    ASSERT_TRUE(mainF->Document().UnsavedChanges());

    FailCall fail(dir.path());
    fail.Arm(c.family, c.n, "EIO");
    Ui(*mainF).ZapiszSB->click();
    ASSERT_FALSE(fail.StruckAt().isEmpty()) << "the call was not made";
    fail.Disarm();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.contains(QString::fromUtf8(c.says)))
        << platform.boxes[0].text.toStdString();
    EXPECT_TRUE(platform.boxes[0].text.contains(QString("„%1”").arg(ShownPath(path))))
        << platform.boxes[0].text.toStdString();
    EXPECT_TRUE(mainF->Document().UnsavedChanges()) << "a failed save marked the window saved";
    EXPECT_EQ(test::ReadBytes(path), c.inPlace ? changed : old);
    // No file of the save left; the copy is kept only once it was made.
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (!c.inPlace) names.removeOne("Warmelio.wlx.bak");
    EXPECT_EQ(names, c.inPlace ? QStringList({"Warmelio.wlx", "Warmelio.wlx.bak"})
                               : QStringList({"Warmelio.wlx"}));

    // Saved again: no question whether another program changed the file,
    // since the bytes in it are this window's own.
    platform.boxes.clear();
    const std::string before = test::ReadBytes(path);
    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_FALSE(mainF->Document().UnsavedChanges());
    EXPECT_EQ(test::ReadBytes(path), changed);
    EXPECT_EQ(test::ReadBytes(path + ".bak"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Save, SaveFaultTest,
    ::testing::Values(FaultCase{"NewBytesNotSynced", "sync", 1, false,
                                "nie udało się zapisać jego nowej treści na dysku"},
                      FaultCase{"FolderNotSynced", "sync", 2, true, "ma już nową treść"},
                      FaultCase{"NewFileNotClosed", "close", 1, false, "Input/output error"},
                      FaultCase{"NotPutInPlace", "rename", 2, false, "Input/output error"}),
    ByWhat);

} // namespace
