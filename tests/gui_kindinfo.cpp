/*
 * Checks the details memo of the selected kind and the copy of that kind in the editor's fields.
 * The tests open a window on a small stock, select an entry by mouse or by index and compare the
 * memo's text. Where a test changes a stock line or an option directly, it calls ShowKindInfo or
 * clicks again, since the memo is built at that moment and does not follow by itself. The failing
 * cases select a good kind first, so that editor fields left alone can be told from emptied ones.
 */
#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// The example kind of the details view.
const std::string Resistor = KindLine("Rezystor 1k", "120", "30", "R1k", "", "0,05");
const std::string Diode = KindLine("Dioda", "5", "1", "", Cp("Prostownicza, 1 A"), "0,2");

// An empty string stands for a blank line, and no line end follows the last one, so the result can
// be compared with the whole memo.
QString Memo(std::initializer_list<const char*> lines) {
    QStringList text;
    for (const char* line : lines)
        text.push_back(QString::fromUtf8(line));
    return text.join('\n');
}

// The main window on a stock file of these kinds.
class KindInfo : public test::MainWindowTest<> {
protected:
    // A new file's settings, with the statistics on or off.
    void OpenOn(const std::vector<std::string>& kinds, bool stats) {
        Open(test::TestStock::NewFile(kinds).ShowStats(stats));
    }
    // Selects the entry as the user does, with the mouse.
    void Click(int entry) {
        // The mouse needs a window laid out on the screen, so the first click shows it. The row's
        // rectangle is in viewport coordinates, hence the press goes to the viewport.
        if (!mainF->isVisible()) {
            mainF->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
        }
        KindListBox& list = *Ui(*mainF).CzesciLB;
        const QPoint at = list.visualRect(list.model()->index(entry, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    // Looks the entry up by name because the list is sorted while the stock keeps the file's
    // order: Dioda is often the second line here but the first entry.
    int Entry(const char* utf8Name) {
        for (int i = 0; i < Ui(*mainF).CzesciLB->Count(); ++i)
            if (Ui(*mainF).CzesciLB->Item(i) == Cp(utf8Name)) return i;
        ADD_FAILURE() << "no entry " << utf8Name;
        return -1;
    }
    void ExpectEditorHolds(const char* name, const char* synonyms, const char* price,
                           const char* description) {
        EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), QString::fromUtf8(name));
        EXPECT_EQ(Ui(*mainF).SynonimyRodzajE->text(), QString::fromUtf8(synonyms));
        EXPECT_EQ(Ui(*mainF).CenaJE->text(), QString::fromUtf8(price));
        // The memo's text closes with a line end of its own, so an empty description reads back as
        // one line end.
        EXPECT_EQ(Ui(*mainF).OpisRodzajM->toPlainText(), QString::fromUtf8(description) + '\n');
    }
};

// Opening alone selects the first entry and fills both views. 120 × 0,05 = 6 and 30 × 0,05 = 1,5;
// the empty description gets no section in the memo.
TEST_F(KindInfo, ExampleKindAndTheEditorCopy) {
    OpenOn({Resistor}, false);
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(),
              Memo({"Rezystor 1k", "", "Dostępne (szt.): 120", "Użyte (ogólnie): 30", "",
                    "Synonimy: R1k", "", "Cena jednostkowa: 0,05 PLN", "Cena za wszystkie: 6 PLN",
                    "Cena za użyte: 1,5 PLN"}));
    // The description's one line, empty here, and the price as stored.
    ExpectEditorHolds("Rezystor 1k", "R1k", "0,05", "");
    EXPECT_TRUE(platform.boxes.empty());
}

