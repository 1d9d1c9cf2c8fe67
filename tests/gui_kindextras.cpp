// Where a kind lies, its minimum and its datasheet, in the real kind editor,
// the kind list, the details and the search bar.
#include "app/ui/MainForm.h"
#include "kinds/ui/HistoryDialog.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// Four pieces against a minimum of 10, so this is the kind the tests expect to be marked and
// counted. The values in braces are the place, the minimum and the datasheet, in that order.
const std::string Resistor =
    KindLine("Rezystor 1k", "4", "0", "opornik", "", "0,03", {"Szafa A/Szuflada 3", "10", ""});
// Twenty pieces against a minimum of 5 and no place: it stays unmarked, and a search for places
// has to pass it over.
const std::string Capacitor = KindLine("Kondensator", "20", "0", "", "", "0,1", {"", "5", ""});
const std::string Diode = KindLine("Dioda", "3", "1", "", "", "0,2");

// The window on three kinds, listed Dioda, Kondensator, Rezystor 1k: the
// resistor below its minimum, the capacitor above its own.
class KindExtrasTest : public test::MainWindowTest<> {
protected:
    // Hides the base's Open, hence the qualified call inside. It ends in the kind editor, so a
    // test that wants the details view leaves the editor with RodzajOK first.
    void Open(bool stats = false) {
        MainWindowTest::Open(
            test::TestStock({Resistor, Capacitor, Diode}).Boxes(true).ShowStats(stats));
        ASSERT_TRUE(platform.boxes.empty());
        ui().PokazRodzajeSB->click();
    }
    // Sends key events, so the field's input filter takes part; setText would go round it.
    // Selecting all and pressing Backspace first makes the text replace what was there instead of
    // extending it.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Reads the row from the model, so the mark of a low stock is part of the text, while
    // Entries() gives the bare names.
    QString Row(int row, int role = Qt::DisplayRole) const {
        return ui().CzesciLB->model()->index(row, 0).data(role).toString();
    }
};

// Follows one kind through adding, modifying and reloading. Two indexes are in play: the new line
// is the last of the stock, lines[3], but the third entry of the sorted list, hence Select(2).
TEST_F(KindExtrasTest, AddModifyAndEmptyTheFieldsAndTheyStayAfterAReload) {
    Open();
    ui().WyczyscPolaRadzajeSB->click();
    EXPECT_TRUE(ui().LokalizacjaRodzajE->text().isEmpty());
    EXPECT_TRUE(ui().MinimumRodzajE->text().isEmpty());
    EXPECT_TRUE(ui().KartaRodzajE->text().isEmpty());
    Type(ui().NazwaRodzajE, "NE555");
    // QTest types ASCII only.
    ui().LokalizacjaRodzajE->setText(QString::fromUtf8(" Szafa B/Półka 1 "));
    // Typed as the quantity fields are: only digits reach the field.
    Type(ui().MinimumRodzajE, "1a -2");
    EXPECT_EQ(ui().MinimumRodzajE->text(), "12");
    Type(ui().KartaRodzajE, "karty/ne555.pdf");
    ui().NowyRodzajSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(lines.size(), 4u);
    // The blanks around the place are gone, the one inside it stays. The pieces, the used count
    // and the price were not typed and are stored as 0.
    const std::string added =
        KindLine("NE555", "0", "0", "", "", "0", {Cp("Szafa B/Półka 1"), "12", "karty/ne555.pdf"});
    EXPECT_EQ(lines[3], added);

    // Modified: the pieces stay, the fields are as typed; one emptied goes.
    Select(2); // Dioda, Kondensator, NE555, Rezystor 1k
    EXPECT_EQ(ui().LokalizacjaRodzajE->text(), QString::fromUtf8("Szafa B/Półka 1"));
    EXPECT_EQ(ui().MinimumRodzajE->text(), "12");
    EXPECT_EQ(ui().KartaRodzajE->text(), "karty/ne555.pdf");
    test::Shot(mainF.get(), "kind-editor-fields");
    Type(ui().MinimumRodzajE, "3");
    ui().KartaRodzajE->clear();
    // The answer must be waiting before the click, because the question is asked and answered
    // inside it.
    platform.AnswerNext(true);
    ui().EdytujRodzajSB->click();
    // The memo shows an empty description as one empty line, stored as a blank.
    const std::string modified =
        KindLine("NE555", "0", "0", "", " ", "0", {Cp("Szafa B/Półka 1"), "3", ""});
    EXPECT_EQ(lines[3], modified);

    // Saving and then destroying the window makes the checks below read what went through the
    // file, not what the old window still held.
    ui().ZapiszSB->click();
    mainF.reset();
    OpenFolder();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], modified);
    Select(2); // Dioda, Kondensator, NE555, Rezystor 1k
    EXPECT_EQ(ui().LokalizacjaRodzajE->text(), QString::fromUtf8("Szafa B/Półka 1"));
    EXPECT_EQ(ui().MinimumRodzajE->text(), "3");
    EXPECT_TRUE(ui().KartaRodzajE->text().isEmpty());
}

