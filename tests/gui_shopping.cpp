// The shopping list through the real window and dialog, and the edit list
// for several boards through the real panel.
#include "app/ui/MainForm.h"
#include "stock/editlist_text.h"
#include "stock/shopping.h"
#include "stock/ui/ShoppingDialog.h"
#include "store/kindfield.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/FailCall.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FailCall;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

// Builds one packed stock line with a fixed price of 0,1. The alias of the same name stays usable:
// before :: only types and namespaces are looked up, so Kind::Error still finds the platform's
// type and not this function.
std::string Kind(const char* name, const char* onHand, const char* minimum,
                 const char* synonyms = "", const char* location = "") {
    return SetKindField(
        SetKindField(KindLine(Cp(name), onHand, "0", Cp(synonyms), "", "0,1"), 'l', Cp(location)),
        'm', minimum);
}

// 30 of 100 makes 70 to buy; the shop codes travel in the synonyms as SHOP:CODE, separated by a
// space.
const std::string Diode =
    Kind("Dioda 1N4148", "30", "100", "TME:1N4148-DIO LCSC:C81598", "Szafa A/Szuflada 3");
// Has no minimum, so it stays off the list however few are left, until an analysis gives it one.
const std::string Resistor = Kind("Rezystor 1k", "10", "", "TME:RC0805-1K");
const std::string Timer = Kind("NE555", "1", "5", "", "Szafa B");

QStringList Column(QTreeView* list, int column) {
    QStringList texts;
    const QAbstractItemModel* rows = list->model();
    for (int i = 0; i < rows->rowCount(); ++i)
        texts.push_back(rows->index(i, column).data().toString());
    return texts;
}

class ShoppingTest : public test::MainWindowTest<> {
protected:
    // The dialog the window's button opens, handed to look while it is shown.
    template <class Look> void OnShoppingList(Look&& look) {
        bool seen = false;
        // Queued first because the button's click blocks while the modal dialog is open. A failed
        // ASSERT leaves only the lambda, so seen stays false and the check after the click fails
        // as well.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->objectName(), "DoKupieniaF");
            look(*dialog);
            seen = true;
            dialog->findChild<QPushButton*>("DoKupieniaOK")->click();
        });
        ui().DoKupieniaSB->click();
        EXPECT_TRUE(seen);
    }
    // Typed key by key, as a user would, so that the field's own filter sees each character. An
    // empty string leaves the field empty.
    void TypeBoards(const char* typed) {
        ui().LiczbaPlytekE->selectAll();
        QTest::keyClick(ui().LiczbaPlytekE, Qt::Key_Backspace);
        QTest::keyClicks(ui().LiczbaPlytekE, typed);
    }
    QStringList Memo() const { return SplitMemoText(ui().StanIloscM->toPlainText()); }
};

