/*
 * Plays a user of the main window's edit list: text goes into the memo, a button is clicked, and
 * the outcome is read from the boxes the scripted platform recorded, the lines left in the memo
 * and the packed lines of the stock. Open comes first, because the helpers work on the window and
 * stock it sets up. A file or an answer is scripted before the click that asks for it. Adding and
 * taking mark faulty lines with the same codes as the analysis, so the tests check the memo as
 * closely as the stock.
 */
#include "app/ui/MainForm.h"
#include "stock/editlist_text.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/Printers.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

// The whole text of the error box, compared character for character, blanks and line breaks
// included. The analysis and adding show it as it is.
const QString Problems = QString::fromUtf8(
    "Wystąpiły problemy podczas analizy listy elementów. Linie o błednej składni zostały "
    "usunięte. Poniższe kody zostały dodane do linii w których występują błedy: \n \n <L> - "
    "element nie występuje na liscie magazynowej \n <N> - nazwa elementu nie jest jednoznaczna "
    "(występuje wiecej takich elementów) \n <I> - ilosc elementów nie jest liczbą");
// Taking can also fail for want of stock, so its error box explains one code more.
const QString ProblemsWithShortage =
    Problems + QString::fromUtf8(" \n <B> - brak wystarczajacej ilosci elementów w magazynie");
// Also the opening of the longer shortage texts, which tests build by appending to it.
const QString Found = QString::fromUtf8("Analiza listy elementów została zakończona pomyslnie. "
                                        "Wszystkie rodzaje elementów zostały odnalezione.");

// Gives the kind's complete packed line, so comparing it with an entry of lines also proves that
// the name, synonym and price stayed as they were. Tests use the synonym "opornik" to name the
// kind in another way.
std::string Resistor(const char* onHand, const char* used = "0") {
    return KindLine("R1", onHand, used, "opornik", "", "0");
}
// The Polish letters are stored in the stock's Windows-1250 form, while the memo holds Unicode, so
// a match on this kind also exercises the conversion and the case folding of Ł, Ż and Ó.
std::string Switch(const char* onHand, const char* used = "0") {
    return KindLine(Cp("Łącznik żółty"), onHand, used, Cp("przełącznik"), "", "0");
}

// The main window on a few kinds, the first of the sorted list selected (Ł
// comes before R), and the edit-list panel shown; every box allowed unless a
// test clears it.
class EditListTest : public test::MainWindowTest<> {
protected:
    // Checks that opening showed no box, so the boxes a test counts later come from its own
    // clicks. Indexes differ between the two views: lines keeps the order given here, with R1 at
    // 0, while the sorted list box has Łącznik at 0 and R1 at 1.
    void Open(std::vector<std::string> kinds, bool boxes = true) {
        MainWindowTest::Open(std::move(kinds), boxes);
        ASSERT_TRUE(platform.boxes.empty());
        Ui(*mainF).EdytujStanyP->show();
    }
    void SetMemo(const QStringList& memo) { Ui(*mainF).StanIloscM->setPlainText(memo.join('\n')); }
    // An emptied memo reads as an empty list, not as one blank line; the isEmpty checks count on
    // that.
    QStringList Memo() const { return SplitMemoText(Ui(*mainF).StanIloscM->toPlainText()); }
    // Leaves the recorded boxes in place, so a test can go on to read their texts by index.
    void ExpectBoxes(const std::vector<std::pair<Kind, QString>>& expected) {
        test::ExpectBoxes(platform, expected);
    }
    QString Details() const { return Ui(*mainF).InfoM->toPlainText(); }
};

// ---- Analysis -----------------------------------------------------------------

