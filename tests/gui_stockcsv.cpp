// The whole stock to and from CSV through the real window: the two buttons
// over the right column's title, the file dialogs, the import's preview
// dialog and its choices, and the undo of an import.
#include "app/ui/MainForm.h"
#include "kinds/stockcsv.h"
#include "store/tagged.h"
#include "support/FailCall.h"
#include "support/MainWindow.h"
#include "support/ModalDialog.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FailCall;
using wm::test::ScriptedPlatform;
using wm::test::U;
using Kind = ScriptedPlatform::Kind;

namespace {

// Used count and price are "0" and the synonyms empty, so the tests vary only the name, the pieces
// on hand and the description.
std::string Line(const char* name, const char* onHand, const char* description = "") {
    return KindLine(Cp(name), onHand, "0", "", Cp(description), "0");
}

// Each row of a list as its cells joined by " | ".
QStringList Rows(QDialog& dialog, const char* name) {
    // The list is looked up by object name and used unchecked, so a wrong name crashes the test
    // instead of failing it.
    auto* list = dialog.findChild<QTreeWidget*>(name);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells.push_back(list->topLevelItem(i)->text(c));
        rows.push_back(cells.join(" | "));
    }
    return rows;
}

class StockCsvTest : public test::MainWindowTest<> {
protected:
    // Copies the lines into strings of their own, so the result can be compared with a stock that
    // has changed since.
    std::vector<std::string> Lines() const {
        const Catalogue& stock = mainF->Document().Stock();
        return {stock.packed().begin(), stock.packed().end()};
    }
    QStringList ListEntries() const {
        QStringList entries;
        for (int i = 0; i < ui().CzesciLB->Count(); ++i)
            entries.push_back(QString::fromStdString(ui().CzesciLB->Item(i)));
        return entries;
    }
    // Clicks ImportCsvSB on the file and hands the preview dialog to look.
    template <class Look> void Import(const QString& file, Look&& look) {
        // The file has to be chosen before the click, because the click opens the file dialog and
        // takes this answer from the platform.
        platform.ChooseFile(file);
        test::WhenShown<QDialog>([&] { ui().ImportCsvSB->click(); },
                                 [&](QDialog& dialog) {
                                     EXPECT_EQ(dialog.objectName(), "ImportCsvF");
                                     look(dialog);
                                 });
    }
};