// The totals run over both kinds: 120 + 5 = 125 pieces, 6 + 1 = 7 PLN in stock and 1,5 + 0,2 = 1,7
// PLN used.
TEST_F(KindInfo, StatisticsOfTheStockAsItIsUnderTheKind) {
    OpenOn({Resistor, Diode}, true);
    Click(Entry("Dioda"));
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(),
              Memo({"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 1", "",
                    "Cena jednostkowa: 0,2 PLN", "Cena za wszystkie: 1 PLN",
                    "Cena za użyte: 0,2 PLN", "", "Opis:", "Prostownicza, 1 A", "",
                    "Satystyka Ogólna:", "Rodzaje elementów: 2", "Elementów ogółem: 125",
                    "Użytych ogółem: 31", "Cena Wszystkich: 7 PLN", "Cena Użytych: 1,7 PLN"}));
    ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
    // A stock change without a refresh: the kind's new numbers, and totals
    // that count them.
    lines.replace(1, KindLine("Dioda", "0", "6", "", "", "0,2"));
    // Dioda now has 0 pieces and 6 used, so the totals become 30 + 6 = 36 used and 1,5 + 6 × 0,2 =
    // 2,7 PLN.
    mainF->ShowKindInfo();
    const QString memo = Ui(*mainF).InfoM->toPlainText();
    EXPECT_TRUE(memo.contains(QString::fromUtf8("Dostępne (szt.): 0\nUżyte (ogólnie): 6")));
    EXPECT_TRUE(memo.endsWith(
        QString::fromUtf8("Rodzaje elementów: 2\nElementów ogółem: 120\nUżytych ogółem: 36\n"
                          "Cena Wszystkich: 6 PLN\nCena Użytych: 2,7 PLN")))
        << memo.toStdString();
}

TEST_F(KindInfo, ShowStatsTakesEffectAtTheNextCall) {
    OpenOn({Resistor}, false);
    const QString without = Ui(*mainF).InfoM->toPlainText();
    mainF->Document().Options().ShowStats = true;
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(), without);
    mainF->ShowKindInfo();
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().startsWith(without + "\n\nSatystyka"));
}

// The memo keeps the lines written before the price, which has a point where a comma is expected.
// The error comes before the editor is filled, so its fields still hold Dioda.
TEST_F(KindInfo, PriceThatDoesNotReadKeepsTheLinesSoFarAndTheEditor) {
    OpenOn({Resistor, Diode}, false);
    Click(Entry("Dioda"));
    // As only a hand-edited line can be.
    lines.replace(0, KindLine("Rezystor 1k", "120", "30", "R1k", "", "0.05"));
    Click(Entry("Rezystor 1k"));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("'0.05' nie jest poprawną liczbą zmiennoprzecinkową (rodzaj "
                                "„Rezystor 1k”, wiersz 2 pliku)."));
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(), Memo({"Rezystor 1k", "", "Dostępne (szt.): 120",
                                                     "Użyte (ogólnie): 30", "", "Synonimy: R1k"}));
    ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
}

TEST_F(KindInfo, EntryWithNoLineLeavesTheMemoEmptyAndTheEditorAlone) {
    // A hand-edited name with a blank in front: the list shows it as stored,
    // the lookup trims the entry and finds no line.
    OpenOn({Diode, KindLine(" Zasilacz", "1", "0", "", "", "0")}, false);
    Click(Entry("Dioda"));
    Click(Entry(" Zasilacz"));
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty());
    ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(KindInfo, SelectingAKindReplacesWhatWasTypedInTheEditor) {
    OpenOn({Resistor, Diode}, false);
    Ui(*mainF).PokazRodzajeSB->click();
    Ui(*mainF).NazwaRodzajE->setText("typed");
    Ui(*mainF).CenaJE->setText("9");
    Ui(*mainF).OpisRodzajM->setPlainText("lines\ntyped");
    Click(Entry("Dioda"));
    ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
}

TEST_F(KindInfo, NoSelectionEmptiesTheMemoOnly) {
    OpenOn({Resistor}, true);
    // A selection made from code raises no click, so ShowKindInfo has to be called by hand.
    Ui(*mainF).CzesciLB->SetItemIndex(-1);
    mainF->ShowKindInfo();
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty()) << "no statistics either";
    ExpectEditorHolds("Rezystor 1k", "R1k", "0,05", "");
}

TEST_F(KindInfo, ClickInTheMemoGivesTheFocusToTheList) {
    OpenOn({Resistor}, false);
    mainF->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
    mainF->activateWindow();
    Ui(*mainF).SzukajE->setFocus();
    // The focus must start elsewhere, or the check after the click would prove nothing.
    ASSERT_EQ(mainF->focusWidget(), Ui(*mainF).SzukajE);
    const QString memo = Ui(*mainF).InfoM->toPlainText();
    QTest::mouseClick(Ui(*mainF).InfoM->viewport(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(mainF->focusWidget(), Ui(*mainF).CzesciLB);
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(), memo);
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
}

} // namespace