TEST_F(EditListTest, AnalysisReportsEachVerdict) {
    Open({Resistor("4"), Switch("1")});
    // The memo is still empty: a list with no lines counts as fully found and gives the first of
    // the three boxes.
    Ui(*mainF).StanAnalizujListeSB->click();
    // Either line alone fits the 4 on hand. Only their sum, 2 + 3 = 5, falls short, so <B> shows
    // that lines differing in case are merged before the stock is compared.
    SetMemo({"<i|2|i> <n|R1|n>", "<i|3|i> <n|r1|n>"});
    Ui(*mainF).StanAnalizujListeSB->click();
    EXPECT_EQ(Memo(), QStringList{"<B><i|5|i> <n|R1|n>"}) << "merged, then short";
    // The blank line is dropped without a code, and the unknown name turns the box into an error.
    SetMemo({"<i|1|i> <n|R1|n>", "", "<i|1|i> <n|BC547|n>"});
    Ui(*mainF).StanAnalizujListeSB->click();
    EXPECT_EQ(Memo(), (QStringList{"<i|1|i> <n|R1|n>", "<L><i|1|i> <n|BC547|n>"}));
    ExpectBoxes({{Kind::Info, QString::fromUtf8("Analiza Zakończona")},
                 {Kind::Info, QString::fromUtf8("Analiza Zakończona")},
                 {Kind::Error, "Problemy z Lista"}});
    EXPECT_EQ(platform.boxes[0].text, Found);
    // One board needs 5 and 4 are on hand, which is enough for 0 whole boards.
    EXPECT_EQ(platform.boxes[1].text,
              Found + QString::fromUtf8(" Niektórych elementów nie ma w magazynie w żądanej "
                                        "ilosci, zostały one oznaczone kodem <B>\n\nStan "
                                        "wystarczy na 0 płytek."));
    EXPECT_EQ(platform.boxes[2].text, Problems);
    EXPECT_EQ(lines[0], Resistor("4")) << "the analysis never changes the stock";
}

TEST_F(EditListTest, AnalysisWithBoxesClearedStillMarksTheMemo) {
    Open({Resistor("4"), Switch("1")}, false);
    // Codes add up on one line: "x" is no number and BC547 no kind, hence <I><L>. The synonym
    // finds R1, where 9 is more than 4, and stays as typed.
    SetMemo({"<i|x|i> <n|BC547|n>", "<i|9|i> <n|opornik|n>"});
    Ui(*mainF).StanAnalizujListeSB->click();
    EXPECT_EQ(Memo(), (QStringList{"<I><L><i|x|i> <n|BC547|n>", "<B><i|9|i> <n|opornik|n>"}));
    SetMemo({"<i|1|i> <n|R1|n>"});
    Ui(*mainF).StanAnalizujListeSB->click();
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(EditListTest, KindThatDoesNotReadStopsTheAnalysisWithCodesShown) {
    Open({Resistor("4"), Switch("1")});
    lines.replace(1, Switch("x")); // a file holding it would fail at start-up
    // Three lines show how far the analysis gets: the first receives its code, the second loses
    // its old <B> before its kind's count fails to read, and the third is never reached, so it
    // keeps even its old code.
    SetMemo(
        {"<i|1|i> <n|BC547|n>", QString::fromUtf8("<B><i|1|i> <n|łącznik ŻÓŁTY|n>"), "<L>after"});
    Ui(*mainF).StanAnalizujListeSB->click();
    ExpectBoxes({{Kind::StandardError, "Warmelio"}});
    // The row named is the index in lines plus 2, here 1 + 2 = 3.
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("'x' nie jest poprawną liczbą całkowitą (rodzaj „Łącznik żółty”, "
                                "wiersz 3 pliku)."));
    EXPECT_EQ(Memo(), (QStringList{"<L><i|1|i> <n|BC547|n>",
                                   QString::fromUtf8("<i|1|i> <n|łącznik ŻÓŁTY|n>"), "<L>after"}));
}

TEST_F(EditListTest, LostCharacterMatchesNoKindAndStaysAsTyped) {
    Open({KindLine("R\x1A", "5", "0", "", "", "0"), Resistor("4")});
    // The check mark has no place in Windows-1250. If it were turned into the substitute 0x1A, the
    // typed name would equal the first kind's and the add would raise the wrong count.
    const QString typed = QString::fromUtf8("<i|1|i> <n|R\xE2\x9C\x93|n>");
    SetMemo({typed});
    Ui(*mainF).StanDodajListaSB->click();
    EXPECT_EQ(Memo(), QStringList{"<L>" + typed});
    EXPECT_EQ(lines[0], KindLine("R\x1A", "5", "0", "", "", "0"));
}

// ---- Adding and taking --------------------------------------------------------

TEST_F(EditListTest, AddAppliesTheMergedListAndShowsOnlyTheDetails) {
    Open({Resistor("4", "1"), Switch("1")});
    // Taken before the click, to compare with the total afterwards.
    const int32_t totalBefore = mainF->Document().Stock().Totals().TotalAvailable;
    // R1 goes from 4 to 4 + 2 + 30 = 36 and the switch from 1 to 2, so the total grows by 33. The
    // used count of R1 stays 1.
    SetMemo({"<i|2|i> <n|R1|n>", "<i|30|i> <n|r1|n>", QString::fromUtf8("<i|1|i> <n|ŁĄCZNIK|n>")});
    Ui(*mainF).StanDodajListaSB->click();
    ExpectBoxes({{Kind::Info, "Dodawanie"}});
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("Towary z listy zostały pomyslnie dodane do magazynu"));
    EXPECT_EQ(lines[0], Resistor("36", "1"));
    EXPECT_EQ(lines[1], Switch("2"));
    EXPECT_TRUE(Memo().isEmpty());
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
    EXPECT_EQ(mainF->Document().Stock().Totals().TotalAvailable, totalBefore + 33)
        << "the totals follow the stock without a RefreshKindList";
    // The details belong to the selected kind, the switch, which is entry 0 of the list box but
    // entry 1 of lines.
    EXPECT_TRUE(Details().contains(QString::fromUtf8("Dostępne (szt.): 2\n")))
        << Details().toStdString();
}