TEST_F(StockCsvTest, AnUnknownHeaderMappedPreviewedAndOnlyTheNewKindsTakenThenUndone) {
    const std::vector<std::string> before = {Line("NE555", "10"), Line("BC547", "3")};
    Open(before);
    EXPECT_EQ(ui().ImportCsvSB->accessibleName(), "Import z CSV");
    EXPECT_EQ(ui().EksportCsvSB->accessibleName(), "Eksport do CSV");
    const QString file = dir.filePath("zamowienie.csv");
    test::WriteBytes(file, "Symbol;Ilość;Uwagi\nNE555;12;zegar\nLM317;5;stabilizator\n;3;\n"
                           "TL431;abc;\n");
    Import(file, [&](QDialog& dialog) {
        // Nothing names the kinds until the user says which column does.
        EXPECT_TRUE(Rows(dialog, "NoweLV").isEmpty());
        const char* fields[] = {"Nazwa", "Dostępne", "Opis"};
        // The boxes are numbered from 0 by column of the file, so Symbol is mapped to Nazwa, Ilość
        // to Dostępne and Uwagi to Opis. Each starts as skipped.
        for (int c = 0; c < 3; ++c) {
            auto* combo = dialog.findChild<QComboBox*>(QString("KolumnaCB%1").arg(c));
            ASSERT_TRUE(combo) << c;
            EXPECT_EQ(combo->currentText(), QString::fromUtf8("pomiń"));
            combo->setCurrentText(QString::fromUtf8(fields[c]));
        }
        // The description gains a trailing space on import: "stabilizator" in the file is shown,
        // and later stored, as "stabilizator ".
        EXPECT_EQ(Rows(dialog, "NoweLV"),
                  QStringList{QString::fromUtf8("3 | LM317 |  | 0 | 5 |  | stabilizator ")});
        // One row for each changed field, with the old and the new value, so NE555 appears twice:
        // its count goes from 10 to 12 and its empty description becomes "zegar ".
        EXPECT_EQ(Rows(dialog, "ZmienioneLV"),
                  (QStringList{QString::fromUtf8("2 | NE555 | Dostępne | 10 | 12"),
                               QString::fromUtf8("2 | NE555 | Opis |  | zegar ")}));
        EXPECT_EQ(Rows(dialog, "OdrzuconeLV"),
                  (QStringList{"4 |  | Pusta nazwa.",
                               QString::fromUtf8("5 | TL431 | Dostępne „abc” nie jest liczbą.")}));
        auto* tabs = dialog.findChild<QTabWidget*>("ImportTC");
        EXPECT_EQ(tabs->tabText(2), "Odrzucone (2)");
        tabs->setCurrentIndex(1);
        test::KeepPicture(&dialog, "import-preview");
        dialog.findChild<QPushButton*>("TylkoNoweB")->click();
    });
    // NE555 keeps its 10 pieces although the file says 12, and the new kind goes after the
    // existing lines.
    EXPECT_EQ(Lines(), (std::vector<std::string>{before[0], before[1],
                                                 Line("LM317", "5", "stabilizator ")}));
    // The list is sorted by name, so LM317 stands in the middle here while it is last in the
    // stock.
    EXPECT_EQ(ListEntries(), (QStringList{"BC547", "LM317", "NE555"}));
    // Ctrl+Z, typed in the list of the active window, takes the import back.
    mainF->show();
    // Ctrl+Z is sent as a real key, so the window must be active and the list focused before it is
    // pressed.
    QApplication::setActiveWindow(mainF.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    ui().CzesciLB->setFocus();
    QTest::keyClick(ui().CzesciLB, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(ListEntries(), (QStringList{"BC547", "NE555"}));
    EXPECT_TRUE(platform.boxes.empty());
}

// A spreadsheet kept by hand: every row that cannot become a kind is named
// with its reason, and the rows that can are still offered.
TEST_F(StockCsvTest, ASpreadsheetWithErrorsIsPreviewedWithItsRefusals) {
    Open({Line("NE555", "10")});
    const QString file = dir.filePath("arkusz.csv");
    // The file starts with a byte order mark and ends its lines in CR LF. The first column is
    // still recognised as Nazwa, so no columns have to be mapped in this test.
    test::WriteBytes(file, "\xEF\xBB\xBFNazwa;Cena;Dostępne;Opis\r\n"
                           "LM317;1,20;5;stabilizator\r\n"
                           "BC547;0,1x;3;\r\n"
                           ";;4;bez nazwy\r\n"
                           "LM317;1,30;2;drugi raz\r\n"
                           "TL431;0,8;-;\r\n"
                           "7805;0,9;2;<o|wstawka|o>\r\n"
                           "NE555;;12;\r\n");
    Import(file, [&](QDialog& dialog) {
        EXPECT_EQ(Rows(dialog, "NoweLV").size(), 1) << "the first LM317";
        EXPECT_EQ(Rows(dialog, "ZmienioneLV"),
                  QStringList{QString::fromUtf8("8 | NE555 | Dostępne | 10 | 12")});
        EXPECT_EQ(Rows(dialog, "OdrzuconeLV"),
                  (QStringList{U("3 | BC547 | Cena „0,1x” nie jest liczbą."), "4 |  | Pusta nazwa.",
                               U("5 | LM317 | Nazwa powtórzona (pierwszy raz w wierszu 2)."),
                               U("6 | TL431 | Dostępne „-” nie jest liczbą."),
                               U("7 | 7805 | Pole Opis nie może zawierać znacznika „<o|”!")}));
        auto* tabs = dialog.findChild<QTabWidget*>("ImportTC");
        tabs->setCurrentIndex(2);
        test::KeepPicture(&dialog, "import-refusals");
    });
    // No button is pressed in the preview, so even the rows it offered must not reach the stock.
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line("NE555", "10")})) << "cancelled";
}

