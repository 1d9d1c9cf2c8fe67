#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/stockfile.h"
#include "store/tagged.h"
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

std::string Kind(const char* utf8Name, const char* onHand = "1", const char* used = "0",
                 const char* price = "0") {
    return KindLine(Cp(utf8Name), onHand, used, "", "", price);
}

// The main window opened on a stock file of these kinds, statistics on.
struct Opened {
    explicit Opened(const std::vector<std::string>& kinds) {
        std::vector<std::string> file{"<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|1|t>"
                                      "<p|0|p><x|680|x><y|430|y>"};
        file.insert(file.end(), kinds.begin(), kinds.end());
        test::WriteLines(StockFilePath(dir.path()), file);
        mainF = std::make_unique<TMainF>(lines, dir.path());
    }
    KindListBox& list() { return *Ui(*mainF).CzesciLB; }
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (int i = 0; i < list().Count(); ++i)
            entries.push_back(ToUnicode(list().Item(i)).toStdString());
        return entries;
    }
    QString FirstMemoLine() { return Ui(*mainF).InfoM->toPlainText().section('\n', 0, 0); }
    void Show() {
        mainF->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
    }
    QPoint Row(int index) { return list().visualRect(list().model()->index(index, 0)).center(); }

    QTemporaryDir dir;
    ScriptedPlatform platform;
    Catalogue lines;
    std::unique_ptr<TMainF> mainF;
};

// ---- Filling the list --------------------------------------------------------

TEST(KindList, PolishNamesInAlphabeticalOrderFirstSelectedAndShown) {
    Opened w({Kind("dioda"), Kind("Żarówka"), Kind("Bezpiecznik"), Kind("zasilacz"),
              Kind("Ćwiczenie"), Kind("łącznik"), Kind("Lampa")});
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"Bezpiecznik", "Ćwiczenie", "dioda", "Lampa",
                                                     "łącznik", "zasilacz", "Żarówka"}));
    EXPECT_EQ(w.list().ItemIndex(), 0);
    EXPECT_EQ(w.FirstMemoLine(), "Bezpiecznik");
    EXPECT_TRUE(w.platform.boxes.empty());
}

TEST(KindList, TotalsOfTheWholeStock) {
    Opened w(
        {Kind("R", "10", "3", "0,5"), Kind("C", "120", "30", "0,05"), Kind("D", "0", "2", "0")});
    EXPECT_EQ(w.mainF->Document().Stock().Totals().KindCount, 3);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalAvailable, 130);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalUsed, 35);
    EXPECT_DOUBLE_EQ(w.mainF->Document().Stock().Totals().ValueAvailable, 11);
    EXPECT_DOUBLE_EQ(w.mainF->Document().Stock().Totals().ValueUsed, 3);
    EXPECT_TRUE(Ui(*w.mainF).InfoM->toPlainText().endsWith(
        QString::fromUtf8("Rodzaje elementów: 3\nElementów ogółem: 130\nUżytych ogółem: 35\n"
                          "Cena Wszystkich: 11 PLN\nCena Użytych: 3 PLN")))
        << Ui(*w.mainF).InfoM->toPlainText().toStdString();
}

TEST(KindList, EmptyStockHasNoSelectionAndNoTotals) {
    Opened w({});
    EXPECT_EQ(w.list().Count(), 0);
    EXPECT_EQ(w.list().ItemIndex(), -1);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().KindCount, 0);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalAvailable, 0);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().ValueAvailable, 0);
    EXPECT_TRUE(Ui(*w.mainF).InfoM->toPlainText().isEmpty()) << "no statistics without a selection";
}

TEST(KindList, LineThatDoesNotReadKeepsTheEntriesSoFar) {
    Opened w({Kind("Kondensator", "4", "1", "1"), Kind("Bezpiecznik", "2", "x", "1"),
              Kind("Antena", "7", "0", "1")});
    ASSERT_EQ(w.platform.boxes.size(), 1u);
    EXPECT_EQ(w.platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(w.platform.boxes[0].text,
              QString::fromUtf8("'x' nie jest poprawną liczbą całkowitą (rodzaj „Bezpiecznik”, "
                                "wiersz 3 pliku)."));
    // Sorted, the faulty name included, the kind after it missing.
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"Bezpiecznik", "Kondensator"}));
    EXPECT_EQ(w.list().ItemIndex(), -1);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().KindCount, 3);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalAvailable, 6);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalUsed, 1);
    EXPECT_DOUBLE_EQ(w.mainF->Document().Stock().Totals().ValueAvailable, 4);
    // The caller's ShowKindInfo did not run.
    EXPECT_TRUE(Ui(*w.mainF).InfoM->toPlainText().isEmpty());
    EXPECT_TRUE(Ui(*w.mainF).NazwaRodzajE->text().isEmpty());
    EXPECT_EQ(w.lines.size(), 3u) << "the stock is unchanged";
}

