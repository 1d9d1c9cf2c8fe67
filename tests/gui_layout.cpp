/*
 * Checks where the main window puts its panels and controls, which panels the view buttons show,
 * and how fonts, buttons and icons look. ExpectLayout is shared by most of the size tests: it
 * states the layout as formulas of the client size and the right column, and is applied after
 * opening, resizing or loading extreme values. The view tests press buttons by object name and
 * compare which panels are hidden. The icon tests draw the SVG themselves and compare pixels. A
 * changed distance in the layout has to be changed in these numbers too.
 */
#include "about/ui/OProgramieForm.h"
#include "app/ui/MainForm.h"
#include "layout/layout.h"
#include "store/stockfile.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"
#include "widgets/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// A stock file of the example kind with a new file's settings, but for the
// proportion and the client size given.
test::TestStock StockAt(int proportion, int width, int height) {
    return test::TestStock::NewFile({std::string(DefaultKindLine)})
        .Proportion(proportion)
        .Size(width, height);
}

// A main window opened on such a stock file.
class LayoutTest : public test::MainWindowTest<> {
protected:
    void OpenAt(int proportion, int width, int height) { Open(StockAt(proportion, width, height)); }
};
using Layout = LayoutTest;
using Look = LayoutTest;

QRect R(int x, int y, int w, int h) {
    return {x, y, w, h};
}

// The geometry of every panel and of the children that follow it, for a
// client size with the right column at X, R wide.
void ExpectLayout(TMainF& f, int cw, int ch, int listWidth, int x, int r) {
    // The callers pass columns with x = listWidth + 10 and cw = x + r + 5: a margin of 5 at both
    // sides and a gap of 5 between the columns. Positions of the children count from the corner of
    // their own panel.
    EXPECT_EQ(f.size(), QSize(cw, ch));
    EXPECT_EQ(Ui(f).CzesciLB->geometry(), R(5, 5, listWidth, ch - 10));
    // The panel below starts at ch - 115 for the search or ch - 180 for the stock, and the
    // details, from 5 down, end 5 above it. At a height of 430 that makes 305 or 240.
    const int detailsHeight = Ui(f).EdytujPojStanP->isHidden() ? ch - 125 : ch - 190;
    EXPECT_EQ(Ui(f).OpisP->geometry(), R(x, 5, r, detailsHeight));
    EXPECT_EQ(Ui(f).InfoM->geometry(), R(5, 40, r - 10, detailsHeight - 46));
    EXPECT_EQ(Ui(f).Label6->geometry(), R(15, 12, r - 32, 16));
    EXPECT_EQ(Ui(f).SzukajP->geometry(), R(x, ch - 115, r, 50));
    EXPECT_EQ(Ui(f).SzukajE->geometry(), R(5, 13, r - 51, 24));
    EXPECT_EQ(Ui(f).SzukajSB->geometry(), R(r - 41, 7, 36, 36));
    EXPECT_EQ(Ui(f).GlownyP->geometry(), R(x, ch - 55, r, 50));
    EXPECT_EQ(Ui(f).OProgramieSB->geometry(), R(5, 7, 36, 36));
    EXPECT_EQ(Ui(f).OpcjeSB->geometry(), R(45, 6, 36, 36));
    EXPECT_EQ(Ui(f).PrzeladujListeSB->geometry(), R(r - 241, 7, 36, 36));
    EXPECT_EQ(Ui(f).ZamknijSB->geometry(), R(r - 41, 7, 36, 36));
    // The hidden panels are laid out too, ready to be shown.
    EXPECT_EQ(Ui(f).EdytujStanyP->geometry(), R(x, 5, r, ch - 70));
    EXPECT_EQ(Ui(f).StanIloscM->geometry(), R(5, 40, r - 10, ch - 160));
    EXPECT_EQ(Ui(f).StanZPlikuSB->geometry(), R(125, ch - 111, 36, 36));
    EXPECT_EQ(Ui(f).StanyOK->geometry(), R(r - 41, ch - 111, 36, 36));
    // From 5 down to ch - 65, which is 10 above the bar. Its lower buttons start 41 above its
    // bottom edge, at ch - 70 - 41 = ch - 111.
    EXPECT_EQ(Ui(f).RodzajP->geometry(), R(x, 5, r, ch - 70));
    EXPECT_EQ(Ui(f).NazwaRodzajE->geometry(), R(64, 39, r - 69, 24));
    EXPECT_EQ(Ui(f).SynonimyRodzajE->geometry(), R(88, 69, r - 93, 24));
    EXPECT_EQ(Ui(f).CenaJE->geometry(), R(144, 101, r - 149, 24));
    EXPECT_EQ(Ui(f).LokalizacjaRodzajE->geometry(), R(88, 129, r - 93, 24));
    EXPECT_EQ(Ui(f).MinimumRodzajE->geometry(), R(120, 157, r - 125, 24));
    EXPECT_EQ(Ui(f).KartaRodzajE->geometry(), R(144, 185, r - 177, 24));
    EXPECT_EQ(Ui(f).OtworzKarteSB->geometry(), R(r - 29, 185, 24, 24));
    // The description takes what is left between the fields and the buttons: from 232 to ch - 121,
    // 10 above the buttons.
    EXPECT_EQ(Ui(f).OpisRodzajM->geometry(), R(5, 232, r - 10, ch - 353));
    EXPECT_EQ(Ui(f).NowyRodzajSB->geometry(), R(5, ch - 111, 36, 36));
    EXPECT_EQ(Ui(f).RodzajOK->geometry(), R(r - 41, ch - 111, 36, 36));
    // Ends at ch - 65 like the search panel it takes the place of, but is 65 taller, so the
    // details have to give way by as much.
    EXPECT_EQ(Ui(f).EdytujPojStanP->geometry(), R(x, ch - 180, r, 115));
    EXPECT_EQ(Ui(f).PojStanIloscE->geometry(), R(96, 40, r - 102, 24));
    EXPECT_EQ(Ui(f).PojStanDodajSB->geometry(), R(5, 75, 36, 36));
    EXPECT_EQ(Ui(f).PojStanOK->geometry(), R(r - 41, 75, 36, 36));
}