TEST_F(StockCsvTest, CancelChangesNothingAndAllTakesTheChangedKindsToo) {
    const std::vector<std::string> before = {Line("NE555", "10")};
    Open(before);
    const QString file = dir.filePath("magazyn.csv");
    test::WriteBytes(file, "Nazwa;Dostępne\nNE555;12\nLM317;5\n");
    // The same file is imported twice. The cancelled round must leave the stock untouched, or the
    // second would start from different lines.
    Import(file, [](QDialog& dialog) { dialog.findChild<QPushButton*>("AnulujB")->click(); });
    EXPECT_EQ(Lines(), before);
    Import(file, [](QDialog& dialog) {
        // Both headings are known, so the dialog offers no column boxes and the lookup finds
        // nothing.
        EXPECT_EQ(dialog.findChild<QComboBox*>("KolumnaCB0"), nullptr) << "a known header";
        dialog.findChild<QPushButton*>("ZastosujWszystkoB")->click();
    });
    // The changed kind is rewritten in its place and the new one added after it.
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line("NE555", "12"), Line("LM317", "5")}));
}

TEST_F(StockCsvTest, ExportWritesTheFileAndAFailedWriteIsToldAndLeavesNone) {
    Open({Line("NE555", "10", "zegar ")});
    const QString file = dir.filePath("eksport.csv");
    platform.ChooseFile(file);
    ui().EksportCsvSB->click();
    EXPECT_EQ(platform.lastSuggested, "magazyn.csv");
    // The description is quoted because of its trailing space, which would otherwise be easy to
    // lose. Fields without a value stay empty between their semicolons, so the row has nine fields
    // like the header.
    EXPECT_EQ(test::ReadBytes(file), "\xEF\xBB\xBF"
                                     "Nazwa;Synonimy;Cena;Dostępne;Użyte;Opis;Lokalizacja;Minimum;"
                                     "Karta katalogowa\r\nNE555;;0;10;0;\"zegar \";;;\r\n");
    QTemporaryDir out;
    const QString failed = out.filePath("eksport.csv");
    ASSERT_TRUE(FailCall::Loaded());
    // The failing export goes to a folder of its own, so the injected error cannot hit the stock
    // file or the first export.
    FailCall fail(out.path());
    // The first write in that folder fails as if the disk were full.
    fail.Arm("write", 1, "ENOSPC");
    platform.ChooseFile(failed);
    ui().EksportCsvSB->click();
    // Proves that the injected error really struck. This has to be asked before Disarm, which
    // starts a new case id, while StruckAt looks only for log lines of the current one.
    EXPECT_FALSE(fail.StruckAt().isEmpty()) << "the write was not made";
    fail.Disarm();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Error);
    EXPECT_TRUE(platform.boxes[0].text.contains(failed)) << platform.boxes[0].text.toStdString();
    // Hidden files are listed too, so a partly written temporary file with a leading dot would
    // also be found.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Beside the shopping list's button, in its row, clear of each other.
TEST_F(StockCsvTest, TheButtonsStandBesideTheShoppingListsInTheTitle) {
    Open({Line("NE555", "10")});
    const QRect shopping = ui().DoKupieniaSB->geometry();
    const QRect exporting = ui().EksportCsvSB->geometry();
    const QRect importing = ui().ImportCsvSB->geometry();
    EXPECT_EQ(exporting.top(), shopping.top());
    EXPECT_EQ(importing.top(), shopping.top());
    // QRect's right() is the last column inside the button, so + 2 leaves one free pixel. A button
    // at 100 with width 20 has right() 119, and the next one starts at 121.
    EXPECT_EQ(exporting.left(), shopping.right() + 2);
    EXPECT_EQ(importing.left(), exporting.right() + 2);
    // The edit list's title has its number of boards there: off in its view.
    ui().EdytujStanySB->click();
    // isHidden reads the button's own state, so it does not depend on whether the main window is
    // on screen.
    EXPECT_TRUE(ui().EksportCsvSB->isHidden());
    EXPECT_TRUE(ui().ImportCsvSB->isHidden());
    // The second click leaves the edit list's view, and the button has to come back with the
    // ordinary title.
    ui().EdytujStanySB->click();
    EXPECT_FALSE(ui().ImportCsvSB->isHidden());
    test::KeepPicture(mainF.get(), "main-window-csv-buttons");
}

} // namespace