TEST_F(EditListTest, AddWithErrorsChangesNothing) {
    Open({Resistor("10"), Switch("1")});
    // The first line is valid, yet it must not be added either: one faulty line holds back the
    // whole list.
    SetMemo({"<i|1|i> <n|R1|n>", "<i|1|i> <n|BC547|n>"});
    Ui(*mainF).StanDodajListaSB->click();
    // A sum beyond the 32-bit range is no number either.
    SetMemo({"<i|2147483640|i> <n|R1|n>"});
    // The quantity itself still fits, 7 below the largest 32-bit value; with the 10 on hand it
    // would be 2147483650, so the line gets <I>.
    Ui(*mainF).StanDodajListaSB->click();
    ExpectBoxes({{Kind::Error, "Problemy z Lista"}, {Kind::Error, "Problemy z Lista"}});
    EXPECT_EQ(platform.boxes[0].text, Problems) << "no <B> line when adding";
    EXPECT_EQ(Memo(), QStringList{"<I><i|2147483640|i> <n|R1|n>"});
    EXPECT_EQ(lines[0], Resistor("10"));
}

TEST_F(EditListTest, AddWithBoxesClearedIsSilent) {
    Open({Resistor("1"), Switch("1")}, false);
    SetMemo({"<i|5|i> <n|R1|n>"});
    Ui(*mainF).StanDodajListaSB->click();
    // The successful add emptied the memo, so it is filled again. With no box, the code in the
    // memo is the only sign of the failure.
    SetMemo({"<i|5|i> <n|R2|n>"});
    Ui(*mainF).StanDodajListaSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines[0], Resistor("6"));
    EXPECT_EQ(Memo(), QStringList{"<L><i|5|i> <n|R2|n>"});
}

// Against 4 resistors and 1 switch, the first line takes exactly what is there and is not short,
// while the second lacks one.
const QStringList ShortList = {"<i|4|i> <n|opornik|n>",
                               QString::fromUtf8("<i|2|i> <n|ŁĄCZNIK żółty|n>")};

TEST_F(EditListTest, TakeWithShortageAnsweredYesSkipsTheShortLines) {
    Open({Resistor("4", "1"), Switch("1", "7")});
    SetMemo(ShortList);
    // Has to precede the click, since the question is asked and answered while the click is
    // handled.
    platform.AnswerNext(true);
    Ui(*mainF).StanZabierzListaSB->click();
    ExpectBoxes(
        {{Kind::Question, QString::fromUtf8("Brak Elementów")}, {Kind::Info, "Zabieranie"}});
    EXPECT_EQ(platform.boxes[0].text,
              Found + QString::fromUtf8(" Niektórych elementów nie ma w magazynie w żądanej "
                                        "ilosci. Czy chcesz je pominąc?"));
    EXPECT_EQ(platform.boxes[1].text,
              QString::fromUtf8("Towary z listy zostały pomyslnie zabrane z magazynu"));
    EXPECT_EQ(Answer(mainF->LastAnswer), Answer::Yes);
    // On hand 4 - 4 = 0 and used 1 + 4 = 5. The switch keeps its 1 piece, as a short line is
    // skipped whole and not taken in part.
    EXPECT_EQ(lines[0], Resistor("0", "5"));
    EXPECT_EQ(lines[1], Switch("1", "7"));
    // Lines that were taken leave the memo; the skipped one stays with its code.
    EXPECT_EQ(Memo(), QStringList{"<B>" + ShortList[1]});
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    mainF->ShowKindInfo();
    EXPECT_TRUE(Details().contains(QString::fromUtf8("Dostępne (szt.): 0\nUżyte (ogólnie): 5")));
}

