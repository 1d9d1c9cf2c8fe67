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
#include <optional>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// The leading zeros of 007 and the blank after opis show whether a change keeps stored text as it
// is or rewrites it; GateTest relies on both.
const std::string Resistor = KindLine("Rezystor 1k", "007", "2", "opornik", "opis ", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");
const std::string Diode = KindLine("Dioda", "3", "1", "", "", "0,2");

// The main window on a stock of three kinds, listed as Dioda, Kondensator
// 100nF, Rezystor 1k; errors shown and questions asked.
class KindEditorTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        Open({Resistor, Capacitor, Diode});
        ASSERT_TRUE(platform.boxes.empty());
    }
    // setText() sends no key events, so texts that typing into the price field would not produce,
    // such as a price with blanks around it, can be put in.
    void Fill(const QString& name, const QString& synonyms, const QString& price,
              const QString& description) {
        Ui(*mainF).NazwaRodzajE->setText(name);
        Ui(*mainF).SynonimyRodzajE->setText(synonyms);
        Ui(*mainF).CenaJE->setText(price);
        Ui(*mainF).OpisRodzajM->setPlainText(description);
    }
    const std::vector<std::string> original{Resistor, Capacitor, Diode};
};

TEST_F(KindEditorTest, AddAppendsTheKindAndShowsTheFirstOfTheList) {
    Fill("  Tranzystor BC547 ", " npn ", "2.50", "linia 1\nlinia 2\n");
    Ui(*mainF).NowyRodzajSB->click();
    EXPECT_TRUE(platform.boxes.empty()) << "adding asks nothing";
    ASSERT_EQ(lines.size(), 4u);
    // Name and synonyms lose their outer blanks, each of the two line breaks becomes a blank, the
    // last one included, 2.50 is stored as 2,5, and both quantities start at 0.
    EXPECT_EQ(lines[3], KindLine("Tranzystor BC547", "0", "0", "npn", "linia 1 linia 2 ", "2,5"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "Kondensator 100nF", "Rezystor 1k",
                                                   "Tranzystor BC547"}));
    // After an add the whole list is shown with its first entry selected, and the fields hold that
    // entry, not the one just added.
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Dioda");
}

TEST_F(KindEditorTest, AddAfterEmptyingTheFieldsStoresNoDescriptionAndPriceZero) {
    Select(2);
    Ui(*mainF).WyczyscPolaRadzajeSB->click();
    EXPECT_EQ(lines.packed(), original);
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 2) << "emptying the fields keeps the selection";
    EXPECT_TRUE(Ui(*mainF).NazwaRodzajE->text().isEmpty());
    EXPECT_TRUE(Ui(*mainF).SynonimyRodzajE->text().isEmpty());
    EXPECT_TRUE(Ui(*mainF).CenaJE->text().isEmpty());
    EXPECT_TRUE(Ui(*mainF).OpisRodzajM->toPlainText().isEmpty());
    Ui(*mainF).NazwaRodzajE->setText("Nowy");
    Ui(*mainF).NowyRodzajSB->click();
    ASSERT_EQ(lines.size(), 4u);
    // The price left empty is stored as 0. The emptied description stays empty, unlike a loaded
    // one, which gains a blank when stored again.
    EXPECT_EQ(lines[3], KindLine("Nowy", "0", "0", "", "", "0"));
}

struct Refusal {
    const char* name;
    QString kindName, synonyms, price, description;
    QString message;
    // The price field afterwards: normalised only when the price check ran.
    QString priceAfter;
};

std::ostream& operator<<(std::ostream& out, const Refusal& c) {
    return out << c.name;
}

