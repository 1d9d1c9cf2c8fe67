/*
 * Loads shop orders from CSV files through the main window's edit list and follows them until
 * their pieces are in stock. Everything the program would ask is scripted: a test queues the file,
 * the typed text or the answer on platform before the click that needs it, then reads
 * platform.boxes, which grows in the order shown until the test clears it. Loading fills only the
 * memo; the stock in lines changes when the memo is added or missing kinds are created. The tests
 * therefore compare Memo() and Kinds() separately after each step.
 */
#include "app/ui/MainForm.h"
#include "settings/ui/OpcjeForm.h"
#include "stock/editlist_text.h"
#include "stock/ui/NewKindsDialog.h"
#include "store/journal.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ModalDialog.h"
#include "support/Printers.h"
#include "support/ScriptedPlatform.h"
#include "support/ShopOrders.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::U;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

// The three kinds differ in what an order can match. The timer carries the codes of both shops, so
// either order finds it by shop code; the resistor has only a manufacturer's number; the diode has
// no shop code. Changing these texts changes the match counts expected below.
const std::string Timer = KindLine("Timer 555", "3", "0", "LCSC:C7593 TME:NE555P", "", "1,5");
const std::string Resistor = KindLine("Rezystor 10k", "100", "1", "0603WAF1002T5E", "", "0,01");
const std::string Diode = KindLine("1N4148", "10", "0", "dioda", "", "0,1");

// The main window with the edit-list panel shown.
class OrderLoadTest : public test::MainWindowTest<> {
protected:
    // Shows the panel directly instead of pressing the button that leads to it, so tests of
    // loading do not depend on that button.
    void OpenOn(const test::TestStock& stock) {
        Open(stock);
        ui().EdytujStanyP->show();
    }
    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir.path() + "/" + name;
        test::WriteBytes(path, bytes);
        return path;
    }
    // The file has to be queued before the click, because the program asks for it while the click
    // is being handled. A test that expects a rate or a yes/no question must queue that answer
    // before calling Load as well.
    void Load(const QString& path) {
        platform.ChooseFile(path);
        ui().StanZPlikuSB->click();
    }
    QStringList Memo() const { return SplitMemoText(ui().StanIloscM->toPlainText()); }
    // Returns copies, so a result taken at one step still holds the old text after the stock
    // changes.
    std::vector<std::string> Kinds() const {
        return std::vector<std::string>(lines.packed().begin(), lines.packed().end());
    }
};

// PriceUpdate::Last makes the added pieces bring the order's price with them: the timer goes from
// 3 to 3 + 40 = 43 pieces and from 1,5 to 0,84, the resistor from 100 to 200 pieces and from 0,01
// to 0,0032.
TEST_F(OrderLoadTest, LcscOrderAtTheRateTypedAddedWithItsPricesAndUndone) {
    OpenOn(
        test::TestStock({Timer, Resistor}).Boxes(true).Prices(PriceUpdate::Last).OrderRate("3,9"));
    // Text already in the memo, which the load must replace: only the order's three lines are
    // expected afterwards.
    ui().StanIloscM->setPlainText("<i|1|i> <n|replaced|n>");
    // Typed with a dot on purpose: the options are expected to keep it with a comma, as 4,05.
    platform.TypeNext(QString("4.05"));
    Load(Write("lcsc.csv", test::LcscOrder));

    ASSERT_EQ(platform.boxes.size(), 2u);
    // An input box's text is recorded as the prompt, a line break and the text it was prefilled
    // with, here the stored rate 3,9.
    EXPECT_EQ(platform.boxes[0].kind, Kind::Input);
    EXPECT_EQ(platform.boxes[0].title, "Kurs waluty");
    EXPECT_EQ(platform.boxes[0].text, U("Zamówienie jest w USD. Kurs: ile złotych za 1 USD?\n3,9"))
        << "offered the rate last typed";
    EXPECT_EQ(platform.boxes[1].kind, Kind::Info);
    EXPECT_EQ(platform.boxes[1].title, U("Wczytywanie zamówienia"));
    // The counts must add up: 1 found by shop code and 1 by manufacturer's number make the 2
    // matched, and 1 unknown completes the 3 lines.
    EXPECT_EQ(platform.boxes[1].text, U("Wczytano zamówienie ze sklepu LCSC z pliku „lcsc.csv”.\n"
                                        "Wiersze zamówienia: 3\n"
                                        "Dopasowane do rodzajów z magazynu: 2\n"
                                        " – po kodzie sklepu: 1\n"
                                        " – po numerze producenta: 1\n"
                                        "Nieznane (oznaczone <L> przy analizie): 1"));
    EXPECT_EQ(mainF->Document().Options().orderRate, "4,05") << "kept for the next order";
    const QStringList loaded = Memo();
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[0], "<i|40|i> <n|Timer 555|n> <c|0,84|c> <s|LCSC:C7593 NE555DR|s> "
                         "<o|8-SOIC Timer IC|o>");
    EXPECT_TRUE(loaded[1].startsWith("<i|100|i> <n|Rezystor 10k|n> <c|0,0032|c>"));
    EXPECT_TRUE(loaded[2].startsWith("<i|20|i> <n|KT-0603R|n> "));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{Timer, Resistor})) << "loading changes nothing";

    ui().StanAnalizujListeSB->click();
    // The boxes were not cleared, so the analysis adds a third one at index 2. It is an error
    // because one line has no kind in the stock.
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].kind, Kind::Error);
    EXPECT_TRUE(Memo()[2].startsWith("<L><i|20|i> <n|KT-0603R|n>"));
    EXPECT_EQ(Memo()[0], "<B>" + loaded[0]) << "a line found keeps its tags";

    // The part nobody stocks yet is left out; the rest goes in.
    ui().StanIloscM->setPlainText(loaded[0] + "\n" + loaded[1]);
    ui().StanDodajListaSB->click();
    EXPECT_EQ(platform.boxes.back().title, "Dodawanie");
    EXPECT_EQ(Kinds(), (std::vector<std::string>{
                           KindLine("Timer 555", "43", "0", "LCSC:C7593 TME:NE555P", "", "0,84"),
                           KindLine("Rezystor 10k", "200", "1", "0603WAF1002T5E", "", "0,0032")}));
    // Both kinds went in with one press, so one undo must take back the pieces and the prices of
    // both.
    ui().CofnijSB->click();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{Timer, Resistor})) << "one step undone";
}

