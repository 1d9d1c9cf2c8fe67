/*
 * Drives the add and take buttons for a single kind in the real main window and follows a click
 * through to the stock line, the details text and the message boxes. Open loads a small stock and
 * selects the resistor, Press enters a quantity and clicks, and the expected line is built by the
 * same Resistor helper that made the starting one. Boxes are recorded by the platform, so their
 * count and text tell a refusal from a silent change. The refusals run as parameterised cases on
 * the same fixture.
 */
#include "app/ui/MainForm.h"
#include "store/settings.h"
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
#include <memory>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// Only the two counts vary. They are text, so a case can also hold one that does not read, such as
// "12a". The price 0,5 feeds the cost totals checked below.
std::string Resistor(const char* onHand, const char* used) {
    return KindLine("Rezystor 1k", onHand, used, "opornik", "opis ", "0,5");
}
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");

// The main window on two kinds, listed as Kondensator 100nF, Rezystor 1k,
// with the resistor selected; errors shown, statistics on.
class SingleChangeTest : public test::MainWindowTest<> {
protected:
    // Hides the base class's Open, which is why the body and one test name MainWindowTest::Open in
    // full.
    void Open(const char* onHand, const char* used) {
        MainWindowTest::Open(test::TestStock({Resistor(onHand, used), Capacitor})
                                 .ShowErrors(true)
                                 .AskConfirm(true)
                                 .ShowStats(true));
        ASSERT_TRUE(platform.boxes.empty());
        // Positions in the list follow the sorted names, not the file: the resistor is entry 1
        // here but lines[0] in the stock.
        Ui(*mainF).CzesciLB->SetItemIndex(1);
        mainF->ShowKindInfo();
    }
    // setText sends no key events, so a quantity set here gets past the field's key filter, as
    // pasted text would. The cases with "1.5", "-1" and "x" depend on that.
    void Press(QToolButton* button, const QString& quantity) {
        Ui(*mainF).PojStanIloscE->setText(quantity);
        button->click();
    }
};

TEST_F(SingleChangeTest, AddAndTakeRewriteTheLineInPlaceAndShowIt) {
    Open("5", "2");
    const uint64_t versionBefore = lines.version();
    Ui(*mainF).PojStanDodajSB->click(); // the edit starts with "1"
    // A take moves pieces from one count to the other, an add raises only the first: 5/2 plus 1
    // gives 6/2, and taking 2 then gives 4/4.
    EXPECT_EQ(lines[0], Resistor("6", "2"));
    Press(Ui(*mainF).PojStanZabierzSB, "2");
    EXPECT_EQ(lines[0], Resistor("4", "4"));
    EXPECT_NE(lines.version(), versionBefore);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines[1], Capacitor);
    EXPECT_EQ(Ui(*mainF).PojStanIloscE->text(), "2") << "the quantity stays";
    // Only the details are shown anew: list and selection stay.
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 1);
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Rezystor 1k");
    const QString details = Ui(*mainF).InfoM->toPlainText();
    EXPECT_TRUE(details.contains(QString::fromUtf8("Dostępne (szt.): 4\nUżyte (ogólnie): 4\n")))
        << details.toStdString();
    // The totals cover both kinds: 4 resistors and 10 capacitors make 14, and the 4 used are all
    // resistors.
    EXPECT_TRUE(details.contains(QString::fromUtf8("Elementów ogółem: 14\nUżytych ogółem: 4\n")))
        << "the totals of the stock as it is: " << details.toStdString();
}