// Each refusal has to give exactly one box and leave the three lines as they were. Opening and
// closing markers are refused alike, since the stored line marks off its fields with them.
TEST_F(KindExtrasTest, MarkersAndAMinimumThatIsNoNumberAreRefused) {
    Open();
    const struct {
        QLineEdit* field;
        QString text;
        QString message;
    } cases[] = {
        {ui().LokalizacjaRodzajE, "Szafa <m|",
         QString::fromUtf8("Pole Lokalizacja nie może zawierać znacznika „<m|”!")},
        {ui().KartaRodzajE, "a|k>",
         QString::fromUtf8("Pole Karta katalogowa nie może zawierać znacznika „|k>”!")},
        // Pasted past the key filter.
        {ui().MinimumRodzajE, "-3",
         QString::fromUtf8("Minimum nie jest liczbą całkowitą nieujemną!")},
    };
    // Each round starts from cleared fields and an empty box list, so a text refused earlier
    // cannot be the cause of the next box.
    for (const auto& c : cases) {
        ui().WyczyscPolaRadzajeSB->click();
        ui().NazwaRodzajE->setText("Nowy");
        c.field->setText(c.text);
        platform.boxes.clear();
        ui().NowyRodzajSB->click();
        ASSERT_EQ(platform.boxes.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(platform.boxes[0].text, c.message);
        EXPECT_EQ(lines.size(), 3u);
    }
    // Markers of the new fields in the old ones too.
    ui().WyczyscPolaRadzajeSB->click();
    ui().NazwaRodzajE->setText("Nowy <l|");
    platform.boxes.clear();
    ui().NowyRodzajSB->click();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("Pole Nazwa nie może zawierać znacznika „<l|”!"));
}

// The text in the field decides, not a stored kind: a relative path is taken from the stock's
// folder and opened as a file URL, a web address is passed on unchanged, and a path with no file
// behind it gives an error box.
TEST_F(KindExtrasTest, TheButtonOpensTheDatasheetFromTheStockFolderOrSaysItIsMissing) {
    Open();
    ASSERT_TRUE(QDir(folder).mkpath("karty"));
    QFile sheet(folder + "/karty/ne555.pdf");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.close();
    ui().KartaRodzajE->setText("karty/ne555.pdf");
    ui().OtworzKarteSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(platform.urls,
              std::vector<QString>{
                  QUrl::fromLocalFile(QDir::cleanPath(folder + "/karty/ne555.pdf")).toString()});
    ui().KartaRodzajE->setText("https://example.com/ne555.pdf");
    ui().OtworzKarteSB->click();
    ASSERT_EQ(platform.urls.size(), 2u);
    EXPECT_EQ(platform.urls[1], "https://example.com/ne555.pdf");

    ui().KartaRodzajE->setText("karty/brak.pdf");
    ui().OtworzKarteSB->click();
    EXPECT_EQ(platform.urls.size(), 2u) << "nothing opened";
    // The box list was not cleared in this test, so one box here also shows that the two openings
    // before raised none.
    test::ExpectBoxes(platform, {{ScriptedPlatform::Kind::Error, QString::fromUtf8("Błąd")}});
    EXPECT_EQ(platform.boxes[0].text,
              "Nie ma pliku karty katalogowej: " +
                  QDir::toNativeSeparators(QDir::cleanPath(folder + "/karty/brak.pdf")));
    EXPECT_EQ(lines.packed(), (std::vector<std::string>{Resistor, Capacitor, Diode}));
}

