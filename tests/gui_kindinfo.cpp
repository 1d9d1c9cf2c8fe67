#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/stockfile.h"
#include "store/tagged.h"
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

QString Memo(std::initializer_list<const char*> lines) {
    QStringList text;
    for (const char* line : lines)
        text.push_back(QString::fromUtf8(line));
    return text.join('\n');
}

// The main window on a stock file of these kinds; t is the statistics flag.
class Details {
public:
    Details(const std::vector<std::string>& kinds, bool stats) {
        std::vector<std::string> file{std::string("<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q>") +
                                      "<s|1|s><t|" + (stats ? "1" : "0") + "|t><p|0|p>" +
                                      "<x|680|x><y|430|y>"};
        file.insert(file.end(), kinds.begin(), kinds.end());
        test::WriteLines(StockFilePath(dir.path()), file);
        mainF = std::make_unique<TMainF>(lines, dir.path());
    }
    TMainF* operator->() { return mainF.get(); }
    TMainF& operator*() { return *mainF; }
    // Selects the entry as the user does, with the mouse.
    void Click(int entry) {
        if (!mainF->isVisible()) {
            mainF->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
        }
        KindListBox& list = *Ui(*mainF).CzesciLB;
        const QPoint at = list.visualRect(list.model()->index(entry, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }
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
        EXPECT_EQ(Ui(*mainF).OpisRodzajM->toPlainText(), QString::fromUtf8(description) + '\n');
    }

    QTemporaryDir dir;
    ScriptedPlatform platform;
    Catalogue lines;
    std::unique_ptr<TMainF> mainF;
};

TEST(KindInfo, ExampleKindAndTheEditorCopy) {
    Details d({Resistor}, false);
    EXPECT_EQ(Ui(*d).InfoM->toPlainText(),
              Memo({"Rezystor 1k", "", "Dostępne (szt.): 120", "Użyte (ogólnie): 30", "",
                    "Synonimy: R1k", "", "Cena jednostkowa: 0,05 PLN", "Cena za wszystkie: 6 PLN",
                    "Cena za użyte: 1,5 PLN"}));
    // The description's one line, empty here, and the price as stored.
    d.ExpectEditorHolds("Rezystor 1k", "R1k", "0,05", "");
    EXPECT_TRUE(d.platform.boxes.empty());
}

TEST(KindInfo, StatisticsOfTheStockAsItIsUnderTheKind) {
    Details d({Resistor, Diode}, true);
    d.Click(d.Entry("Dioda"));
    EXPECT_EQ(Ui(*d).InfoM->toPlainText(),
              Memo({"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 1", "",
                    "Cena jednostkowa: 0,2 PLN", "Cena za wszystkie: 1 PLN",
                    "Cena za użyte: 0,2 PLN", "", "Opis:", "Prostownicza, 1 A", "",
                    "Satystyka Ogólna:", "Rodzaje elementów: 2", "Elementów ogółem: 125",
                    "Użytych ogółem: 31", "Cena Wszystkich: 7 PLN", "Cena Użytych: 1,7 PLN"}));
    d.ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
    // A stock change without a refresh: the kind's new numbers, and totals
    // that count them.
    d.lines.replace(1, KindLine("Dioda", "0", "6", "", "", "0,2"));
    d->ShowKindInfo();
    const QString memo = Ui(*d).InfoM->toPlainText();
    EXPECT_TRUE(memo.contains(QString::fromUtf8("Dostępne (szt.): 0\nUżyte (ogólnie): 6")));
    EXPECT_TRUE(memo.endsWith(
        QString::fromUtf8("Rodzaje elementów: 2\nElementów ogółem: 120\nUżytych ogółem: 36\n"
                          "Cena Wszystkich: 6 PLN\nCena Użytych: 2,7 PLN")))
        << memo.toStdString();
}

TEST(KindInfo, ShowStatsTakesEffectAtTheNextCall) {
    Details d({Resistor}, false);
    const QString without = Ui(*d).InfoM->toPlainText();
    d->Document().Options().ShowStats = true;
    EXPECT_EQ(Ui(*d).InfoM->toPlainText(), without);
    d->ShowKindInfo();
    EXPECT_TRUE(Ui(*d).InfoM->toPlainText().startsWith(without + "\n\nSatystyka"));
}

TEST(KindInfo, PriceThatDoesNotReadKeepsTheLinesSoFarAndTheEditor) {
    Details d({Resistor, Diode}, false);
    d.Click(d.Entry("Dioda"));
    // As only a hand-edited line can be.
    d.lines.replace(0, KindLine("Rezystor 1k", "120", "30", "R1k", "", "0.05"));
    d.Click(d.Entry("Rezystor 1k"));
    ASSERT_EQ(d.platform.boxes.size(), 1u);
    EXPECT_EQ(d.platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(d.platform.boxes[0].text,
              QString::fromUtf8("'0.05' nie jest poprawną liczbą zmiennoprzecinkową (rodzaj "
                                "„Rezystor 1k”, wiersz 2 pliku)."));
    EXPECT_EQ(Ui(*d).InfoM->toPlainText(), Memo({"Rezystor 1k", "", "Dostępne (szt.): 120",
                                                 "Użyte (ogólnie): 30", "", "Synonimy: R1k"}));
    d.ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
}

TEST(KindInfo, EntryWithNoLineLeavesTheMemoEmptyAndTheEditorAlone) {
    // A hand-edited name with a blank in front: the list shows it as stored,
    // the lookup trims the entry and finds no line.
    Details d({Diode, KindLine(" Zasilacz", "1", "0", "", "", "0")}, false);
    d.Click(d.Entry("Dioda"));
    d.Click(d.Entry(" Zasilacz"));
    EXPECT_TRUE(Ui(*d).InfoM->toPlainText().isEmpty());
    d.ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
    EXPECT_TRUE(d.platform.boxes.empty());
}

TEST(KindInfo, SelectingAKindReplacesWhatWasTypedInTheEditor) {
    Details d({Resistor, Diode}, false);
    Ui(*d).PokazRodzajeSB->click();
    Ui(*d).NazwaRodzajE->setText("typed");
    Ui(*d).CenaJE->setText("9");
    Ui(*d).OpisRodzajM->setPlainText("lines\ntyped");
    d.Click(d.Entry("Dioda"));
    d.ExpectEditorHolds("Dioda", "", "0,2", "Prostownicza, 1 A");
}

TEST(KindInfo, NoSelectionEmptiesTheMemoOnly) {
    Details d({Resistor}, true);
    Ui(*d).CzesciLB->SetItemIndex(-1);
    d->ShowKindInfo();
    EXPECT_TRUE(Ui(*d).InfoM->toPlainText().isEmpty()) << "no statistics either";
    d.ExpectEditorHolds("Rezystor 1k", "R1k", "0,05", "");
}

TEST(KindInfo, ClickInTheMemoGivesTheFocusToTheList) {
    Details d({Resistor}, false);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.mainF.get()));
    d->activateWindow();
    Ui(*d).SzukajE->setFocus();
    ASSERT_EQ(d->focusWidget(), Ui(*d).SzukajE);
    const QString memo = Ui(*d).InfoM->toPlainText();
    QTest::mouseClick(Ui(*d).InfoM->viewport(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(d->focusWidget(), Ui(*d).CzesciLB);
    EXPECT_EQ(Ui(*d).InfoM->toPlainText(), memo);
    EXPECT_EQ(Ui(*d).CzesciLB->ItemIndex(), 0);
}

} // namespace