// Hundreds of pieces typed in and added show in the statistics at once, not
// only after the next reload.
TEST_F(SingleChangeTest, StatisticsShowTheStockAsItIsAfterEachChange) {
    Open("0", "0");
    const QString before = Ui(*mainF).InfoM->toPlainText();
    EXPECT_TRUE(before.contains(QString::fromUtf8("Elementów ogółem: 10\n")))
        << before.toStdString();
    // The field starts with "1", so without clearing it the typed digits would join that one
    // instead of making 300.
    Ui(*mainF).PojStanIloscE->clear();
    QTest::keyClicks(Ui(*mainF).PojStanIloscE, "300");
    Ui(*mainF).PojStanDodajSB->click();
    QString details = Ui(*mainF).InfoM->toPlainText();
    // 300 resistors at 0,5 and 10 capacitors at 0,1 cost 150 + 1 = 151. Matching the end of the
    // text also pins the statistics as the last part of the details.
    EXPECT_TRUE(details.endsWith(
        QString::fromUtf8("Rodzaje elementów: 2\nElementów ogółem: 310\nUżytych ogółem: 0\n"
                          "Cena Wszystkich: 151 PLN\nCena Użytych: 0 PLN")))
        << details.toStdString();
    Press(Ui(*mainF).PojStanZabierzSB, "20");
    details = Ui(*mainF).InfoM->toPlainText();
    // Taking 20 leaves 280 resistors: 280 + 10 = 290 pieces, costing 140 + 1 = 141, while the 20
    // used cost 10. Used pieces are not counted in the first total.
    EXPECT_TRUE(
        details.endsWith(QString::fromUtf8("Elementów ogółem: 290\nUżytych ogółem: 20\nCena "
                                           "Wszystkich: 141 PLN\nCena Użytych: 10 PLN")))
        << details.toStdString();
    EXPECT_TRUE(platform.boxes.empty());
}

// A hand-edited used count that does not read: every place that reads it
// says which kind and which line of the file to mend.
TEST_F(SingleChangeTest, NumberThatDoesNotReadNamesTheKindAndItsLine) {
    MainWindowTest::Open(
        test::TestStock({Capacitor, Resistor("5", "12a")}).ShowErrors(true).ShowStats(true));
    const auto inKind = [](const char* message) {
        return QString::fromUtf8(message) +
               QString::fromUtf8(" (rodzaj „Rezystor 1k”, wiersz 3 pliku).");
    };
    // Boxes are not cleared in this test, so the counts 1, 2 and 3 mean one new box for each step.
    // The assertions also guard the indexing that follows.
    ASSERT_EQ(platform.boxes.size(), 1u) << "at start-up";
    EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(platform.boxes[0].text, inKind("'12a' nie jest poprawną liczbą całkowitą"));
    ASSERT_EQ(Ui(*mainF).CzesciLB->Count(), 2);
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    test::ClickSelected(*mainF);
    ASSERT_EQ(platform.boxes.size(), 2u) << "its details";
    // The details read the count as a floating-point number and the other two places as an
    // integer, hence the different wording for the same text.
    EXPECT_EQ(platform.boxes[1].text, inKind("'12a' nie jest poprawną liczbą zmiennoprzecinkową"));
    Ui(*mainF).PojStanZabierzSB->click();
    ASSERT_EQ(platform.boxes.size(), 3u) << "a take";
    EXPECT_EQ(platform.boxes[2].kind, ScriptedPlatform::Kind::StandardError);
    EXPECT_EQ(platform.boxes[2].text, inKind("'12a' nie jest poprawną liczbą całkowitą"));
    EXPECT_EQ(lines[1], Resistor("5", "12a"));
}

// The search leaves only the resistor, so its list position becomes 0. A change that refilled the
// list would bring the capacitor back and raise the count to 2.
TEST_F(SingleChangeTest, ChangeKeepsANarrowedListAsItIs) {
    Open("5", "2");
    Ui(*mainF).SzukajE->setText("rez");
    Ui(*mainF).SzukajSB->click();
    ASSERT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
    Ui(*mainF).PojStanDodajSB->click();
    EXPECT_EQ(lines[0], Resistor("6", "2"));
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
}

// One refused change: the counts to start from, the button to press, the quantity, and the box
// expected when errors are shown.
struct RefusalCase {
    const char* name;
    const char* onHand;
    const char* used;
    bool take;
    QString quantity;
    QString title;
    QString message;
};