TEST_F(EditListTest, TakeWithShortageAnsweredNoChangesNothing) {
    Open({Resistor("4", "1"), Switch("1", "7")});
    SetMemo(ShortList);
    platform.AnswerNext(false);
    Ui(*mainF).StanZabierzListaSB->click();
    ExpectBoxes({{Kind::Question, QString::fromUtf8("Brak Elementów")}});
    EXPECT_EQ(Answer(mainF->LastAnswer), Answer::No);
    EXPECT_EQ(lines[0], Resistor("4", "1"));
    // Refusing leaves the stock alone, but the code set before the question remains.
    EXPECT_EQ(Memo(), (QStringList{ShortList[0], "<B>" + ShortList[1]}));
}

TEST_F(EditListTest, TakeWithQuestionsClearedGoesOnAsAfterYes) {
    Open({Resistor("4", "1"), Switch("1", "7")}, false);
    // Starts from a value other than 0, so the check below proves that the take itself resets it
    // when no question is shown.
    mainF->LastAnswer = 7;
    SetMemo(ShortList);
    Ui(*mainF).StanZabierzListaSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(mainF->LastAnswer, 0);
    EXPECT_EQ(lines[0], Resistor("0", "5"));
    EXPECT_EQ(Memo(), QStringList{"<B>" + ShortList[1]});
}

TEST_F(EditListTest, TakeWithErrorsNamesTheShortageCode) {
    Open({Resistor("4"), Switch("1")});
    // With an unknown name in the list no question is asked, and R1 is not taken although it is in
    // stock.
    SetMemo({"<i|1|i> <n|R1|n>", "<i|1|i> <n|BC547|n>"});
    Ui(*mainF).StanZabierzListaSB->click();
    ExpectBoxes({{Kind::Error, "Problemy z Lista"}});
    EXPECT_EQ(platform.boxes[0].text, ProblemsWithShortage);
    EXPECT_EQ(Memo(), (QStringList{"<i|1|i> <n|R1|n>", "<L><i|1|i> <n|BC547|n>"}));
    EXPECT_EQ(lines[0], Resistor("4"));
}

TEST_F(EditListTest, TakeStopsAtAKindWhoseUsedCountDoesNotRead) {
    Open({Resistor("4", "1"), Switch("5"), KindLine("C1", "3", "0", "", "", "0")});
    // Only the used count is unreadable. The 5 on hand still read, so the fault shows while the
    // kinds are being taken, after R1 has been done.
    lines.replace(1, Switch("5", "x"));
    SetMemo(
        {"<i|1|i> <n|R1|n>", QString::fromUtf8("<i|1|i> <n|łącznik żółty|n>"), "<i|1|i> <n|C1|n>"});
    Ui(*mainF).StanZabierzListaSB->click();
    ExpectBoxes({{Kind::StandardError, "Warmelio"}});
    // R1 stays taken, 4 to 3 and 1 to 2, and its line has left the memo. The failing line and
    // those after it remain, so the memo holds what is still to be taken.
    EXPECT_EQ(lines[0], Resistor("3", "2"));
    EXPECT_EQ(lines[2], KindLine("C1", "3", "0", "", "", "0"));
    EXPECT_EQ(Memo(),
              (QStringList{QString::fromUtf8("<i|1|i> <n|łącznik żółty|n>"), "<i|1|i> <n|C1|n>"}));
}

// ---- Loading, inserting, clearing ------------------------------------------------