// Goes through the loop around the rate: a text that is no number gives an error and the question
// again, and only cancelling ends it. That makes three boxes: question, error, question. The load
// then stops before the memo is written, and no rate is stored, not even the mistyped text.
TEST_F(OrderLoadTest, RateCancelledOrMistypedLeavesTheMemo) {
    OpenOn(test::TestStock({Timer}).Boxes(true));
    ui().StanIloscM->setPlainText("<i|1|i> <n|Timer 555|n>");
    platform.TypeNext(QString("zero"));
    platform.TypeNext(std::nullopt);
    Load(Write("lcsc.csv", test::LcscOrder));
    EXPECT_EQ(Memo(), QStringList{"<i|1|i> <n|Timer 555|n>"});
    ASSERT_EQ(platform.boxes.size(), 3u);
    // Nothing follows the line break, since this stock has no rate stored to offer.
    EXPECT_EQ(platform.boxes[0].text, U("Zamówienie jest w USD. Kurs: ile złotych za 1 USD?\n"));
    EXPECT_EQ(platform.boxes[1].kind, Kind::Error);
    EXPECT_EQ(platform.boxes[1].text, U("Kurs „zero” nie jest liczbą większą od zera."));
    EXPECT_EQ(platform.boxes[2].text, U("Zamówienie jest w USD. Kurs: ile złotych za 1 USD?\nzero"))
        << "asked again with the text typed";
    EXPECT_EQ(mainF->Document().Options().orderRate, "");
}