// The columns expected at a width of 680. The list gets 680 / 2 - 8 = 332 less the given
// percentage of the width: 332 - 47 = 285 at 7, as 47.6 is cut to 47, and 332 - 204 = 128 at 30.
struct ProportionCase {
    const char* name;
    int proportion;
    int listWidth, x, r;
};

class ProportionTest : public LayoutTest, public ::testing::WithParamInterface<ProportionCase> {};

TEST_P(ProportionTest, LaysOutTheMinimumWindow) {
    const ProportionCase& c = GetParam();
    OpenAt(c.proportion, 680, 430);
    ExpectLayout(*mainF, 680, 430, c.listWidth, c.x, c.r);
}

// 500 × 300 is below the minimum in both directions, so the columns are the same as for a stored
// 680 × 430.
TEST_P(ProportionTest, StoredSizeBelowTheMinimumOpensAtTheMinimum) {
    const ProportionCase& c = GetParam();
    OpenAt(c.proportion, 500, 300);
    ExpectLayout(*mainF, 680, 430, c.listWidth, c.x, c.r);
}

// The case's name becomes part of the test's name, so it has to be unique in the suite and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Layout, ProportionTest,
                         ::testing::Values(ProportionCase{"Halves", 0, 332, 342, 333},
                                           ProportionCase{"Seven", 7, 285, 295, 380},
                                           ProportionCase{"Thirty", 30, 128, 138, 537}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, ResizingTheShownWindowLaysItOutAgain) {
    OpenAt(7, 680, 430);
    // Shown first, because Qt holds back the resize event of a hidden widget until it is shown.
    mainF->show();
    mainF->resize(1000, 700);
    // 7 % of 1000 is 70: L = 492 - 70.
    ExpectLayout(*mainF, 1000, 700, 422, 432, 563);
}