// Below means strictly below: 4 pieces against 10 are marked, 4 + 6 = 10 are not. The mark belongs
// to the row as shown and read out, not to the entry's name.
TEST_F(KindExtrasTest, AKindBelowItsMinimumIsMarkedInTheListAndCounted) {
    Open(true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "Kondensator", "Rezystor 1k"}))
        << "the names, without the mark";
    EXPECT_EQ(Row(0), "Dioda");
    EXPECT_EQ(Row(1), "Kondensator");
    EXPECT_EQ(Row(2), QString::fromUtf8("Rezystor 1k ▼"));
    // What a screen reader reads for the rows.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ui().CzesciLB);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString::fromUtf8("Rezystor 1k ▼"));
    EXPECT_EQ(list->child(2)->text(QAccessible::Description),
              QString::fromUtf8("Poniżej minimum: do uzupełnienia"));
    EXPECT_TRUE(list->child(1)->text(QAccessible::Description).isEmpty());

    Select(2);
    ui().RodzajOK->click();
    test::Shot(mainF.get(), "marked-list");
    const QString memo = ui().InfoM->toPlainText();
    EXPECT_TRUE(memo.contains(QString::fromUtf8("Synonimy: opornik\n\nLokalizacja: Szafa "
                                                "A/Szuflada 3\nMinimum (szt.): 10\n\nCena")))
        << memo.toStdString();
    EXPECT_TRUE(memo.endsWith(QString::fromUtf8("Do uzupełnienia: 1 rodzajów")))
        << memo.toStdString();

    // Six pieces more reach the minimum: the mark and the count follow.
    ui().EdytujPojStanSB->click();
    ui().PojStanIloscE->setText("6");
    platform.AnswerNext(true);
    ui().PojStanDodajSB->click();
    EXPECT_EQ(Row(2), "Rezystor 1k");
    EXPECT_EQ(ui().CzesciLB->ItemIndex(), 2) << "the selection stays";
    EXPECT_TRUE(
        ui().InfoM->toPlainText().endsWith(QString::fromUtf8("Do uzupełnienia: 0 rodzajów")));
}

// What follows the @ is looked for anywhere in the place, whatever its case: SZUFLADA 3 finds
// Szafa A/Szuflada 3. With nothing after the @, having a place at all is enough.
TEST_F(KindExtrasTest, ASearchStartingWithAnAtFindsWhereTheKindsLie) {
    Open();
    ui().SzukajE->setFocus();
    QTest::keyClicks(ui().SzukajE, "@SZUFLADA 3");
    QTest::keyClick(ui().SzukajE, Qt::Key_Return);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Rezystor 1k"});
    ui().SzukajE->setFocus();
    ui().SzukajE->clear();
    QTest::keyClicks(ui().SzukajE, "@");
    QTest::keyClick(ui().SzukajE, Qt::Key_Return);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Rezystor 1k"}) << "the only kind with a place";
}

// The history names the changed fields as the editor's labels do.
TEST(KindExtrasHistory, ChangesOfTheFieldsAreNamed) {
    // A change holds the field's marker letter, the old value and the new one. Texts come out in
    // quotes, so an emptied one shows as a bare pair of quotes, while the minimum stands without
    // them.
    HistoryEntry entry;
    entry.what = HistoryWhat::Modified;
    entry.changes = {{'l', "", "A/1"}, {'m', "3", "5"}, {'k', "x.pdf", ""}};
    EXPECT_EQ(ChangesText(entry),
              QString::fromUtf8("lokalizacja: „” → „A/1”; minimum: 3 → 5; karta katalogowa: "
                                "„x.pdf” → „”"));
}

} // namespace
