// "Utwórz brakujące" of the edit-list panel on an order's lines as a shop's
// export becomes them: the dialog's rows edited with real keys, a row left
// out, the kinds made in one step and the list analysed again; a refusal in
// the real message box.
#include "app/ui/MainForm.h"
#include "catalogue/stockchanges.h"
#include "stock/editlist_text.h"
#include "stock/ui/NewKindsDialog.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ModalDialog.h"
#include "support/Printers.h"
#include "support/RealBoxes.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::RealBoxes;
using wm::test::U;
using wm::test::Ui;
using Kind = wm::test::ScriptedPlatform::Kind;
using Column = TUtworzBrakujaceF::Column;

namespace {

// An LCSC order of five parts, the first of which the stock knows, as the
// order's reading writes its lines.
const QStringList LcscLines = {
    "<i|10|i> <n|NE555|n> <c|0,9|c> <s|LCSC:C46749|s> <o|DIP-8 Timer|o>",
    "<i|40|i> <n|NE555DR|n> <c|0,2074|c> <s|LCSC:C7593|s> <o|8-SOIC Timer IC|o>",
    "<i|100|i> <n|0603WAF1002T5E|n> <c|0,0031|c> <s|LCSC:C25804|s> <o|10k 1% 0603|o>",
    "<i|20|i> <n|CL10B104KB8NNNC|n> <c|0,0052|c> <s|LCSC:C1591|s> <o|100nF 50V X7R 0603|o>",
    "<i|5|i> <n|AMS1117-3.3|n> <c|0,3893|c> <s|LCSC:C6186|s> <o|SOT-223 LDO|o>"};

std::vector<std::string> Stock() {
    return {KindLine("NE555", "4", "0", "timer", "", "1,2"),
            KindLine(Cp("Łącznik"), "2", "0", "", "", "0,8")};
}

class NewKindsTest : public test::MainWindowTest<test::ScriptedUntilReset> {
protected:
    void SetUp() override {
        MainWindowTest::Open(Stock(), true);
        Ui(*mainF).EdytujStanySB->click();
    }
    QStringList Memo() const { return SplitMemoText(Ui(*mainF).StanIloscM->toPlainText()); }
    // Clicks the button and, once the dialog is up, runs act on it.
    void Utworz(const std::function<void(TUtworzBrakujaceF&, QTableWidget&)>& act) {
        test::WhenShown<TUtworzBrakujaceF>([&] { Ui(*mainF).StanUtworzSB->click(); },
                                           [&](TUtworzBrakujaceF& dialog) {
                                               auto* table =
                                                   dialog.findChild<QTableWidget*>("NoweRodzajeTW");
                                               ASSERT_NE(table, nullptr);
                                               act(dialog, *table);
                                           });
    }
    // Types into a cell as the user does: F2 opens its editor, the text
    // replaces what it held, Return keeps it.
    static void Type(QTableWidget& table, int row, int column, const QString& text) {
        table.setFocus();
        table.setCurrentCell(row, column);
        QTest::keyClick(&table, Qt::Key_F2);
        // Editors closed before are hidden until deleted.
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : table.viewport()->findChildren<QLineEdit*>())
            if (open->isVisible()) editor = open;
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate keeps the text once the key's handling has returned.
        QApplication::processEvents();
        EXPECT_EQ(table.item(row, column)->text(), text);
    }
    static QPushButton* Button(TUtworzBrakujaceF& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    std::vector<std::string> StockLines() const {
        return {lines.packed().begin(), lines.packed().end()};
    }
};

TEST_F(NewKindsTest, UnknownLinesOfAnOrderBecomeKindsInOneStep) {
    Ui(*mainF).StanIloscM->setPlainText(LcscLines.join('\n'));
    Utworz([&](TUtworzBrakujaceF& dialog, QTableWidget& table) {
        // A row for each line no kind has, its cells from the line's tags.
        ASSERT_EQ(table.rowCount(), 4);
        ASSERT_EQ(table.columnCount(), 6);
        const QStringList headers = {"Utwórz",     "Nazwa", "Synonimy",
                                     "Cena (PLN)", "Opis",  "Lokalizacja"};
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(table.horizontalHeaderItem(column)->text(), headers[column]);
        EXPECT_EQ(table.item(0, Column::NameColumn)->text(), "NE555DR");
        EXPECT_EQ(table.item(0, Column::SynonymsColumn)->text(), "LCSC:C7593");
        EXPECT_EQ(table.item(0, Column::PriceColumn)->text(), "0,2074");
        EXPECT_EQ(table.item(0, Column::DescriptionColumn)->text(), "8-SOIC Timer IC");
        EXPECT_EQ(table.item(0, Column::LocationColumn)->text(), "");
        EXPECT_EQ(table.item(3, Column::NameColumn)->text(), "AMS1117-3.3");
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(table.item(row, Column::CreateColumn)->checkState(), Qt::Checked);
        EXPECT_EQ(table.item(0, Column::CreateColumn)->data(Qt::AccessibleTextRole).toString(),
                  U("Utwórz „NE555DR”"));
        EXPECT_EQ(table.accessibleName(), U("Nowe rodzaje elementów"));

        // Gross prices from the lines' netto ones, with a real click.
        auto* gross = dialog.findChild<QCheckBox*>("CenyBruttoCB");
        ASSERT_NE(gross, nullptr);
        EXPECT_FALSE(gross->isChecked());
        EXPECT_EQ(gross->accessibleName(), "Ceny brutto (z 23% VAT)");
        QTest::mouseClick(gross, Qt::LeftButton, {}, QPoint(8, gross->height() / 2));
        EXPECT_EQ(table.item(0, Column::PriceColumn)->text(), "0,2551");
        EXPECT_EQ(table.item(3, Column::PriceColumn)->text(), "0,4788");

        Type(table, 0, Column::LocationColumn, "Szafa A/Szuflada 3");
        Type(table, 1, Column::NameColumn, "Rezystor 10k 0603");
        Type(table, 3, Column::PriceColumn, "0.5");
        // The capacitor is left out with the space bar on its box.
        table.setCurrentCell(2, Column::CreateColumn);
        QTest::keyClick(&table, Qt::Key_Space);
        EXPECT_EQ(table.item(2, Column::CreateColumn)->checkState(), Qt::Unchecked);
        test::KeepPicture(&dialog, "new-kinds");
        QTest::mouseClick(Button(dialog, "UtworzB"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << "every ticked row passes";
    });

    const std::vector<std::string> made = {
        KindLine("NE555DR", "0", "0", "LCSC:C7593", "8-SOIC Timer IC ", "0,2551",
                 {"Szafa A/Szuflada 3", {}, {}}),
        KindLine("Rezystor 10k 0603", "0", "0", "LCSC:C25804", "10k 1% 0603 ", "0,0038"),
        KindLine("AMS1117-3.3", "0", "0", "LCSC:C6186", "SOT-223 LDO ", "0,5")};
    std::vector<std::string> after = Stock();
    after.insert(after.end(), made.begin(), made.end());
    EXPECT_EQ(StockLines(), after);
    EXPECT_TRUE(mainF->Document().Options().grossPrices) << "the choice is remembered";
    const std::vector<std::string> entries = Entries();
    for (const char* name : {"NE555DR", "Rezystor 10k 0603", "AMS1117-3.3"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << name;

    // Analysed again: the line left out is still unknown; the others are
    // found, with nothing on hand yet for the order's pieces. The line whose
    // kind took another name now names it.
    EXPECT_EQ(Memo(),
              (QStringList{"<B>" + LcscLines[0], "<B>" + LcscLines[1],
                           "<B><i|100|i> <n|Rezystor 10k 0603|n> <c|0,0031|c> <s|LCSC:C25804|s> "
                           "<o|10k 1% 0603|o>",
                           "<L>" + LcscLines[3], "<B>" + LcscLines[4]}));
    ASSERT_FALSE(platform->boxes.empty());
    EXPECT_EQ(platform->boxes.back().title, "Problemy z Lista");

    // One undo takes all three back, to the byte.
    EXPECT_EQ(mainF->Document().Changes().UndoSteps().size(), 1u);
    Ui(*mainF).CofnijSB->click();
    EXPECT_EQ(StockLines(), Stock());
    EXPECT_FALSE(mainF->Document().Changes().CanUndo());
}

// What the new kinds are for: the same list, added once they are made,
// brings the order's pieces in.
TEST_F(NewKindsTest, TheListAddedAfterBringsThePiecesIn) {
    Ui(*mainF).StanIloscM->setPlainText(LcscLines.mid(0, 3).join('\n'));
    Utworz([&](TUtworzBrakujaceF& dialog, QTableWidget& table) {
        ASSERT_EQ(table.rowCount(), 2);
        QTest::mouseClick(Button(dialog, "UtworzB"), Qt::LeftButton);
    });
    Ui(*mainF).StanDodajListaSB->click();
    EXPECT_EQ(
        StockLines(),
        (std::vector<std::string>{
            KindLine("NE555", "14", "0", "timer", "", "1,2"),
            KindLine(Cp("Łącznik"), "2", "0", "", "", "0,8"),
            KindLine("NE555DR", "40", "0", "LCSC:C7593", "8-SOIC Timer IC ", "0,2074"),
            KindLine("0603WAF1002T5E", "100", "0", "LCSC:C25804", "10k 1% 0603 ", "0,0031")}));
    ASSERT_FALSE(platform->boxes.empty());
    EXPECT_EQ(platform->boxes.back().title, "Dodawanie");
}

TEST_F(NewKindsTest, RefusalIsShownInTheRealBoxAndTheDialogStays) {
    Ui(*mainF).StanIloscM->setPlainText(LcscLines.mid(1, 2).join('\n'));
    platform.reset();
    RealBoxes boxes({RealBoxes::Key(Qt::Key_Return)});
    Utworz([&](TUtworzBrakujaceF& dialog, QTableWidget& table) {
        ASSERT_EQ(table.rowCount(), 2);
        // The name of a kind the stock has, in another case; a price that
        // does not read.
        Type(table, 0, Column::NameColumn, "ne555");
        Type(table, 1, Column::PriceColumn, "1,2,3");
        QTest::mouseClick(Button(dialog, "UtworzB"), Qt::LeftButton);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.shown[0].text,
                  U("Wiersz 1 („ne555”): Element o takiej nazwie istnieje już na liscie!\n"
                    "Wiersz 2 („0603WAF1002T5E”): Cena nie jest liczbą!"));
        EXPECT_TRUE(dialog.isVisible()) << "the rows stay to be mended";
        EXPECT_EQ(table.item(0, Column::NameColumn)->text(), "ne555");
        EXPECT_EQ(table.currentRow(), 0) << "the first refused row is current";
        QTest::mouseClick(Button(dialog, "AnulujB"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(StockLines(), Stock());
    EXPECT_FALSE(mainF->Document().Changes().CanUndo());
    EXPECT_FALSE(mainF->Document().Options().grossPrices);
    EXPECT_EQ(boxes.unexpected, 0);
}

TEST_F(NewKindsTest, WithNoUnknownLineNothingOpensAndABoxSaysSo) {
    Ui(*mainF).StanIloscM->setPlainText(LcscLines[0] + U("\n<i|1|i> <n|łącznik|n>"));
    Ui(*mainF).StanUtworzSB->click();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].kind, Kind::Info);
    EXPECT_EQ(platform->boxes[0].title, U("Utwórz brakujące"));
    EXPECT_EQ(StockLines(), Stock());
    EXPECT_EQ(Ui(*mainF).StanUtworzSB->accessibleName(), U("Utwórz brakujące"));
}

} // namespace