class AddRefusalTest : public KindEditorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AddRefusalTest, ChangesNothingWithOrWithoutTheBox) {
    const Refusal& c = GetParam();
    // Both passes refuse alike; ShowErrors decides only whether the reason is shown. The fields
    // are filled again in each pass because the price check may have rewritten the price in the
    // first.
    for (const bool showErrors : {true, false}) {
        platform.boxes.clear();
        mainF->Document().Options().ShowErrors = showErrors;
        Fill(c.kindName, c.synonyms, c.price, c.description);
        Ui(*mainF).NowyRodzajSB->click();
        EXPECT_EQ(lines.packed(), original);
        EXPECT_EQ(Ui(*mainF).CenaJE->text(), c.priceAfter);
        if (!showErrors) {
            EXPECT_TRUE(platform.boxes.empty());
            continue;
        }
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::Error);
        EXPECT_EQ(platform.boxes[0].title, QString::fromUtf8("Błąd"));
        EXPECT_EQ(platform.boxes[0].text, c.message);
    }
}

const QString Priceless = QString::fromUtf8("Cena nie jest liczbą!");

// The rows fix the order of the checks. With the name taken or blank, 1.2.3 stays as typed, so the
// price check did not run; with a good name it becomes 1,2,3 and is refused. The marker and
// character rows leave 2.5 with its point, so content is checked before the price too. The name
// with a check mark is refused for that character, not as a second Dioda. QChar(0) is joined in
// separately because a literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Add, AddRefusalTest,
    ::testing::Values(
        Refusal{"ExistingNameAnyCaseBeforeAnyOtherCheck", " rezystor 1K ", "", "1.2.3", "",
                QString::fromUtf8("Element o takiej nazwie istnieje już na liscie!"), "1.2.3"},
        Refusal{"BlankNameBeforePrice", "   ", "", "1.2.3", "", "Nie wpisano nazwy elementu!",
                "1.2.3"},
        Refusal{"PriceNotANumberKeepsNormalisedText", "Nowy", "", " 1.2.3 ", "", Priceless,
                "1,2,3"},
        Refusal{"MarkerInSynonyms", "Nowy", "a|s>b", "2.5", "",
                QString::fromUtf8("Pole Synonimy nie może zawierać znacznika „|s>”!"), "2.5"},
        Refusal{"SettingsMarkerInName", "Nowy <x|", "", "2.5", "",
                QString::fromUtf8("Pole Nazwa nie może zawierać znacznika „<x|”!"), "2.5"},
        Refusal{"LineBreakInName", "No\nwy", "", "2.5", "",
                QString::fromUtf8("Pole Nazwa nie może zawierać znaku końca linii!"), "2.5"},
        Refusal{"ZeroInSynonyms", "Nowy", QString("a") + QChar(0) + "b", "2.5", "",
                QString::fromUtf8("Pole Synonimy nie może zawierać znaku o kodzie 0!"), "2.5"},
        Refusal{"UnencodableNameNotTakenForAnExistingOne", QString::fromUtf8("Dioda✓"), "", "2.5",
                "",
                QString::fromUtf8("Pole Nazwa zawiera znaki, których nie można zapisać w pliku "
                                  "magazynu: ✓"),
                "2.5"},
        Refusal{"UnencodableInDescription", "Nowy", "", "2.5", QString::fromUtf8("10 Ω\n"),
                QString::fromUtf8("Pole Opis zawiera znaki, których nie można zapisać w pliku "
                                  "magazynu: Ω"),
                "2.5"}),
    ::testing::PrintToStringParamName());

// ---- modify and delete with their questions --------------------------------------

enum class Button { Modify, Delete };

struct GateCase {
    const char* name;
    Button button;
    bool askConfirm;
    // Set exactly when askConfirm is: the test dereferences it after a question, and an answer
    // scripted without a question would stay unused.
    std::optional<bool> answer;
    bool changes;
};

std::ostream& operator<<(std::ostream& out, const GateCase& c) {
    return out << c.name;
}

class GateTest : public KindEditorTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ActsOnTheSelectedKindOnlyWhenAllowed) {
    const GateCase& c = GetParam();
    mainF->Document().Options().AskConfirm = c.askConfirm;
    Select(2); // Rezystor 1k, line 0
    // The typed name differs from the stored one, so the question's text shows which of the two it
    // uses: the stored Rezystor 1k.
    Ui(*mainF).NazwaRodzajE->setText("Rezystor 2k");
    if (c.answer) platform.AnswerNext(*c.answer);
    (c.button == Button::Modify ? Ui(*mainF).EdytujRodzajSB : Ui(*mainF).UsunRodzajSB)->click();

