/*
 * Checks how the list of kinds is filled from the stock, how the totals come out of it, and what a
 * selection does. RefreshKindList rebuilds the list in alphabetical order, selects the first entry
 * and recounts; at a line that does not read it stops with an error and leaves no selection. A
 * click or a key in the list raises Clicked and the memo follows, while a selection made from code
 * raises nothing. The stock lines keep the file's order, so their indexes may differ from those of
 * the entries.
 */
#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// The defaults make a kind of one unused piece at price 0, so a test spells out just the numbers
// it is about.
std::string Kind(const char* utf8Name, const char* onHand = "1", const char* used = "0",
                 const char* price = "0") {
    return KindLine(Cp(utf8Name), onHand, used, "", "", price);
}

// The main window opened on a stock file of these kinds.
class KindList : public test::MainWindowTest<> {
protected:
    // A new file's settings, with the statistics on.
    void OpenOn(const std::vector<std::string>& kinds) {
        Open(test::TestStock::NewFile(kinds).ShowStats(true));
    }
    KindListBox& list() { return *Ui(*mainF).CzesciLB; }
    // The entries as the user reads them.
    std::vector<std::string> Names() {
        std::vector<std::string> entries;
        for (int i = 0; i < list().Count(); ++i)
            entries.push_back(ToUnicode(list().Item(i)).toStdString());
        return entries;
    }
    // The memo starts with the kind's name, so this tells which kind the details show; an empty
    // memo gives an empty string.
    QString FirstMemoLine() { return Ui(*mainF).InfoM->toPlainText().section('\n', 0, 0); }
    void Show() {
        mainF->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
    }
    // The centre of the row in viewport coordinates, which is why the mouse events below go to
    // viewport() and not to the list itself.
    QPoint Row(int index) { return list().visualRect(list().model()->index(index, 0)).center(); }
};

// ---- Filling the list --------------------------------------------------------

TEST_F(KindList, PolishNamesInAlphabeticalOrderFirstSelectedAndShown) {
    // The order ignores case and puts a Polish letter after its base letter: łącznik follows
    // Lampa, Żarówka follows zasilacz. Sorted by character codes, the plain capitals would come
    // first and the Polish letters last.
    OpenOn({Kind("dioda"), Kind("Żarówka"), Kind("Bezpiecznik"), Kind("zasilacz"),
            Kind("Ćwiczenie"), Kind("łącznik"), Kind("Lampa")});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bezpiecznik", "Ćwiczenie", "dioda", "Lampa",
                                                 "łącznik", "zasilacz", "Żarówka"}));
    EXPECT_EQ(list().ItemIndex(), 0);
    EXPECT_EQ(FirstMemoLine(), "Bezpiecznik");
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(KindList, TotalsOfTheWholeStock) {
    // 10 × 0,5 + 120 × 0,05 = 11 for the stock and 3 × 0,5 + 30 × 0,05 = 3 for the used pieces. D
    // has price 0, so it adds to the counts and not to the values.
    OpenOn({Kind("R", "10", "3", "0,5"), Kind("C", "120", "30", "0,05"), Kind("D", "0", "2", "0")});
    EXPECT_EQ(mainF->Document().Stock().Totals().KindCount, 3);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalAvailable, 130);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalUsed, 35);
    EXPECT_DOUBLE_EQ(mainF->Document().Stock().Totals().ValueAvailable, 11);
    EXPECT_DOUBLE_EQ(mainF->Document().Stock().Totals().ValueUsed, 3);
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().endsWith(
        QString::fromUtf8("Rodzaje elementów: 3\nElementów ogółem: 130\nUżytych ogółem: 35\n"
                          "Cena Wszystkich: 11 PLN\nCena Użytych: 3 PLN")))
        << Ui(*mainF).InfoM->toPlainText().toStdString();
}

TEST_F(KindList, EmptyStockHasNoSelectionAndNoTotals) {
    OpenOn({});
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(list().ItemIndex(), -1);
    EXPECT_EQ(mainF->Document().Stock().Totals().KindCount, 0);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalAvailable, 0);
    EXPECT_EQ(mainF->Document().Stock().Totals().ValueAvailable, 0);
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty()) << "no statistics without a selection";
}

TEST_F(KindList, LineThatDoesNotReadKeepsTheEntriesSoFar) {
    // The lines are read in the file's order: Kondensator counts in full, the 2 pieces of
    // Bezpiecznik are added before its used count fails, and Antena is not reached. Hence 4 + 2 =
    // 6 available, 1 used and a value of 4 × 1 = 4, while the number of kinds is that of all three
    // lines.
    OpenOn({Kind("Kondensator", "4", "1", "1"), Kind("Bezpiecznik", "2", "x", "1"),
            Kind("Antena", "7", "0", "1")});
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("'x' nie jest poprawną liczbą całkowitą (rodzaj „Bezpiecznik”, "
                                "wiersz 3 pliku)."));
    // Sorted, the faulty name included, the kind after it missing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bezpiecznik", "Kondensator"}));
    EXPECT_EQ(list().ItemIndex(), -1);
    EXPECT_EQ(mainF->Document().Stock().Totals().KindCount, 3);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalAvailable, 6);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalUsed, 1);
    EXPECT_DOUBLE_EQ(mainF->Document().Stock().Totals().ValueAvailable, 4);
    // The caller's ShowKindInfo did not run.
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty());
    EXPECT_TRUE(Ui(*mainF).NazwaRodzajE->text().isEmpty());
    EXPECT_EQ(lines.size(), 3u) << "the stock is unchanged";
}