TEST_F(ShoppingTest, ButtonOverTheTitleOpensTheListOfKindsBelowTheirMinimum) {
    Open({Diode, Resistor, Timer});
    EXPECT_EQ(ui().DoKupieniaSB->accessibleName(),
              QString::fromUtf8("Do kupienia: elementy poniżej swojego minimum"));
    // In the row of undo, at the other end of the title.
    EXPECT_EQ(ui().DoKupieniaSB->geometry().top(), ui().CofnijSB->geometry().top());
    EXPECT_LT(ui().DoKupieniaSB->geometry().right(), ui().CofnijSB->geometry().left());
    test::KeepPicture(mainF.get(), "main-window-shopping-button");
    OnShoppingList([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeView*>("DoKupieniaLV");
        EXPECT_EQ(Column(list, 0), (QStringList{"Dioda 1N4148", "NE555"}));
        EXPECT_EQ(Column(list, 3), (QStringList{"70", "4"}));
        EXPECT_EQ(Column(list, 4), (QStringList{"Szafa A/Szuflada 3", "Szafa B"}));
        EXPECT_EQ(Column(list, 5), (QStringList{"TME:1N4148-DIO, LCSC:C81598", ""}));
        auto* shops = dialog.findChild<QComboBox*>("SklepCB");
        EXPECT_EQ(shops->accessibleName(), "Sklep");
        // One entry for each shop named in the codes, TME and LCSC; NE555 has no code and adds
        // none.
        EXPECT_EQ(shops->count(), 2);
        test::KeepPicture(&dialog, "shopping-list");
        dialog.findChild<QPushButton*>("KopiujB")->click();
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8(
                  "Nazwa\tNa stanie\tMinimum\tDo kupienia\tLokalizacja\tKody sklepów\n"
                  "Dioda 1N4148\t30\t100\t70\tSzafa A/Szuflada 3\tTME:1N4148-DIO, LCSC:C81598\n"
                  "NE555\t1\t5\t4\tSzafa B\t\n"));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(ShoppingTest, SavesTheCsvAndEachShopsQuickOrder) {
    Open({Diode, Resistor, Timer});
    const QString csv = dir.filePath("lista.csv");
    const QString order = dir.filePath("tme.txt");
    const QString lcsc = dir.filePath("lcsc.csv");
    // Answers are queued in the order the saves below ask for them: CSV, TME, LCSC, then a
    // cancelled LCSC. The closing check that the queue is empty shows that none was left unused.
    platform.ChooseFile(csv);
    platform.ChooseFile(order);
    platform.ChooseFile(lcsc);
    platform.ChooseFile({}); // cancelled: nothing written
    OnShoppingList([&](QDialog& dialog) {
        dialog.findChild<QPushButton*>("ZapiszCsvB")->click();
        EXPECT_EQ(platform.lastSuggested, "do_kupienia.csv");
        auto* shops = dialog.findChild<QComboBox*>("SklepCB");
        auto* save = dialog.findChild<QPushButton*>("ZapiszSklepB");
        shops->setCurrentText("TME");
        save->click();
        EXPECT_EQ(platform.lastSuggested, "zamowienie_tme.txt");
        shops->setCurrentText("LCSC");
        save->click();
        save->click();
    });
    EXPECT_EQ(test::ReadBytes(csv).substr(0, 3), "\xEF\xBB\xBF");
    // The last two columns are the unit price and the cost of what is missing: 4 x 0,1 = 0,4. The
    // line breaks around the row show that it is a whole line.
    EXPECT_NE(test::ReadBytes(csv).find("\r\nNE555;1;5;4;Szafa B;;0,1;0,4\r\n"), std::string::npos)
        << test::ReadBytes(csv);
    // An order holds the kinds to be bought that have a code of that shop, here 70 diodes.
    // Rezystor 1k has a TME code but no shortage, and NE555 a shortage but no code.
    EXPECT_EQ(test::ReadBytes(order), "1N4148-DIO 70\r\n");
    EXPECT_EQ(test::ReadBytes(lcsc), "C81598,70\r\n");
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(platform.files.empty());
}

TEST_F(ShoppingTest, AFailedWriteIsToldAndLeavesTheOldFileWhole) {
    Open({Diode});
    QTemporaryDir out;
    const QString csv = out.filePath("lista.csv");
    test::WriteBytes(csv, "stara lista");
    ASSERT_TRUE(FailCall::Loaded());
    FailCall fail(out.path());
    // Armed only after the old file is written, so that the set-up's own write does not use up the
    // one failure.
    fail.Arm("write", 1, "ENOSPC");
    platform.ChooseFile(csv);
    OnShoppingList([&](QDialog& dialog) { dialog.findChild<QPushButton*>("ZapiszCsvB")->click(); });
    EXPECT_FALSE(fail.StruckAt().isEmpty()) << "the write was not made";
    fail.Disarm();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Error);
    EXPECT_TRUE(platform.boxes[0].text.contains(csv)) << platform.boxes[0].text.toStdString();
    EXPECT_EQ(test::ReadBytes(csv), "stara lista");
    // Hidden files are listed too, so a temporary file left by the failed save would be seen.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.csv"});
}

TEST_F(ShoppingTest, EmptyListSaysSoAndOffersNothingToSave) {
    Open({Resistor});
    TDoKupieniaF dialog({});
    EXPECT_EQ(dialog.findChild<QLabel*>("DoKupieniaL")->text(),
              QString::fromUtf8("Żaden element nie jest poniżej swojego minimum"));
    for (const char* name : {"KopiujB", "ZapiszCsvB", "ZapiszSklepB"})
        EXPECT_FALSE(dialog.findChild<QPushButton*>(name)->isEnabled()) << name;
}

// ---- Edit lists for several boards ---------------------------------------

TEST_F(ShoppingTest, BoardsFieldTakesDigitsOnlyAndSitsInTheTitleAtTheLeastWidth) {
    Open({Diode, Resistor, Timer});
    ui().EdytujStanySB->click();
    EXPECT_EQ(ui().LiczbaPlytekE->text(), "1");
    // The letter and the minus are dropped as they are typed: 1a2- becomes 12.
    TypeBoards("1a2-");
    EXPECT_EQ(ui().LiczbaPlytekE->text(), "12");
    // In the title, clear of its centred caption's text and of the window's
    // buttons over it: in the window at its least size, and in the panel at
    // its least width.
    const int caption = ui().Label4->fontMetrics().horizontalAdvance(ui().Label4->text());
    // Worked out anew at each call, because the label changes when the panel is resized below.
    // Half of the width the text leaves free lies on its left.
    const auto captionLeft = [&] {
        return ui().Label4->x() + (ui().Label4->width() - caption) / 2;
    };
    const QPoint panel = ui().EdytujStanyP->pos();
    // The window's buttons and the panel's fields are measured from different corners; taking off
    // panel.x() puts the buttons in the panel's coordinates.
    EXPECT_LT(ui().DoKupieniaSB->geometry().right() - panel.x(),
              ui().LiczbaPlytekL->geometry().left());
    EXPECT_GT(ui().CofnijSB->geometry().left() - panel.x(), captionLeft() + caption);
    EXPECT_LT(ui().LiczbaPlytekE->geometry().right(), captionLeft());
    mainF->show();
    ui().EdytujStanyP->resize(200, 300);
    EXPECT_EQ(ui().EdytujStanyP->width(), 310);
    EXPECT_LT(ui().LiczbaPlytekE->geometry().right(), captionLeft());
    EXPECT_LT(ui().LiczbaPlytekE->geometry().bottom(), ui().StanIloscM->geometry().top());
    test::KeepPicture(mainF.get(), "edit-list-boards");
    // Just below the range, just above it, and empty. The field lets all three stand, so the range
    // is checked when the analysis is asked for.
    for (const char* wrong : {"0", "10001", ""}) {
        platform.boxes.clear();
        TypeBoards(wrong);
        ui().StanIloscM->setPlainText("<i|1|i> <n|NE555|n>");
        ui().StanAnalizujListeSB->click();
        ASSERT_EQ(platform.boxes.size(), 1u) << wrong;
        EXPECT_EQ(platform.boxes[0].kind, Kind::Error) << wrong;
        EXPECT_EQ(platform.boxes[0].text,
                  QString::fromUtf8("Liczba płytek musi być liczbą całkowitą od 1 do 10000."));
        EXPECT_EQ(Memo(), QStringList{"<i|1|i> <n|NE555|n>"}) << "not analysed";
    }
}

TEST_F(ShoppingTest, AnalysisForThreeBoardsTellsHowManyTheStockAllowsAndRaisesMinimums) {
    Open({Diode, Resistor, Timer});
    ui().EdytujStanySB->click();
    TypeBoards("3");
    ui().StanIloscM->setPlainText("<i|4|i> <n|rezystor 1k|n>\n<i|8|i> <n|Dioda 1N4148|n>");
    // The question about raising minimums is asked while the click runs, so its answer has to be
    // ready beforehand.
    platform.AnswerNext(true);
    ui().StanAnalizujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Info);
    // 10 resistors at 4 a board last for 2 boards and 30 diodes at 8 a board for 3; the smaller
    // number is told.
    EXPECT_TRUE(platform.boxes[0].text.endsWith(
        QString::fromUtf8("oznaczone kodem <B>\n\nStan wystarczy na 2 płytki.")))
        << platform.boxes[0].text.toStdString();
    EXPECT_EQ(platform.boxes[1].kind, Kind::Question);
    EXPECT_TRUE(platform.boxes[1].text.contains(QString::fromUtf8("na 3 płytek")));
    test::KeepPicture(mainF.get(), "edit-list-three-boards");
    // The memo keeps one board's quantities.
    EXPECT_EQ(Memo(), (QStringList{"<B><i|4|i> <n|rezystor 1k|n>", "<i|8|i> <n|Dioda 1N4148|n>"}));
    // 3 boards x 4 = 12, more than the 10 on hand, so the minimum is raised; the 3 x 8 = 24 diodes
    // are covered by 30.
    EXPECT_EQ(TagValue(lines[1], 'm'), "12");
    EXPECT_EQ(lines[0], Diode) << "enough of it for three boards";
    OnShoppingList([&](QDialog& dialog) {
        // The raised minimum puts the resistor on the list, 2 short. It comes after NE555 though
        // it stands before it in the stock, so the list does not follow the stock's order.
        EXPECT_EQ(Column(dialog.findChild<QTreeView*>("DoKupieniaLV"), 0),
                  (QStringList{"Dioda 1N4148", "NE555", "Rezystor 1k"}));
    });
    // One undo takes the minimums back.
    ui().CofnijSB->click();
    EXPECT_EQ(lines[1], Resistor);

    // Taken for two boards: every quantity twice, the memo as typed.
    platform.boxes.clear();
    TypeBoards("2");
    ui().StanIloscM->setPlainText("<i|4|i> <n|rezystor 1k|n>");
    ui().StanZabierzListaSB->click();
    // 2 boards x 4 = 8 taken: 10 - 8 leaves 2 on hand, and the count of pieces taken goes from 0
    // to 8.
    EXPECT_EQ(TagValue(lines[1], 'i'), "2");
    EXPECT_EQ(TagValue(lines[1], 'u'), "8");
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(ShoppingTest, OneBoardAsksNothingMore) {
    Open({Diode, Resistor, Timer});
    ui().EdytujStanySB->click();
    ui().StanIloscM->setPlainText("<i|40|i> <n|rezystor 1k|n>");
    ui().StanAnalizujListeSB->click();
    // 10 on hand do not cover one board's 40, yet for a single board there is only the information
    // and no question, so the minimum stays unset.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_TRUE(platform.boxes[0].text.endsWith(QString::fromUtf8("Stan wystarczy na 0 płytek.")));
    EXPECT_EQ(lines[1], Resistor);
}

} // namespace