    if (c.askConfirm) {
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::Question);
        EXPECT_EQ(platform.boxes[0].title, c.button == Button::Modify ? "Modyfikacja" : "Usuwanie");
        EXPECT_EQ(platform.boxes[0].text,
                  QString::fromUtf8(c.button == Button::Modify
                                        ? "Czy napewno chcesz zmodyfikowac element o nazwie: "
                                        : "Czy napewno chcesz usunac element o nazwie: ") +
                      "Rezystor 1k");
        EXPECT_EQ(Answer(mainF->LastAnswer), *c.answer ? Answer::Yes : Answer::No);
    } else {
        EXPECT_TRUE(platform.boxes.empty());
    }
    if (!c.changes) {
        EXPECT_EQ(lines.packed(), original);
        EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 2);
        return;
    }
    // The unasked and the confirmed click must have the same effect. Delete takes the selected
    // line whatever name was typed.
    if (c.button == Button::Modify) {
        // Quantities as stored; the loaded description gains one blank.
        EXPECT_EQ(lines.packed(), (std::vector<std::string>{KindLine("Rezystor 2k", "007", "2",
                                                                     "opornik", "opis  ", "0,03"),
                                                            Capacitor, Diode}));
    } else {
        EXPECT_EQ(lines.packed(), (std::vector<std::string>{Capacitor, Diode}));
    }
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Dioda");
}

INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    ::testing::Values(GateCase{"ModifyAnsweredYes", Button::Modify, true, true, true},
                      GateCase{"ModifyAnsweredNo", Button::Modify, true, false, false},
                      GateCase{"ModifyUnasked", Button::Modify, false, std::nullopt, true},
                      GateCase{"DeleteAnsweredYes", Button::Delete, true, true, true},
                      GateCase{"DeleteAnsweredNo", Button::Delete, true, false, false},
                      GateCase{"DeleteUnasked", Button::Delete, false, std::nullopt, true}),
    ::testing::PrintToStringParamName());

TEST_F(KindEditorTest, ModifyAndDeleteWithoutSelectionDoNothing) {
    // With index -1 both buttons return without a question or an error box, although a name is
    // filled in and no option was changed.
    Ui(*mainF).CzesciLB->SetItemIndex(-1);
    Ui(*mainF).NazwaRodzajE->setText("Nowy");
    Ui(*mainF).EdytujRodzajSB->click();
    Ui(*mainF).UsunRodzajSB->click();
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(lines.packed(), original);
}

TEST_F(KindEditorTest, ModifyChecksPriceAndContentBeforeAsking) {
    Select(0);
    Ui(*mainF).CenaJE->setText("abc");
    Ui(*mainF).EdytujRodzajSB->click(); // no answer scripted: a question would fail
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, Priceless);
    Ui(*mainF).CenaJE->setText("1");
    Ui(*mainF).OpisRodzajM->setPlainText("a <o| b");
    Ui(*mainF).EdytujRodzajSB->click();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text,
              QString::fromUtf8("Pole Opis nie może zawierać znacznika „<o|”!"));
    // The description still holds the marker from the step before, so getting the message about
    // the name shows that a blank name is checked first.
    Ui(*mainF).NazwaRodzajE->setText(" ");
    Ui(*mainF).EdytujRodzajSB->click();
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].text, "Nie wpisano nazwy elementu!");
    EXPECT_EQ(lines.packed(), original);
}

struct RenameCase {
    const char* name;
    const char* typed;
    bool showErrors;
    // The line of Dioda afterwards; unset when the rename is refused.
    std::optional<std::string> stored;
};

std::ostream& operator<<(std::ostream& out, const RenameCase& c) {
    return out << c.name;
}

class RenameTest : public KindEditorTest, public ::testing::WithParamInterface<RenameCase> {};