// Width and height are held apart: 500 × 600 becomes 680 × 600, while 900 × 200 keeps its width
// and so gets a list of 900 / 2 - 8 = 442.
TEST_F(Layout, ResizeBelowTheMinimumSnapsBackDimensionByDimension) {
    OpenAt(0, 900, 600);
    mainF->show();
    // FormResize holds the minimum by itself, whatever the platform's hint.
    mainF->setMinimumSize(0, 0);
    mainF->resize(500, 600);
    ExpectLayout(*mainF, 680, 600, 332, 342, 333);
    mainF->resize(900, 200);
    ExpectLayout(*mainF, 900, 430, 442, 452, 443);
    mainF->resize(400, 100);
    ExpectLayout(*mainF, 680, 430, 332, 342, 333);
}

// ---- A hand-edited size and proportion -----------------------------------

// Every button of the bar lies inside the window's client area.
void ExpectButtonsInside(TMainF& f) {
    for (QToolButton* button : {Ui(f).OProgramieSB, Ui(f).OpcjeSB, Ui(f).PrzeladujListeSB,
                                Ui(f).ZapiszSB, Ui(f).ZamknijSB}) {
        // The buttons lie in a panel, so their corner is translated to the window's coordinates
        // before it is compared with the window's rectangle.
        const QRect at(button->mapTo(&f, QPoint(0, 0)), button->size());
        EXPECT_TRUE(f.rect().contains(at)) << button->objectName().toStdString();
    }
}

// A size far beyond the screen and a proportion far beyond the settings'
// range open a window inside the screen's available area, laid out as at
// Proportion 30; the settings and the file stay as they were.
TEST_F(Layout, HandEditedSizeAndProportionFitTheScreen) {
    OpenAt(200, 100000, 80000);
    // Taken before the window is fitted and compared at the end: fitting must not write anything
    // back to the file.
    const std::string file = test::ReadBytes(Path());
    mainF->ShowCentred();
    const QRect area = mainF->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(mainF->frameGeometry()))
        << mainF->frameGeometry().width() << " x " << mainF->frameGeometry().height() << " in "
        << area.width() << " x " << area.height();
    EXPECT_GT(mainF->width(), area.width() * 9 / 10) << "fitted, not shrunk to the minimum";
    EXPECT_GT(mainF->height(), area.height() * 8 / 10);
    // The fitted width depends on the screen the test runs on, so the columns are computed from
    // it. The 30 is the proportion laid out in place of the stored 200.
    const Columns c = ComputeColumns(mainF->width(), 30);
    ExpectLayout(*mainF, mainF->width(), mainF->height(), c.listWidth, c.rightLeft, c.rightWidth);
    ExpectButtonsInside(*mainF);
    EXPECT_EQ(mainF->Document().Options().Proportion, 200);
    EXPECT_EQ(mainF->Document().Options().WindowWidth, 100000);
    EXPECT_EQ(mainF->Document().Options().WindowHeight, 80000);
    EXPECT_FALSE(mainF->Document().UnsavedChanges()) << "closing asks nothing";
    EXPECT_EQ(test::ReadBytes(Path()), file);
    EXPECT_TRUE(platform.boxes.empty());
}

// A reload of such a file fits the shown window again and keeps it on the
// screen; a negative proportion is laid out as 0.
TEST_F(Layout, ReloadOfAHandEditedSizeKeepsTheWindowOnTheScreen) {
    OpenAt(0, 680, 430);
    mainF->ShowCentred();
    const QRect area = mainF->screen()->availableGeometry();
    // Close to the bottom right corner, where 680 × 430 still has room. A larger window has to be
    // moved as well to stay on the screen.
    mainF->move(area.right() - 700, area.bottom() - 450);
    // Written to the file while the window is open, for the reload to find. 2147483647 is the
    // largest 32-bit int, so adding even 1 to such a size before it is limited would overflow.
    StockAt(-200, 2147483647, 2147483647).Write(Path());
    platform.AnswerNext(true);
    Ui(*mainF).PrzeladujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 1u) << "the reload's question only";
    EXPECT_TRUE(area.contains(mainF->frameGeometry()))
        << mainF->frameGeometry().x() << ", " << mainF->frameGeometry().y() << ", "
        << mainF->frameGeometry().width() << " x " << mainF->frameGeometry().height();
    EXPECT_GT(mainF->width(), 680);
    EXPECT_EQ(mainF->Document().Options().Proportion, -200);
    const Columns c = ComputeColumns(mainF->width(), 0);
    ExpectLayout(*mainF, mainF->width(), mainF->height(), c.listWidth, c.rightLeft, c.rightWidth);
    ExpectButtonsInside(*mainF);
}