TEST_F(OrderLoadTest, OrderAddedOnceIsAskedAboutAgainAlsoAfterASave) {
    OpenOn(test::TestStock({Timer, Diode}).Boxes(true));
    const QString path = Write("tme.csv", test::TmeOrder);
    Load(path);
    ASSERT_EQ(platform.boxes.size(), 1u) << "złoty: no rate asked";
    EXPECT_EQ(Memo().size(), 3);
    // Cuts the memo to one of the order's three lines. Adding just a part is enough for the whole
    // file to count as added later on.
    ui().StanIloscM->setPlainText(Memo()[1]); // the timer, known by its TME code
    ui().StanDodajListaSB->click();
    // 3 pieces in stock and 10 from the order make 13.
    EXPECT_EQ(lines[0], KindLine("Timer 555", "13", "0", "LCSC:C7593 TME:NE555P", "", "1,5"))
        << "prices kept by default";

    // The time of adding varies from run to run, so only its shape is matched. The anchors at both
    // ends still hold the rest of the sentence to the exact text.
    const QString asked = U("^Zamówienie z pliku „tme.csv” zostało już dodane do magazynu "
                            "\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)\\. Czy wczytać je "
                            "ponownie\\?$");
    ui().StanIloscM->setPlainText("<i|1|i> <n|kept|n>");
    // Clearing makes the next box number 0 again, so the checks below do not depend on how many
    // boxes came before.
    platform.boxes.clear();
    platform.AnswerNext(false);
    Load(path);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Question);
    EXPECT_TRUE(QRegularExpression(asked).match(platform.boxes[0].text).hasMatch())
        << platform.boxes[0].text.toStdString();
    EXPECT_EQ(Memo(), QStringList{"<i|1|i> <n|kept|n>"}) << "No leaves the memo";

    // Saved, the window gone and opened again: the journal still knows.
    ui().ZapiszSB->click();
    // The first window must be gone before the folder is opened again, so that what the second one
    // knows can only come from disk.
    mainF.reset();
    OpenFolder();
    ui().EdytujStanyP->show();
    platform.boxes.clear();
    platform.AnswerNext(true);
    Load(path);
    // The question comes first and the summary of the load second.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_TRUE(QRegularExpression(asked).match(platform.boxes[0].text).hasMatch());
    EXPECT_EQ(Memo().size(), 3) << "Yes loads it again";

    platform.boxes.clear();
    // Both the name and the content differ from tme.csv: one more row is appended to the same
    // order.
    Write("inne.csv", test::TmeOrder + "4;X;X;Y;Z;1;szt.;1;1;23%\r\n");
    Load(dir.path() + "/inne.csv");
    ASSERT_EQ(platform.boxes.size(), 1u) << "another file is another order";
    EXPECT_EQ(platform.boxes[0].kind, Kind::Info);
}

// The counterpart of the test above: the same add, but undone before the file is loaded again. The
// single box must be the summary, so the undo also has to take back the record that the order was
// added.
TEST_F(OrderLoadTest, AddUndoneIsNotAskedAbout) {
    OpenOn(test::TestStock({Timer, Diode}).Boxes(true));
    const QString path = Write("tme.csv", test::TmeOrder);
    Load(path);
    ui().StanIloscM->setPlainText(Memo()[1]);
    ui().StanDodajListaSB->click();
    ui().CofnijSB->click();
    platform.boxes.clear();
    Load(path);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Info);
}

// The history is consulted before the memo is touched. When it cannot be read, the load gives up
// with one error box instead of going on as if the order were new.
TEST_F(OrderLoadTest, JournalThatDoesNotReadStopsTheLoad) {
    OpenOn(test::TestStock({Timer}).Boxes(true));
    // A folder where the journal should be: any read of it fails.
    ASSERT_TRUE(QDir().mkpath(JournalPathOf(Path())));
    ui().StanIloscM->setPlainText("<i|1|i> <n|kept|n>");
    Load(Write("tme.csv", test::TmeOrder));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::StandardError);
    EXPECT_TRUE(platform.boxes[0].text.startsWith(U("Nie można odczytać historii")))
        << platform.boxes[0].text.toStdString();
    EXPECT_EQ(Memo(), QStringList{"<i|1|i> <n|kept|n>"});
}

TEST_F(OrderLoadTest, SettingsDialogChoosesThePriceUpdateByKeys) {
    OpenOn(test::TestStock({Timer}).Boxes(true));
    TOpcjeF options(mainF->Document().Options(), mainF.get());
    options.show();
    const test::OptionsControls& o = test::OptionsUi(options);
    EXPECT_EQ(o.GroupBox5->title(), U("  Ceny z zamówień  "));
    EXPECT_EQ(o.GroupBox5->geometry(), QRect(233, 8, 241, 57));
    for (QWidget* other : {static_cast<QWidget*>(o.GroupBox1), static_cast<QWidget*>(o.GroupBox2),
                           static_cast<QWidget*>(o.GroupBox4)})
        EXPECT_FALSE(o.GroupBox5->geometry().intersects(other->geometry()));
    EXPECT_EQ(o.OCenyZamowienCB->currentText(), "nie zmieniaj");
    o.OCenyZamowienCB->setFocus();
    // Two steps down from the first entry reach index 2, the weighted average. The same number is
    // expected in the settings line under tag u, so reordering the entries would change what
    // stored settings mean.
    QTest::keyClick(o.OCenyZamowienCB, Qt::Key_Down);
    QTest::keyClick(o.OCenyZamowienCB, Qt::Key_Down);
    EXPECT_EQ(o.OCenyZamowienCB->currentText(), U("średnia ważona"));
    test::KeepPicture(&options, "settings-order-prices");
    options.close();
    // Checked after close(), once the dialog has handed its choice to the document's options.
    EXPECT_EQ(mainF->Document().Options().priceUpdate, PriceUpdate::Weighted);
    EXPECT_EQ(TagValue(BuildSettingsLine(mainF->Document().Options()), 'u'), "2");
    options.show();
    EXPECT_EQ(o.OCenyZamowienCB->currentIndex(), 2) << "shown as set";
}

