// A stock file named on the command line (or chosen for an installed copy):
// the main window reads, creates, saves, reloads and reports that file, and
// never the one beside the program.
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

const std::string Settings =
    "<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|0|t><p|0|p><x|700|x><y|500|y>";
const std::string Kondensator = "<n|Kondensator|n> <i|3|i> <u|0|u> <s||s> <o||o> <c|1|c>";

// The program's folder is the fixture's; the stock file given lies elsewhere.
class GivenStockFile : public test::MainWindowTest<> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid() && elsewhere.isValid()); }
    QString Given(const char* name) const { return elsewhere.filePath(name); }
    bool NothingBesideTheProgram() const {
        return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty();
    }
    QTemporaryDir elsewhere;
};

TEST_F(GivenStockFile, IsReadSavedAndReloaded) {
    // Lone line feeds, which a save turns into CR LF.
    test::WriteBytes(Given("warsztat.wlx"), Settings + "\n" + Kondensator + "\n");
    OpenFolder(Given("warsztat.wlx"));
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Kondensator);
    EXPECT_EQ(mainF->size(), QSize(700, 500));

    Ui(*mainF).ZapiszSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(test::ReadBytes(Given("warsztat.wlx")), Settings + "\r\n" + Kondensator + "\r\n");

    test::WriteLines(Given("warsztat.wlx"), {Settings, Kondensator, "<n|Dioda|n>"});
    platform.AnswerNext(true);
    Ui(*mainF).PrzeladujListeSB->click();
    EXPECT_EQ(lines.size(), 2u) << "reloaded from the given file";
    EXPECT_TRUE(NothingBesideTheProgram());
}

TEST_F(GivenStockFile, MissingIsCreatedWhereNamed) {
    OpenFolder(Given("nowy.wlx"));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, "Tworzenie Pliku");
    EXPECT_EQ(test::ReadBytes(Given("nowy.wlx")),
              std::string(DefaultSettingsLine) + "\r\n" + std::string(DefaultKindLine) + "\r\n");
    EXPECT_TRUE(NothingBesideTheProgram());
}

TEST_F(GivenStockFile, ErrorsNameIt) {
    // Unreadable: as root a link to a file whose reads fail, else no permission.
    const QString path = Given("zly.wlx");
    if (geteuid() == 0) {
        ASSERT_TRUE(QFile::link("/proc/self/mem", path));
    } else {
        test::WriteBytes(path, Settings + "\r\n");
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    OpenFolder(path);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.contains("zly.wlx")) << platform.boxes[0].text.toStdString();
    // The save refused after the failed read names the same file.
    Ui(*mainF).ZapiszSB->click();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_TRUE(platform.boxes[1].text.contains(path)) << platform.boxes[1].text.toStdString();
    EXPECT_TRUE(NothingBesideTheProgram());
}

} // namespace