TEST_F(Layout, PanelResizedBelowItsMinimumIsRaised) {
    OpenAt(0, 680, 430);
    mainF->show();
    // Both sides are too small and are raised to 310 × 100. The memo follows the raised size, not
    // the one asked for: 310 - 10 = 300 by 100 - 46 = 54.
    Ui(*mainF).OpisP->resize(200, 60);
    EXPECT_EQ(Ui(*mainF).OpisP->size(), QSize(310, 100));
    EXPECT_EQ(Ui(*mainF).InfoM->geometry(), R(5, 40, 300, 54));
    // Here the width alone is too small. The last button keeps its distance from the right edge:
    // 310 - 41 = 269.
    Ui(*mainF).GlownyP->resize(100, 50);
    EXPECT_EQ(Ui(*mainF).GlownyP->size(), QSize(310, 50));
    EXPECT_EQ(Ui(*mainF).ZamknijSB->x(), 269);
}

TEST_F(Layout, PanelResizedWhileHiddenIsLaidOutWhenShown) {
    OpenAt(0, 680, 430);
    mainF->show();
    ASSERT_TRUE(Ui(*mainF).RodzajP->isHidden());
    // The editor is still hidden during this resize; the click below shows it, and by then its
    // children must fit the new size.
    mainF->resize(900, 600);
    Ui(*mainF).PokazRodzajeSB->click();
    ASSERT_TRUE(Ui(*mainF).RodzajP->isVisible());
    // 133 wider than its design width of 310: the edits and the memo by as
    // much, the close button 41 from the right edge, the buttons 41 above
    // the bottom edge.
    EXPECT_EQ(Ui(*mainF).RodzajP->geometry(), R(452, 5, 443, 530));
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->width(), 241 + 133);
    EXPECT_EQ(Ui(*mainF).SynonimyRodzajE->width(), 217 + 133);
    EXPECT_EQ(Ui(*mainF).CenaJE->width(), 161 + 133);
    EXPECT_EQ(Ui(*mainF).KartaRodzajE->width(), 133 + 133);
    EXPECT_EQ(Ui(*mainF).OtworzKarteSB->geometry(), R(414, 185, 24, 24));
    EXPECT_EQ(Ui(*mainF).OpisRodzajM->geometry(), R(5, 232, 433, 247));
    EXPECT_EQ(Ui(*mainF).RodzajOK->geometry(), R(402, 489, 36, 36));
    EXPECT_EQ(Ui(*mainF).UsunRodzajSB->geometry(), R(45, 489, 36, 36));
}

// ---- View switches -------------------------------------------------------

struct SwitchCase {
    const char* name;
    // Object names of the buttons, pressed in this order; with none, the case checks the view the
    // window starts in.
    std::vector<const char*> pressed;
    // RodzajP, EdytujPojStanP, EdytujStanyP, OpisP, SzukajP
    std::array<bool, 5> shown;
};