TEST_F(KindList, RefreshStopsItsCallerAtALineThatDoesNotRead) {
    OpenOn({Kind("A"), Kind("B")});
    lines.replace(1, Kind("B", "1", "0", "jeden"));
    // The error leaves RefreshKindList, so nothing after the call would run in a caller. Both
    // names are listed all the same, since it is B's price that does not read and not its name.
    EXPECT_THROW(mainF->RefreshKindList(), ConversionError);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list().ItemIndex(), -1);
}

// The lookup from entry to line ignores case and takes the first match, so both entries show the
// line with 1 piece.
TEST_F(KindList, NamesDifferingInCaseBothShowTheFirstLine) {
    OpenOn({Kind("Dioda", "1"), Kind("dioda", "2")});
    ASSERT_EQ(list().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        list().SetItemIndex(i);
        mainF->ShowKindInfo();
        EXPECT_TRUE(
            Ui(*mainF).InfoM->toPlainText().contains(QString::fromUtf8("Dostępne (szt.): 1")))
            << "entry " << i;
    }
}

TEST_F(KindList, RefreshAfterASearchShowsEveryKindAgain) {
    OpenOn({Kind("C"), Kind("A"), Kind("B")});
    // Stands in for the result of a search: fewer entries than the stock has kinds.
    list().SetSortedEntries({"B"});
    list().SetItemIndex(0);
    mainF->RefreshKindList();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list().ItemIndex(), 0);
}

TEST_F(KindList, RefreshFollowsAChangedStock) {
    OpenOn({Kind("C"), Kind("A")});
    lines.append(Kind("B", "5"));
    lines.remove(0);
    // The two changes above touch the stock lines alone; the list and the totals follow with this
    // call, to 1 + 5 = 6 pieces.
    mainF->RefreshKindList();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(mainF->Document().Stock().Totals().KindCount, 2);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalAvailable, 6);
}

// ---- Selection by the user and from code -----------------------------------

TEST_F(KindList, MouseSelectionShowsTheKind) {
    OpenOn({Kind("A"), Kind("B"), Kind("C")});
    Show();
    QSignalSpy clicks(&list(), &KindListBox::Clicked);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, Row(2));
    EXPECT_EQ(list().ItemIndex(), 2);
    EXPECT_EQ(FirstMemoLine(), "C");
    EXPECT_EQ(clicks.count(), 1);
    // Again on the selected entry: a selection by the user all the same.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, Row(2));
    EXPECT_EQ(clicks.count(), 2);
    // Ctrl does not take the one selection away.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::ControlModifier, Row(2));
    EXPECT_EQ(list().ItemIndex(), 2);
    EXPECT_EQ(FirstMemoLine(), "C");
}

TEST_F(KindList, KeyboardSelectionShowsTheKind) {
    OpenOn({Kind("A"), Kind("B"), Kind("C")});
    Show();
    list().setFocus();
    QSignalSpy clicks(&list(), &KindListBox::Clicked);
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(list().ItemIndex(), 1);
    EXPECT_EQ(FirstMemoLine(), "B");
    QTest::keyClick(&list(), Qt::Key_End);
    EXPECT_EQ(FirstMemoLine(), "C");
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&list(), Qt::Key_Down, Qt::ControlModifier);
    // In a plain Qt view with single selection, Ctrl and Space would clear the selected entry;
    // here it has to stay.
    QTest::keyClick(&list(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list().ItemIndex(), 2);
}

TEST_F(KindList, SelectionFromCodeRaisesNoClick) {
    OpenOn({Kind("A"), Kind("B")});
    Show();
    QSignalSpy clicks(&list(), &KindListBox::Clicked);
    list().SetItemIndex(1);
    list().SetItemIndex(-1);
    mainF->RefreshKindList();
    list().SetEntries({Cp("Z"), Cp("Y")});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(FirstMemoLine(), "A") << "the details keep what they showed";
}

// A double click selects as well: afterwards the entry and the details are those of the row under
// the mouse.
TEST_F(KindList, DoubleClickRaisesDoubleClicked) {
    OpenOn({Kind("A"), Kind("B")});
    Show();
    QSignalSpy doubleClicks(&list(), &KindListBox::DoubleClicked);
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, Row(1));
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(list().ItemIndex(), 1);
    EXPECT_EQ(FirstMemoLine(), "B");
}

} // namespace