TEST(KindList, RefreshStopsItsCallerAtALineThatDoesNotRead) {
    Opened w({Kind("A"), Kind("B")});
    w.lines.replace(1, Kind("B", "1", "0", "jeden"));
    EXPECT_THROW(w.mainF->RefreshKindList(), ConversionError);
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w.list().ItemIndex(), -1);
}

TEST(KindList, NamesDifferingInCaseBothShowTheFirstLine) {
    Opened w({Kind("Dioda", "1"), Kind("dioda", "2")});
    ASSERT_EQ(w.list().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        w.list().SetItemIndex(i);
        w.mainF->ShowKindInfo();
        EXPECT_TRUE(
            Ui(*w.mainF).InfoM->toPlainText().contains(QString::fromUtf8("Dostępne (szt.): 1")))
            << "entry " << i;
    }
}

TEST(KindList, RefreshAfterASearchShowsEveryKindAgain) {
    Opened w({Kind("C"), Kind("A"), Kind("B")});
    w.list().SetSortedEntries({"B"});
    w.list().SetItemIndex(0);
    w.mainF->RefreshKindList();
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(w.list().ItemIndex(), 0);
}

TEST(KindList, RefreshFollowsAChangedStock) {
    Opened w({Kind("C"), Kind("A")});
    w.lines.append(Kind("B", "5"));
    w.lines.remove(0);
    w.mainF->RefreshKindList();
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w.mainF->Document().Stock().Totals().KindCount, 2);
    EXPECT_EQ(w.mainF->Document().Stock().Totals().TotalAvailable, 6);
}

// ---- Selection by the user and from code -----------------------------------

TEST(KindList, MouseSelectionShowsTheKind) {
    Opened w({Kind("A"), Kind("B"), Kind("C")});
    w.Show();
    QSignalSpy clicks(&w.list(), &KindListBox::Clicked);
    QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, w.Row(2));
    EXPECT_EQ(w.list().ItemIndex(), 2);
    EXPECT_EQ(w.FirstMemoLine(), "C");
    EXPECT_EQ(clicks.count(), 1);
    // Again on the selected entry: a selection by the user all the same.
    QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, w.Row(2));
    EXPECT_EQ(clicks.count(), 2);
    // Ctrl does not take the one selection away.
    QTest::mouseClick(w.list().viewport(), Qt::LeftButton, Qt::ControlModifier, w.Row(2));
    EXPECT_EQ(w.list().ItemIndex(), 2);
    EXPECT_EQ(w.FirstMemoLine(), "C");
}

TEST(KindList, KeyboardSelectionShowsTheKind) {
    Opened w({Kind("A"), Kind("B"), Kind("C")});
    w.Show();
    w.list().setFocus();
    QSignalSpy clicks(&w.list(), &KindListBox::Clicked);
    QTest::keyClick(&w.list(), Qt::Key_Down);
    EXPECT_EQ(w.list().ItemIndex(), 1);
    EXPECT_EQ(w.FirstMemoLine(), "B");
    QTest::keyClick(&w.list(), Qt::Key_End);
    EXPECT_EQ(w.FirstMemoLine(), "C");
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&w.list(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&w.list(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w.list().ItemIndex(), 2);
}

TEST(KindList, SelectionFromCodeRaisesNoClick) {
    Opened w({Kind("A"), Kind("B")});
    w.Show();
    QSignalSpy clicks(&w.list(), &KindListBox::Clicked);
    w.list().SetItemIndex(1);
    w.list().SetItemIndex(-1);
    w.mainF->RefreshKindList();
    w.list().SetEntries({Cp("Z"), Cp("Y")});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(w.FirstMemoLine(), "A") << "the details keep what they showed";
}

TEST(KindList, DoubleClickRaisesDoubleClicked) {
    Opened w({Kind("A"), Kind("B")});
    w.Show();
    QSignalSpy doubleClicks(&w.list(), &KindListBox::DoubleClicked);
    QTest::mouseDClick(w.list().viewport(), Qt::LeftButton, {}, w.Row(1));
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(w.list().ItemIndex(), 1);
    EXPECT_EQ(w.FirstMemoLine(), "B");
}

} // namespace
