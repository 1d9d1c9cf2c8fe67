#pragma once
// The main window opened on a stock folder of the test's own: the fixture the
// widget tests share.
#include "app/ui/MainForm.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wm::test {

// For tests that show the real boxes of the Qt platform.
struct QtPlatform {};

// Platform is installed for the test's life, before the window opens and
// after it has gone.
template <class Platform = ScriptedPlatform> class MainWindowTest : public ::testing::Test {
protected:
    // Writes the stock file of dir (the smallest client size, every box and
    // question on or all off) with these kinds and opens the window on it.
    void Open(std::vector<std::string> kinds, bool boxes = true) {
        WriteStock(dir.path(), kinds, boxes);
        OpenFolder(dir.path());
    }
    void OpenFolder(const QString& folder) { mainF = std::make_unique<TMainF>(lines, folder); }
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
    Platform platform;
    Catalogue lines;
    std::unique_ptr<TMainF> mainF;
};

// The boxes shown so far, by kind and title, each with the window as owner.
void ExpectBoxes(const ScriptedPlatform& platform,
                 const std::vector<std::pair<ScriptedPlatform::Kind, QString>>& expected);

} // namespace wm::test