TEST_F(EditListTest, LoadingAsksForATextFileAndCancelKeepsTheMemo) {
    Open({Resistor("4"), Switch("1")});
    SetMemo({"kept"});
    // No file has been scripted, which stands for a cancelled dialog.
    Ui(*mainF).StanZPlikuSB->click();
    EXPECT_EQ(platform.lastFilters,
              (QList<FileFilter>{{"txt", "*.txt"},
                                 {QString::fromUtf8("Lista części CSV"), "*.csv"},
                                 {"Wszystkie pliki", "*"}}))
        << "the text files' filter first, so still the default";
    EXPECT_EQ(Memo(), QStringList{"kept"});
    // A missing file empties the memo without a box, unlike one that exists but cannot be read.
    platform.ChooseFile(dir.path() + "/missing.txt");
    Ui(*mainF).StanZPlikuSB->click();
    EXPECT_TRUE(Memo().isEmpty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(EditListTest, Utf8FileWithPolishNamesMatchesTheWindows1250Stock) {
    Open({Resistor("4"), Switch("1")});
    const QString path = dir.path() + "/lista.txt";
    // The literals are split before "cznik" because c is a hexadecimal digit and would be read as
    // part of the escape. The file starts with a byte order mark, which must not reach the first
    // line.
    test::WriteBytes(path, "\xEF\xBB\xBF<i|2|i> <n|\xC5\x81\xC4\x85" // Łą
                           "cznik \xC5\xBB\xC3\x93\xC5\x81TY|n>\n"   // ŻÓŁTY
                           "<i|3|i> <n|\xC5\x82\xC4\x85"
                           "cznik \xC5\xBC\xC3\xB3\xC5\x82ty|n>\n");
    platform.ChooseFile(path);
    Ui(*mainF).StanZPlikuSB->click();
    EXPECT_EQ(Memo(), (QStringList{QString::fromUtf8("<i|2|i> <n|Łącznik ŻÓŁTY|n>"),
                                   QString::fromUtf8("<i|3|i> <n|łącznik żółty|n>")}));
    Ui(*mainF).StanDodajListaSB->click();
    // Both spellings name one kind: 1 + 2 + 3 = 6.
    EXPECT_EQ(lines[1], Switch("6"));
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(EditListTest, Windows1250FileLoadsLineByLine) {
    Open({Resistor("4"), Switch("1")});
    const QString path = dir.path() + "/lista.txt";
    // There is no byte order mark here. Each CR LF ends one line, the blank line in the middle is
    // kept, and the last line end adds none.
    test::WriteBytes(path, Cp("<i|1|i> <n|Łącznik żółty|n>\r\n\r\n<i|1|i> <n|R1|n>\r\n"));
    platform.ChooseFile(path);
    Ui(*mainF).StanZPlikuSB->click();
    EXPECT_EQ(Memo(), (QStringList{QString::fromUtf8("<i|1|i> <n|Łącznik żółty|n>"), "",
                                   "<i|1|i> <n|R1|n>"}));
}

TEST_F(EditListTest, UnreadableFileIsReportedAfterTheMemoIsEmptied) {
    Open({Resistor("4"), Switch("1")});
    const QString path = dir.path() + "/lista.txt";
    // Permission bits do not stop root, so root gets a link to a file that opens but fails when
    // read from its start.
    if (geteuid() == 0) {
        ASSERT_TRUE(QFile::link("/proc/self/mem", path));
    } else {
        test::WriteBytes(path, "x");
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    // Gives the memo something to lose, so the last check shows that it was emptied although the
    // read failed.
    SetMemo({"old"});
    platform.ChooseFile(path);
    Ui(*mainF).StanZPlikuSB->click();
    ExpectBoxes({{Kind::StandardError, "Warmelio"}});
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(EditListTest, InsertingNeedsASelectionAndTheShownPanel) {
    Open({Resistor("4"), Switch("1")});
    Ui(*mainF).EdytujStanyP->hide();
    test::DoubleClickSelected(*mainF);
    EXPECT_TRUE(Memo().isEmpty());
    Ui(*mainF).EdytujStanyP->show();
    // The trailing line break leaves the cursor's last line empty; the insertion must fill it and
    // not leave a gap.
    Ui(*mainF).StanIloscM->setPlainText("<i|2|i> <n|R1|n>\n");
    test::DoubleClickSelected(*mainF);
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    Ui(*mainF).StanuElementWstawSB->click();
    // A second click adds a second line for the same kind; merging is left to the analysis, adding
    // and taking.
    Ui(*mainF).StanuElementWstawSB->click();
    EXPECT_EQ(Memo(),
              (QStringList{"<i|2|i> <n|R1|n>", QString::fromUtf8("<i|1|i> <n|Łącznik żółty|n>"),
                           "<i|1|i> <n|R1|n>", "<i|1|i> <n|R1|n>"}));
    // With nothing selected the double click inserts nothing, so the count stays 4.
    Ui(*mainF).CzesciLB->SetItemIndex(-1);
    test::DoubleClickSelected(*mainF);
    EXPECT_EQ(Memo().size(), 4);
    Ui(*mainF).StanyOknoWyczyscSB->click();
    EXPECT_TRUE(Ui(*mainF).StanIloscM->toPlainText().isEmpty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(EditListTest, NoBreakSpaceInANameSurvivesTheMemo) {
    // The literal is split because the digit 1 would otherwise be read as part of the escape.
    Open({Resistor("4"), KindLine("C\xA0"
                                  "1",
                                  "2", "0", "", "", "0")});
    Ui(*mainF).CzesciLB->SetItemIndex(0);
    test::DoubleClickSelected(*mainF);
    // Qt's toPlainText returns a no-break space as a plain one, and a name read that way would
    // match no kind. The result is therefore checked in the stock, 2 + 1 = 3, and not through
    // Memo.
    Ui(*mainF).StanDodajListaSB->click();
    EXPECT_EQ(lines[1], KindLine("C\xA0"
                                 "1",
                                 "3", "0", "", "", "0"));
    ExpectBoxes({{Kind::Info, "Dodawanie"}});
}

} // namespace
