// The keys a desktop program is expected to have: Ctrl+S saves as the save
// button does, Ctrl+F takes the user to the search field, wherever the focus
// is in the window.
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");

// The window shown and active on two kinds, so that keys and focus count as
// they do for a user; every box allowed.
class ShortcutTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        Open({Resistor, Capacitor});
        ASSERT_TRUE(platform.boxes.empty());
        mainF->show();
        QApplication::setActiveWindow(mainF.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    }
    void Press(QWidget* focused, Qt::Key key) {
        focused->setFocus();
        QTest::keyClick(focused, key, Qt::ControlModifier);
    }
};

TEST_F(ShortcutTest, CtrlSSavesAsTheButtonDoesWhereverTheFocusIs) {
    mainF->Document().Options().AskConfirm = false;
    Ui(*mainF).PojStanDodajSB->click();
    ASSERT_TRUE(mainF->Document().UnsavedChanges());
    Press(Ui(*mainF).CzesciLB, Qt::Key_S);
    EXPECT_TRUE(platform.boxes.empty()) << "saving says nothing";
    EXPECT_FALSE(mainF->Document().UnsavedChanges());
    const PackedLines saved = ReadStockFile(Path());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(TagValue(saved[0], 'q'), "0") << "the settings as they are";
    EXPECT_EQ(saved[1], Resistor);
    EXPECT_EQ(saved[2], lines[1]) << "the piece added to the selected kind";
    EXPECT_EQ(TagValue(saved[2], 'i'), "11");

    // From a field of the kind editor: nothing is typed into it.
    Ui(*mainF).PokazRodzajeSB->click();
    Ui(*mainF).NazwaRodzajE->setText("Nowy");
    Ui(*mainF).NowyRodzajSB->click();
    Press(Ui(*mainF).OpisRodzajM, Qt::Key_S);
    EXPECT_EQ(ReadStockFile(Path()).size(), 4u);
    EXPECT_TRUE(Ui(*mainF).OpisRodzajM->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(ShortcutTest, CtrlSReportsAFailedSaveAsTheButtonDoes) {
    // The previous file's copy cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(Path() + ".bak/inside"));
    const std::string before = test::ReadBytes(Path());
    Press(Ui(*mainF).CzesciLB, Qt::Key_S);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.contains("Warmelio.wlx.bak"))
        << platform.boxes[0].text.toStdString();
    EXPECT_EQ(test::ReadBytes(Path()), before);
}

struct FindCase {
    const char* what;
    // The view the window is in when Ctrl+F is pressed, by its button.
    QToolButton* test::WindowControls::*view;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) {
    return out << c.what;
}

class CtrlFTest : public ShortcutTest, public ::testing::WithParamInterface<FindCase> {};

// From any view the search field takes the focus with its text selected, so
// that what the user types next replaces it; an editing view gives way to
// the details view, which holds the field, and keeps what was typed in it.
TEST_P(CtrlFTest, PutsTheCursorInTheSearchFieldWithItsTextSelected) {
    Ui(*mainF).SzukajE->setText("kond");
    Ui(*mainF).NazwaRodzajE->setText("typed");
    if (GetParam().view) (Ui(*mainF).*GetParam().view)->click();
    QWidget* focused = GetParam().view ? static_cast<QWidget*>(Ui(*mainF).StanIloscM)
                                       : static_cast<QWidget*>(Ui(*mainF).CzesciLB);
    if (GetParam().view == &test::WindowControls::PokazRodzajeSB) focused = Ui(*mainF).CenaJE;
    if (GetParam().view == &test::WindowControls::EdytujPojStanSB)
        focused = Ui(*mainF).PojStanIloscE;
    Press(focused, Qt::Key_F);
    QLineEdit* search = Ui(*mainF).SzukajE;
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->selectedText(), "kond");
    EXPECT_TRUE(Ui(*mainF).OpisP->isVisible());
    EXPECT_TRUE(Ui(*mainF).RodzajP->isHidden());
    EXPECT_TRUE(Ui(*mainF).EdytujStanyP->isHidden());
    EXPECT_TRUE(Ui(*mainF).EdytujPojStanP->isHidden());
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "typed");
    QTest::keyClicks(search, "rez");
    EXPECT_EQ(search->text(), "rez");
    EXPECT_TRUE(platform.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Views, CtrlFTest,
    ::testing::Values(FindCase{"FromTheList", nullptr},
                      FindCase{"FromTheKindEditor", &test::WindowControls::PokazRodzajeSB},
                      FindCase{"FromTheEditList", &test::WindowControls::EdytujStanySB},
                      FindCase{"FromTheSingleKindChange", &test::WindowControls::EdytujPojStanSB}),
    ::testing::PrintToStringParamName());

} // namespace
