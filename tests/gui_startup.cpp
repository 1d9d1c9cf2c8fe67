/*
 * Opens the main window on a program folder in different states and checks what start-up leaves
 * behind: the boxes, the file, the settings, the kinds and the window size. Each test prepares the
 * folder first and then calls OpenFolder, since the file is read while the window is being
 * created.
 */
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "widgets/KindListBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::ScriptedPlatform;

namespace {

// The window opened on the program's folder as each test leaves it.
using Startup = test::MainWindowTest<>;

TEST_F(Startup, FirstRunCreatesTheFileAfterTheBox) {
    OpenFolder();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, "Tworzenie Pliku");
    EXPECT_FALSE(platform.boxes[0].hasOwner) << "stands alone at start-up";
    // Lines end in CR LF and the settings line comes first. It is not a kind, so the stock below
    // holds one line although the file has two.
    EXPECT_EQ(test::ReadBytes(Path()),
              std::string(DefaultSettingsLine) + "\r\n" + std::string(DefaultKindLine) + "\r\n");
    EXPECT_EQ(mainF->windowTitle(), "Warmelio v0.76");
    EXPECT_EQ(mainF->size(), QSize(680, 430));
    EXPECT_TRUE(mainF->Document().Options().DynamicSearch);
    EXPECT_FALSE(mainF->Document().Options().ShowStats);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], DefaultKindLine);
}

TEST_F(Startup, UnreadableFileReportsAndStillOpens) {
    test::WriteUnreadableStock(dir.path());
    OpenFolder();
    // A single box means that no new file was announced: a file that exists but cannot be read is
    // reported, not replaced.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.contains("Warmelio.wlx"))
        << platform.boxes[0].text.toStdString();
    EXPECT_TRUE(platform.boxes[0].text.endsWith('.'));
    // The rest of the creation is skipped: design size, settings at zero, no kinds.
    EXPECT_TRUE(lines.empty());
    const Settings& settings = mainF->Document().Options();
    EXPECT_FALSE(settings.ShowHints || settings.ShowInfo || settings.ShowErrors ||
                 settings.AskConfirm);
    EXPECT_EQ(settings.WindowWidth, 0);
    EXPECT_EQ(mainF->windowTitle(), "Warmelio v0.76");
    EXPECT_EQ(mainF->size(), QSize(957, 745));
}

TEST_F(Startup, StockFileThatIsAFolderIsCreatedAnewAndFails) {
    // A folder takes the stock file's name, so start-up finds no file to read, announces a new one
    // and then fails to write it. That gives two boxes, in this order.
    QDir(dir.path()).mkdir("Warmelio.wlx");
    OpenFolder();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0].title, "Tworzenie Pliku");
    EXPECT_EQ(platform.boxes[1].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[1].text.endsWith('.'));
    // Goes on with the default lines as after a successful write.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(mainF->size(), QSize(680, 430));
}

} // namespace