// The test names are printed through this operator, so name has to be unique and made of letters,
// digits and underscores.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.name;
}

class SingleChangeRefusalTest : public SingleChangeTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SingleChangeRefusalTest, ChangesNothingWithOrWithoutTheBox) {
    const RefusalCase& c = GetParam();
    Open(c.onHand, c.used);
    // A copy of the whole stock, so that a change to either kind is noticed, not just one to the
    // resistor.
    const PackedLines before = lines.packed();
    // The second round repeats the refused change on the same window with errors off. This shows
    // that the setting silences the box but does not let the change through.
    for (const bool showErrors : {true, false}) {
        platform.boxes.clear();
        mainF->Document().Options().ShowErrors = showErrors;
        Press(c.take ? Ui(*mainF).PojStanZabierzSB : Ui(*mainF).PojStanDodajSB, c.quantity);
        EXPECT_EQ(lines.packed(), before);
        if (!showErrors) {
            EXPECT_TRUE(platform.boxes.empty());
            continue;
        }
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::Error);
        EXPECT_EQ(platform.boxes[0].title, c.title);
        EXPECT_EQ(platform.boxes[0].text, c.message);
    }
}

const QString Error = QString::fromUtf8("Błąd");
const QString NoNumber = QString::fromUtf8("Podana wartosc nie jest liczbą!");
const QString OutOfRange =
    QString::fromUtf8("Ilość elementu wyszłaby poza zakres od -2147483648 do 2147483647!");

// The range cases cover both counts. Taking 1 from 5 is fine for the pieces on hand, but the used
// count would pass 2147483647. Taking -1 works as an add, so 2147483647 - (-1) overflows the count
// on hand.
INSTANTIATE_TEST_SUITE_P(
    Quantities, SingleChangeRefusalTest,
    ::testing::Values(
        RefusalCase{"TakeOneMoreThanOnHand", "5", "2", true, "6",
                    QString::fromUtf8("Brak elementów"),
                    "Nie ma takiej ilosci elementu: Rezystor 1k"},
        RefusalCase{"EmptyQuantity", "5", "2", false, "", Error, NoNumber},
        RefusalCase{"PastedDecimalPoint", "5", "2", true, "1.5", Error, NoNumber},
        RefusalCase{"AddPastTheTop", "2147483647", "0", false, "1", Error, OutOfRange},
        RefusalCase{"TakeRaisingUsedPastTheTop", "5", "2147483647", true, "1", Error, OutOfRange},
        RefusalCase{"PastedNegativeTakePastTheTop", "2147483647", "0", true, "-1", Error,
                    OutOfRange}),
    ::testing::PrintToStringParamName());

TEST_F(SingleChangeTest, NoSelectionDoesNothing) {
    Open("5", "2");
    Ui(*mainF).CzesciLB->SetItemIndex(-1);
    // "x" is no number and errors are shown, so the absence of a box means that the missing
    // selection ends the click before the quantity is complained about.
    Press(Ui(*mainF).PojStanDodajSB, "x");
    Ui(*mainF).PojStanZabierzSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines[0], Resistor("5", "2"));
}

TEST_F(SingleChangeTest, QuantityFieldTakesDigitsAndBackspaceOnly) {
    Open("5", "2");
    Ui(*mainF).PojStanIloscE->clear();
    // Real key clicks go through the field's filter: of "1a-2 .3+" only 1, 2 and 3 stay.
    QTest::keyClicks(Ui(*mainF).PojStanIloscE, "1a-2 .3+");
    EXPECT_EQ(Ui(*mainF).PojStanIloscE->text(), "123");
    QTest::keyClick(Ui(*mainF).PojStanIloscE, Qt::Key_Backspace);
    EXPECT_EQ(Ui(*mainF).PojStanIloscE->text(), "12");
}

} // namespace
