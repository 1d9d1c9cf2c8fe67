#pragma once
// The main window opened on a stock folder of the test's own: the fixture the
// widget tests share.
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wm::test {

// For tests that show the real boxes of the Qt platform.
struct QtPlatform {};

// The scripted platform until the test takes it away with reset(): the real
// boxes of the Qt platform from then on.
struct ScriptedUntilReset : std::optional<ScriptedPlatform> {
    ScriptedUntilReset() : std::optional<ScriptedPlatform>(std::in_place) {}
};

// Platform is installed for the test's life, before the window opens and
// after it has gone. A parametrized test derives a fixture of its own from
// this and ::testing::WithParamInterface.
template <class Platform = ScriptedPlatform> class MainWindowTest : public ::testing::Test {
protected:
    // Writes the stock file of the program's folder and opens the window on it.
    void Open(const TestStock& stock) {
        stock.Write(Path());
        OpenFolder();
    }
    // The smallest client size, every box and question on or all off, and
    // these kinds.
    void Open(std::vector<std::string> kinds, bool boxes = true) {
        Open(TestStock(std::move(kinds)).Boxes(boxes));
    }
    // Opens the window on the program's folder as the test left it: with no
    // stock file, or one it laid out itself. stockFile, when given, is this
    // run's stock file in place of the folder's.
    void OpenFolder(const QString& stockFile = {}) {
        mainF = std::make_unique<TMainF>(lines, folder, stockFile);
    }
    // The program's folder becomes a folder of its own inside dir, so that a
    // test may replace it, or see everything the program leaves beside it.
    void UseProgramSubfolder() {
        folder = dir.path() + "/program";
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The stock file of the program's folder.
    QString Path() const { return StockFilePath(folder); }

    const WindowControls& ui() const { return Ui(*mainF); }
    // Selects an entry as the user does, which shows it and loads the editor.
    void Select(int entry) {
        ui().CzesciLB->SetItemIndex(entry);
        ClickSelected(*mainF);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (int i = 0; i < ui().CzesciLB->Count(); ++i)
            entries.push_back(ui().CzesciLB->Item(i));
        return entries;
    }

    QTemporaryDir dir;
    // The program's folder: dir itself unless the test asks for a subfolder.
    QString folder = dir.path();
    Platform platform;
    Catalogue lines;
    std::unique_ptr<TMainF> mainF;
};

// The boxes shown so far, by kind and title, each with the window as owner.
void ExpectBoxes(const ScriptedPlatform& platform,
                 const std::vector<std::pair<ScriptedPlatform::Kind, QString>>& expected);

} // namespace wm::test