// The name typed with real keys; questions are asked, and a question asked
// before a refusal would fail the test, as no answer is scripted for it.
TEST_P(RenameTest, RefusesTheNameOfAnotherKindAsAddingDoes) {
    const RenameCase& c = GetParam();
    mainF->Document().Options().ShowErrors = c.showErrors;
    Select(0); // Dioda, line 2
    QLineEdit* name = Ui(*mainF).NazwaRodzajE;
    name->clear();
    QTest::keyClicks(name, c.typed);
    if (c.stored) platform.AnswerNext(true);
    Ui(*mainF).EdytujRodzajSB->click();
    if (!c.stored) {
        EXPECT_EQ(lines.packed(), original);
        EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 3);
        if (!c.showErrors) {
            EXPECT_TRUE(platform.boxes.empty());
            return;
        }
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].kind, ScriptedPlatform::Kind::Error);
        EXPECT_EQ(platform.boxes[0].title, QString::fromUtf8("Błąd"));
        EXPECT_EQ(platform.boxes[0].text,
                  QString::fromUtf8("Element o takiej nazwie istnieje już na liscie!"));
        EXPECT_TRUE(platform.boxes[0].hasOwner);
        return;
    }
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, "Modyfikacja");
    EXPECT_EQ(lines[2], *c.stored);
    EXPECT_EQ(lines[0], Resistor);
    EXPECT_EQ(lines[1], Capacitor);
}

// A kind is not compared with itself: DIODA for Dioda is accepted, while rezystor 1K is refused
// because another line has that name apart from case and outer blanks. The accepted rows expect a
// description of one blank, since Dioda's empty description gains one when loaded and stored
// again.
INSTANTIATE_TEST_SUITE_P(
    Modify, RenameTest,
    ::testing::Values(
        RenameCase{"AnotherKindsNameInAnyCase", " rezystor 1K ", true, std::nullopt},
        RenameCase{"AnotherKindsNameWithoutTheBox", "Kondensator 100nF", false, std::nullopt},
        RenameCase{"OwnNameInAnotherCase", "DIODA", true,
                   KindLine("DIODA", "3", "1", "", " ", "0,2")},
        RenameCase{"OwnNameAsItIs", "Dioda", true, KindLine("Dioda", "3", "1", "", " ", "0,2")},
        RenameCase{"NewName", "Dioda LED", true, KindLine("Dioda LED", "3", "1", "", " ", "0,2")}),
    ::testing::PrintToStringParamName());

TEST_F(KindEditorTest, ChangesOnANarrowedListActOnItsSelectionThenShowAll) {
    mainF->Document().Options().AskConfirm = false;
    Ui(*mainF).SzukajE->setText("kond");
    Ui(*mainF).SzukajSB->click();
    ASSERT_EQ(Entries(), std::vector<std::string>{"Kondensator 100nF"});
    Ui(*mainF).UsunRodzajSB->click();
    EXPECT_EQ(lines.packed(), (std::vector<std::string>{Resistor, Diode}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "Rezystor 1k"}));
}

TEST_F(KindEditorTest, DeletingTheLastKindEmptiesListAndDetailsButNotTheFields) {
    mainF->Document().Options().AskConfirm = false;
    // Each delete selects the new first entry, so repeated clicks remove Dioda, then Kondensator
    // 100nF, then Rezystor 1k.
    for (int i = 0; i < 3; ++i)
        Ui(*mainF).UsunRodzajSB->click();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 0);
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty());
    // With no entry left to load, the fields keep the kind loaded last.
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Rezystor 1k");
}

TEST_F(KindEditorTest, PriceFieldTakesDigitsSeparatorsAndBackspaceOnly) {
    Ui(*mainF).CenaJE->clear();
    // The letters, the minus and the blank are dropped one by one: 1a.2,-3 x becomes 1.2,3. Both
    // separators are taken, even together, so the field can still hold a text that is no number;
    // the price check of the buttons deals with that.
    QTest::keyClicks(Ui(*mainF).CenaJE, "1a.2,-3 x");
    EXPECT_EQ(Ui(*mainF).CenaJE->text(), "1.2,3");
    QTest::keyClick(Ui(*mainF).CenaJE, Qt::Key_Backspace);
    EXPECT_EQ(Ui(*mainF).CenaJE->text(), "1.2,");
}

} // namespace