class ViewSwitchTest : public LayoutTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ViewSwitchTest, ShowsTheViewAndFitsTheDetailsPanel) {
    const SwitchCase& c = GetParam();
    OpenAt(0, 680, 430);
    // These three are noted before the first press, to show afterwards that switching views moved
    // none of them.
    const QRect list = Ui(*mainF).CzesciLB->geometry();
    const QRect bar = Ui(*mainF).GlownyP->geometry();
    const QRect editor = Ui(*mainF).RodzajP->geometry();
    // click() works on a button in a hidden panel too, which the case CloseInDetailsStaysInDetails
    // relies on. The names must match the object names, or findChild returns null.
    for (const char* button : c.pressed)
        mainF->findChild<QToolButton*>(button)->click();
    const std::array<QWidget*, 5> panels{Ui(*mainF).RodzajP, Ui(*mainF).EdytujPojStanP,
                                         Ui(*mainF).EdytujStanyP, Ui(*mainF).OpisP,
                                         Ui(*mainF).SzukajP};
    // isHidden tells the panel's own state. isVisible would also depend on the window being shown,
    // which this test does not do itself.
    for (size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(!panels[i]->isHidden(), c.shown[i]) << panels[i]->objectName().toStdString();
    EXPECT_FALSE(Ui(*mainF).CzesciLB->isHidden());
    EXPECT_FALSE(Ui(*mainF).GlownyP->isHidden());
    // The details panel makes room for the stock panel only while it is shown.
    EXPECT_EQ(Ui(*mainF).OpisP->geometry(), R(342, 5, 333, c.shown[1] ? 240 : 305));
    EXPECT_EQ(Ui(*mainF).InfoM->height(), c.shown[1] ? 194 : 259);
    // Nothing else moves.
    EXPECT_EQ(Ui(*mainF).CzesciLB->geometry(), list);
    EXPECT_EQ(Ui(*mainF).GlownyP->geometry(), bar);
    EXPECT_EQ(Ui(*mainF).RodzajP->geometry(), editor);
}

// The flags stand in the order of SwitchCase::shown, which is also the order of the panels in the
// test: editor, single stock, edit list, details, search.
constexpr std::array<bool, 5> Details{false, false, false, true, true};
constexpr std::array<bool, 5> EditList{false, false, true, false, false};
// The details stay in view here, with the stock panel in place of the search.
constexpr std::array<bool, 5> SingleStock{false, true, false, true, false};
constexpr std::array<bool, 5> KindEditor{true, false, false, false, false};

// The cases open each view, leave it by the same button or by its own closing button, and go from
// one view straight to another. A second press returns to the details; another view's button does
// not need that step in between.
INSTANTIATE_TEST_SUITE_P(
    Layout, ViewSwitchTest,
    ::testing::Values(
        SwitchCase{"StartsInDetails", {}, Details},
        SwitchCase{"EditListOpens", {"EdytujStanySB"}, EditList},
        SwitchCase{"EditListTwiceReturns", {"EdytujStanySB", "EdytujStanySB"}, Details},
        SwitchCase{"SingleStockOpens", {"EdytujPojStanSB"}, SingleStock},
        SwitchCase{"SingleStockTwiceReturns", {"EdytujPojStanSB", "EdytujPojStanSB"}, Details},
        SwitchCase{"KindEditorOpens", {"PokazRodzajeSB"}, KindEditor},
        SwitchCase{"KindEditorTwiceReturns", {"PokazRodzajeSB", "PokazRodzajeSB"}, Details},
        SwitchCase{"EditorStraightFromEditList", {"EdytujStanySB", "PokazRodzajeSB"}, KindEditor},
        SwitchCase{
            "SingleStockStraightFromEditor", {"PokazRodzajeSB", "EdytujPojStanSB"}, SingleStock},
        SwitchCase{
            "EditListStraightFromSingleStock", {"EdytujPojStanSB", "EdytujStanySB"}, EditList},
        SwitchCase{"EditListClose", {"EdytujStanySB", "StanyOK"}, Details},
        SwitchCase{"EditorClose", {"PokazRodzajeSB", "RodzajOK"}, Details},
        SwitchCase{"SingleStockClose", {"EdytujPojStanSB", "PojStanOK"}, Details},
        SwitchCase{"CloseInDetailsStaysInDetails", {"StanyOK"}, Details}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, FullLayoutInTheSingleStockViewKeepsTheDetailsClearOfIt) {
    // As after the settings dialog: ApplyLayout while the stock panel is open.
    OpenAt(0, 680, 430);
    Ui(*mainF).EdytujPojStanSB->click();
    mainF->Document().Options().Proportion = 30;
    // A full layout has to respect the open stock panel: the details end at 5 + 240 = 245, 5 above
    // the panel at 250. With their usual height of 305 they would reach under it.
    mainF->ApplyLayout();
    EXPECT_EQ(Ui(*mainF).OpisP->geometry(), R(138, 5, 537, 240));
    EXPECT_EQ(Ui(*mainF).EdytujPojStanP->geometry(), R(138, 250, 537, 115));
    EXPECT_EQ(Ui(*mainF).CzesciLB->width(), 128);
}

TEST_F(Layout, ViewSwitchLeavesFieldsAndFocusAlone) {
    OpenAt(0, 680, 430);
    mainF->show();
    Ui(*mainF).NazwaRodzajE->setText("typed");
    Ui(*mainF).StanIloscM->setPlainText("<i|1|i> <n|x|n>");
    Ui(*mainF).CzesciLB->setFocus();
    // Goes through the three other views and ends in the details. Switching may show and hide
    // panels, but typed text, the list's entries and the focus have to outlast it.
    for (const char* button : {"PokazRodzajeSB", "EdytujStanySB", "EdytujPojStanSB", "PojStanOK"})
        mainF->findChild<QToolButton*>(button)->click();
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "typed");
    EXPECT_EQ(Ui(*mainF).StanIloscM->toPlainText(), "<i|1|i> <n|x|n>");
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
    EXPECT_EQ(mainF->focusWidget(), Ui(*mainF).CzesciLB);
}

// ---- Look ----------------------------------------------------------------

TEST_F(Look, BoldWindowRegularListEditsAndMemosAt13Pixels) {
    OpenAt(0, 680, 430);
    // The list's type is spelled out because pointers to different widget classes leave the
    // compiler no common type to deduce.
    for (QWidget* bold : std::initializer_list<QWidget*>{mainF.get(), Ui(*mainF).Label6,
                                                         Ui(*mainF).Label3, Ui(*mainF).Label5}) {
        EXPECT_EQ(bold->font().pixelSize(), 13) << bold->objectName().toStdString();
        EXPECT_TRUE(bold->font().bold()) << bold->objectName().toStdString();
    }
    for (QWidget* regular : std::initializer_list<QWidget*>{
             Ui(*mainF).CzesciLB, Ui(*mainF).InfoM, Ui(*mainF).SzukajE, Ui(*mainF).NazwaRodzajE,
             Ui(*mainF).CenaJE, Ui(*mainF).OpisRodzajM, Ui(*mainF).StanIloscM,
             Ui(*mainF).PojStanIloscE}) {
        EXPECT_EQ(regular->font().pixelSize(), 13) << regular->objectName().toStdString();
        EXPECT_FALSE(regular->font().bold()) << regular->objectName().toStdString();
    }
    EXPECT_EQ(Ui(*mainF).CzesciLB->sizeHintForRow(0), 16);
}

TEST_F(Look, EveryButtonIsAFlatPictureButtonWithItsHint) {
    OpenAt(0, 680, 430);
    // Smaller than the panels' own: undo, redo, the history, and the edit
    // list's matching of names and its new kinds in its title's frame.
    const QList<QToolButton*> steps = {Ui(*mainF).CofnijSB,     Ui(*mainF).PonowSB,
                                       Ui(*mainF).HistoriaSB,   Ui(*mainF).StanDopasujSB,
                                       Ui(*mainF).DoKupieniaSB, Ui(*mainF).EksportCsvSB,
                                       Ui(*mainF).ImportCsvSB,  Ui(*mainF).StanUtworzSB};
    // Finds the tool buttons at any depth below the window, 33 in all. The 8 above and the
    // datasheet's button are checked by themselves and taken out, which leaves 24 for the common
    // size check.
    auto buttons = mainF->findChildren<QToolButton*>();
    for (QToolButton* step : steps) {
        EXPECT_TRUE(step->autoRaise());
        EXPECT_FALSE(step->icon().isNull());
        EXPECT_FALSE(step->toolTip().isEmpty());
        buttons.removeOne(step);
    }
    // The datasheet's button stands beside its field, as tall as the field.
    QToolButton* datasheet = Ui(*mainF).OtworzKarteSB;
    EXPECT_TRUE(datasheet->autoRaise());
    EXPECT_EQ(datasheet->size(), QSize(24, 24));
    EXPECT_FALSE(datasheet->icon().pixmap(16, 16).isNull());
    EXPECT_FALSE(datasheet->toolTip().isEmpty());
    buttons.removeOne(datasheet);
    // The exact count makes a newly added button fail here until it is put into one of the groups
    // or the number is raised.
    EXPECT_EQ(buttons.size(), 24);
    for (QToolButton* b : buttons) {
        const std::string name = b->objectName().toStdString();
        EXPECT_TRUE(b->autoRaise()) << name;
        EXPECT_EQ(b->size(), QSize(36, 36)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        // An icon can be non-null and still have no picture to give, so a pixmap is asked for as
        // well.
        EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(Ui(*mainF).ZamknijSB->toolTip(), "Zamyka program");
    EXPECT_EQ(Ui(*mainF).PrzeladujListeSB->toolTip(), "Wczytuje ponownie bazę elementów z pliku.");
}

TEST_F(Look, DialogPicturesLogoAndWindowIconsAreCompiledIn) {
    for (const char* name : {"StronaSB", "KontaktSB", "WersjaNowaSB", "OpcjeOK", "MainIcon",
                             "OpcjeIcon", "OProgramieIcon"})
        EXPECT_FALSE(ButtonPicture(name).pixmap(32, 32).isNull()) << name;
    const QPixmap logo = ButtonPicture("Logo").pixmap(128, 128);
    EXPECT_EQ(logo.size(), QSize(128, 128));
    // An unknown name gives an empty icon and no error, so a missing picture shows up only when a
    // check like those above asks for it.
    EXPECT_TRUE(ButtonPicture("NoSuchPicture").isNull());
    OpenAt(0, 680, 430);
    EXPECT_FALSE(mainF->windowIcon().isNull());
}

// The drawing in the sources, rendered here; the same picture as the icons
// that packaging installs for the menu entry.
QImage OwnIcon(int size) {
    QSvgRenderer drawing(QString(WARMELIO_SOURCE_DIR) + "/resources/warmelio.svg");
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared first; what the drawing leaves open
    // then stays transparent and compares equally.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    return image;
}

// Largest difference of one colour channel between two pictures of one size.
int Difference(const QImage& a, const QImage& b) {
    // Both are brought to the same format without premultiplied alpha, so that the channel values
    // mean the same in each.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // 255 is the most a channel can differ by, so pictures of unequal size count as wholly
    // different and no pixel is read outside the smaller one.
    if (x.size() != y.size()) return 255;
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // Keeps the worst channel of the worst pixel, alpha included, so one wrong spot is not
            // averaged away: channels 200 and 190 in a single pixel give 10.
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

TEST_F(Look, WindowIconAndAboutLogoAreTheProgramsOwnDrawing) {
    // The generic package picture the window showed before.
    const QImage generic("/usr/share/icons/Adwaita/48x48/mimetypes/package-x-generic.png");
    // An image that failed to load has no size and would differ by 255, so the check against it
    // below would pass without comparing anything.
    ASSERT_FALSE(generic.isNull());
    OpenAt(0, 680, 430);
    TOProgramieF about(mainF->windowTitle(), mainF->Document().ProgramVersion(), mainF.get());
    // Sizes from small to large, as an icon can hold a separate picture for each. A difference of
    // up to 2 of 255 in a channel is let through.
    for (const int size : {16, 48, 256}) {
        const QImage icon = mainF->windowIcon().pixmap(size, size).toImage();
        EXPECT_LE(Difference(icon, OwnIcon(size)), 2) << size;
    }
    // Rendered at 48, the size of the generic picture, because unequal sizes alone would give 255
    // and satisfy this check.
    EXPECT_GT(Difference(mainF->windowIcon().pixmap(48, 48).toImage(), generic), 64);
    const QLabel* logo = about.findChild<QLabel*>("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_LE(Difference(logo->pixmap().toImage(), OwnIcon(128)), 2);
}

} // namespace