// Two parcels, from LCSC in dollars and from TME in złoty, against a stock
// that knows some of their parts: the parts it knows are found, the others
// become kinds through the dialog, and adding each list brings every piece in.
TEST_F(OrderLoadTest, OrdersOfTwoShopsBecomeNewKindsAndPiecesOnHand) {
    Open(test::TestStock({Timer, Resistor, Diode}).Boxes(true));
    // As the user opens the edit list, in a window wide enough for the
    // pictures to show whole lines.
    mainF->resize(1100, 560);
    ui().EdytujStanySB->click();
    using Column = TUtworzBrakujaceF::Column;
    // The dialog's one row, its cells as the order gave them; a location typed.
    const auto create = [&](const QString& name, const QString& synonyms, const QString& price,
                            const char* picture) {
        // The first function opens the dialog, the second works on it while it is shown. An ASSERT
        // that fails in there leaves only that inner function, before the button is pressed, and
        // the test itself goes on.
        test::WhenShown<TUtworzBrakujaceF>(
            [&] { ui().StanUtworzSB->click(); },
            [&](TUtworzBrakujaceF& dialog) {
                auto* table = dialog.findChild<QTableWidget*>("NoweRodzajeTW");
                ASSERT_NE(table, nullptr);
                ASSERT_EQ(table->rowCount(), 1);
                EXPECT_EQ(table->item(0, Column::NameColumn)->text(), name);
                EXPECT_EQ(table->item(0, Column::SynonymsColumn)->text(), synonyms);
                EXPECT_EQ(table->item(0, Column::PriceColumn)->text(), price);
                table->item(0, Column::LocationColumn)->setText("Pudełko 7");
                test::KeepPicture(&dialog, picture);
                QTest::mouseClick(dialog.findChild<QPushButton*>("UtworzB"), Qt::LeftButton);
            });
    };

    platform.TypeNext(QString("4,05"));
    Load(Write("lcsc.csv", test::LcscOrder));
    ui().StanAnalizujListeSB->click();
    test::KeepPicture(mainF.get(), "order-lcsc-analysed");
    EXPECT_TRUE(Memo()[2].startsWith("<L>")) << "the LED is no kind yet";
    // 0.0112 $ at 4,05 zł.
    create("KT-0603R", "LCSC:C2286", "0,0454", "order-lcsc-new-kinds");
    // The LED is a kind by now, so all three lines can be added, and added lines leave the memo.
    ui().StanDodajListaSB->click();
    EXPECT_EQ(platform.boxes.back().title, "Dodawanie");
    EXPECT_TRUE(Memo().isEmpty()) << "every line added";

    Load(Write("tme.csv", test::TmeOrder));
    // No analysis is pressed for this order, yet the dialog must still offer just the one unknown
    // part and leave out the two known ones. No rate is queued either, as the order is in złoty.
    create("ZL201-40G", "TME:ZL201-40G", "1234,5", "order-tme-new-kinds");
    ui().StanDodajListaSB->click();
    EXPECT_TRUE(Memo().isEmpty());

    const std::vector<std::string> after = Kinds();
    // Three kinds from the start and two created, which stand at the end in the order they were
    // made.
    ASSERT_EQ(after.size(), 5u);
    const auto counts = [&](size_t kind) {
        return std::string(TagValue(after[kind], 'n')) + " " +
               std::string(TagValue(after[kind], 'i')) + " " +
               std::string(TagValue(after[kind], 'c'));
    };
    // Known kinds gain their pieces and keep their prices; the new ones
    // hold the order's pieces at its price.
    EXPECT_EQ(counts(0), "Timer 555 53 1,5");
    EXPECT_EQ(counts(1), "Rezystor 10k 200 0,01");
    EXPECT_EQ(counts(2), "1N4148 110 0,1");
    EXPECT_EQ(counts(3), "KT-0603R 20 0,0454");
    EXPECT_EQ(counts(4), "ZL201-40G 5 1234,5");
    EXPECT_EQ(TagValue(after[3], 'l'), Cp("Pudełko 7"));
    // The LED's details, as the user sees them once the list is closed.
    ui().StanyOK->click();
    ui().CzesciLB->setFocus();
    // The LED is fourth in the stock lines, but by name it follows 1N4148, so a single step down
    // from the first row reaches it.
    QTest::keyClick(ui().CzesciLB, Qt::Key_Down);
    EXPECT_TRUE(ui().InfoM->toPlainText().startsWith("KT-0603R"));
    test::KeepPicture(mainF.get(), "order-stock-after");
}

} // namespace
