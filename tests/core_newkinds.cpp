// New kinds from an edit list's lines marked <L>: what each line proposes,
// the kind editor's refusals of the edited rows, and the one step that adds
// them.
#include "kinds/newkinds.h"

#include "catalogue/stockchanges.h"
#include "store/orderprice.h"
#include "store/tagged.h"
#include "support/Printers.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::U;

namespace {
using wm::test::operator<<;

// ---- proposals -------------------------------------------------------------

struct ProposalCase {
    // A memo line and the proposal it should give. The text fields default to empty, so a case
    // that expects no proposal, or one with the name alone, can stop early. An empty price means
    // that ProposedPrice gives no text.
    const char* what;
    const char* line;
    bool proposed;
    const char* name = "";
    const char* synonyms = "";
    const char* description = "";
    const char* netPrice = "";   // as shown without VAT
    const char* grossPrice = ""; // as shown with it
};

class ProposalTest : public ::testing::TestWithParam<ProposalCase> {};

// The second line of the memo is the one under test. The first carries no new-kind code and must
// give nothing, so a single proposal shows both that the code was read and that the plain line was
// passed over.
TEST_P(ProposalTest, LineGivesItsTags) {
    const ProposalCase& c = GetParam();
    // Behind a line the analysis found, so the place among the lines counts.
    const QStringList memo = {"<i|1|i> <n|NE555|n>", U(c.line)};
    const std::vector<NewKindProposal> proposals = NewKindProposals(memo);
    if (!c.proposed) {
        EXPECT_TRUE(proposals.empty());
        return;
    }
    ASSERT_EQ(proposals.size(), 1u);
    const NewKindProposal& p = proposals[0];
    EXPECT_EQ(p.line, 1u);
    EXPECT_EQ(p.name, U(c.name));
    EXPECT_EQ(p.synonyms, U(c.synonyms));
    EXPECT_EQ(p.description, U(c.description));
    // The flag asks for the price with VAT. A tag of 0,2074 stays as it is without it and becomes
    // 0,2074 x 1,23 = 0,255102, shown as 0,2551, with it. A price that does not read is empty both
    // ways, yet the line is still proposed.
    EXPECT_EQ(ProposedPrice(p, false), U(c.netPrice));
    EXPECT_EQ(ProposedPrice(p, true), U(c.grossPrice));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProposalTest,
    ::testing::Values(
        ProposalCase{"LcscOrderRow",
                     "<L><i|40|i> <n|NE555DR|n> <c|0,2074|c> <s|LCSC:C7593|s> "
                     "<o|8-SOIC Timer IC|o>",
                     true, "NE555DR", "LCSC:C7593", "8-SOIC Timer IC", "0,2074", "0,2551"},
        ProposalCase{"TmeRowWithPolishLetters",
                     "<L><i|5|i> <n|Złącze ARK 2pin|n> <c|0,5|c> "
                     "<s|TME:ARK2 DG301|s> <o|Złącze śrubowe|o>",
                     true, "Złącze ARK 2pin", "TME:ARK2 DG301", "Złącze śrubowe", "0,5", "0,615"},
        ProposalCase{"TypedLineWithTheNameOnly", "<L><i|2|i> <n| Dioda Zenera 5V1 |n>", true,
                     "Dioda Zenera 5V1"},
        ProposalCase{"TagsInUpperCase", "<L><I|1|I> <N|BC547|N> <C|1|C>", true, "BC547", "", "",
                     "1", "1,23"},
        ProposalCase{"PriceThatDoesNotRead", "<L><i|1|i> <n|X|n> <c|abc|c>", true, "X"},
        ProposalCase{"UnknownAfterAnotherCode", "<I><L><i|x|i> <n|LM317|n>", true, "LM317"},
        ProposalCase{"LineTheAnalysisFound", "<i|3|i> <n|BC547|n>", false},
        ProposalCase{"NameOfSeveralKinds", "<N><i|3|i> <n|10k|n>", false},
        ProposalCase{"Shortage", "<B><i|3|i> <n|NE555|n>", false},
        ProposalCase{"CodeInsideNotInFront", "<i|3|i> <n|A|n> <o|<L>|o>", false}),
    test::ByWhat);

// Either way the price is the stock's finest, four places.
TEST(KindPriceOf, AddsTheVatRoundedToFourPlacesWhenGross) {
    struct Case {
        double given;
        double netto;
        double gross;
    };
    // 0.33333 becomes 0.3333 without VAT and 0.4099959, so 0.41, with it. 12.5 gives 15.375, which
    // fits in four places and keeps its last digit, and zero stays zero.
    for (const Case c : {Case{0.2074, 0.2074, 0.2551}, Case{1, 1, 1.23}, Case{0.01, 0.01, 0.0123},
                         Case{0.33333, 0.3333, 0.41}, Case{0, 0, 0}, Case{12.5, 12.5, 15.375}}) {
        EXPECT_DOUBLE_EQ(KindPriceOf(c.given, true), c.gross) << c.given;
        EXPECT_DOUBLE_EQ(KindPriceOf(c.given, false), c.netto) << c.given;
    }
}

// ---- the rows as edited ----------------------------------------------------

LineList StockOf(const std::vector<std::string>& lines) {
    // Builds the line list that the edited rows are checked against, in the order of the strings
    // given.
    LineList stock;
    for (const std::string& line : lines)
        stock.append(line);
    return stock;
}

// The kinds that edited rows may clash with. They take places 0 and 1, so the first kind added
// later lands at 2. The Polish name makes a clash depend on comparing letters beyond ASCII without
// regard to case.
const std::vector<std::string> Known = {KindLine("NE555", "4", "1", "timer", "", "1,2"),
                                        KindLine(Cp("Łącznik"), "2", "0", "", "", "0,8")};

// The price comes second here because many rows set just the name and price, while the struct
// takes the tick, name, synonyms, price, description and location in that order. The texts are all
// built through U, so two of them swapped would still compile and put a price among the synonyms.
NewKindRow Row(const char* name, const char* price = "", const char* synonyms = "",
               const char* description = "", const char* location = "") {
    return {true, U(name), U(synonyms), U(price), U(description), U(location)};
}

TEST(NewKindLines, RowsBecomeKindLinesWithNothingOnHand) {
    NewKindRow left = Row("BC547");
    left.create = false;
    const std::vector<NewKindRow> rows = {
        Row(" NE555DR ", "0.2551", "LCSC:C7593", "8-SOIC Timer IC", "Szafa A/Szuflada 3"), left,
        Row("Dioda Zenera 5V1"),
        // Unticked, its name counts for nothing.
        Row("bc547", " 1,5 ")};
    const NewKindLines made = NewKindLinesOf(StockOf(Known), rows);
    EXPECT_TRUE(made.refusals.empty());
    // Blanks around the name and the price are dropped, a decimal point is written as a comma and
    // an empty price becomes 0. The location goes whole into the first of the three places, its
    // slash untouched.
    EXPECT_EQ(made.lines, (std::vector<std::string>{
                              KindLine("NE555DR", "0", "0", "LCSC:C7593", "8-SOIC Timer IC ",
                                       "0,2551", {"Szafa A/Szuflada 3", {}, {}}),
                              KindLine("Dioda Zenera 5V1", "0", "0", "", "", "0"),
                              KindLine("bc547", "0", "0", "", "", "1,5")}));
}

// A bad row and the message it earns. The message is compared as a whole, so a change of its
// wording, or of a row number inside it, shows up here.
struct RefusalCase {
    const char* what;
    NewKindRow row;
    const char* reason;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal names its row; the good rows around it are not made either.
TEST_P(RefusalTest, RowIsRefusedAndNothingMade) {
    const RefusalCase& c = GetParam();
    // The bad row sits in the middle, at index 1. The BC547 in front is good by itself and also
    // gives the row "bc547 " something to clash with. The message calls it row 1, because texts
    // for the user count from one while the row field counts from zero.
    const std::vector<NewKindRow> rows = {Row("BC547"), c.row, Row("LM317", "2")};
    const NewKindLines made = NewKindLinesOf(StockOf(Known), rows);
    EXPECT_TRUE(made.lines.empty());
    ASSERT_EQ(made.refusals.size(), 1u);
    EXPECT_EQ(made.refusals[0].row, 1u);
    EXPECT_EQ(made.refusals[0].reason, U(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusalTest,
    ::testing::Values(
        RefusalCase{"ExistingNameInAnotherCase", Row("ne555"),
                    "Element o takiej nazwie istnieje już na liscie!"},
        RefusalCase{"ExistingNameWithPolishLetters", Row(" ŁĄCZNIK"),
                    "Element o takiej nazwie istnieje już na liscie!"},
        RefusalCase{"NameTwiceAmongTheRows", Row("bc547 "), "Taka nazwa jest już w wierszu 1!"},
        RefusalCase{"EmptyName", Row("  "), "Nie wpisano nazwy elementu!"},
        RefusalCase{"PriceWithTwoCommas", Row("X", "1,2,3"), "Cena nie jest liczbą!"},
        RefusalCase{"PriceOfLetters", Row("X", "abc"), "Cena nie jest liczbą!"},
        RefusalCase{"MarkerInTheName", Row("X |n> Y"),
                    "Pole Nazwa nie może zawierać znacznika „|n>”!"},
        RefusalCase{"MarkerInTheSynonyms", Row("X", "", "a <c| b"),
                    "Pole Synonimy nie może zawierać znacznika „<c|”!"},
        RefusalCase{"MarkerInTheDescription", Row("X", "", "", "opis <o|"),
                    "Pole Opis nie może zawierać znacznika „<o|”!"},
        RefusalCase{"MarkerInTheLocation", Row("X", "", "", "", "A <l|"),
                    "Pole Lokalizacja nie może zawierać znacznika „<l|”!"},
        RefusalCase{"CharacterTheCodePageLacks", Row("X 日本 Y"),
                    "Pole Nazwa zawiera znaki, których nie można zapisać w pliku magazynu: 日 本"}),
    test::ByWhat);

TEST(NewKindLines, EveryRefusedRowIsNamedInTheBox) {
    // The first A is good and the second is refused, so a repeated name is blamed on the later
    // row. RefusalsText needs the rows as well, to quote the name as typed, and adds one to the
    // index: the second A is at index 2 and is shown as row 3.
    const std::vector<NewKindRow> rows = {Row("NE555"), Row("A"), Row("A"), Row("B", "x")};
    const NewKindLines made = NewKindLinesOf(StockOf(Known), rows);
    EXPECT_TRUE(made.lines.empty());
    EXPECT_EQ(RefusalsText(rows, made.refusals),
              U("Wiersz 1 („NE555”): Element o takiej nazwie istnieje już na liscie!\n"
                "Wiersz 3 („A”): Taka nazwa jest już w wierszu 2!\n"
                "Wiersz 4 („B”): Cena nie jest liczbą!"));
}

// The lines of rows made under another name name those kinds; the others
// stay as typed.
TEST(NamedAfterNewKinds, LinesOfRenamedRowsNameTheirKinds) {
    // Five lines but four proposals: the NE555 line has no new-kind code, so from there on
    // proposal k belongs to memo line k + 1. Rows pair with proposals by place, and mixing up the
    // two counts would rename the wrong line.
    const QStringList memo = {"<L><i|1|i> <n|A|n> <c|1|c>", "<i|2|i> <n|NE555|n>",
                              "<L><I|3|I> <N|b|N> <o|x|o>", "<L><i|4|i> <n|C|n>",
                              "<L><i|5|i> <n| D |n>"};
    const std::vector<NewKindProposal> proposals = NewKindProposals(memo);
    ASSERT_EQ(proposals.size(), 4u);
    // An unticked row makes no kind, so the line naming C must keep its name although the row says
    // C2.
    NewKindRow left = Row("C2");
    left.create = false;
    const std::vector<NewKindRow> rows = {Row(" Dioda A "), Row("B"), left, Row("D")};
    // The name is trimmed before it goes in. A change of letter case alone counts, so b becomes B
    // inside tags that stay in upper case. Blanks alone do not: the last line already names D and
    // is left as typed.
    EXPECT_EQ(
        NamedAfterNewKinds(memo, proposals, rows),
        (QStringList{"<L><i|1|i> <n|Dioda A|n> <c|1|c>", "<i|2|i> <n|NE555|n>",
                     "<L><I|3|I> <N|B|N> <o|x|o>", "<L><i|4|i> <n|C|n>", "<L><i|5|i> <n| D |n>"}));
}

// ---- the step ----------------------------------------------------------------

TEST(AddNewKinds, OneUndoTakesThemAllBackByteForByte) {
    Catalogue stock;
    stock.assign(PackedLines(Known));
    StockChanges changes(stock, [] { return std::string("2027-01-02 10:00:00"); });
    changes.Reset();
    // Copied into strings, since the stock's own lines change under the steps that follow.
    const std::vector<std::string> before(stock.packed().begin(), stock.packed().end());
    const NewKindLines made = NewKindLinesOf(
        stock.lineList(), {Row("NE555DR", "0,2551"), Row("BC547"), Row("LM317", "2")});
    ASSERT_TRUE(made.refusals.empty());
    {
        // The inner block ends the step's life before the stock and the undo list are read.
        ChangeStep step = changes.Begin("zamówienie LCSC");
        AddNewKinds(step, made.lines);
    }
    std::vector<std::string> after = before;
    after.insert(after.end(), made.lines.begin(), made.lines.end());
    EXPECT_EQ(std::vector<std::string>(stock.packed().begin(), stock.packed().end()), after);
    // Two known kinds and two new ones stand before it, and the name is found in another letter
    // case.
    EXPECT_EQ(FindKindIndex(stock.lineList(), "lm317"), 4);
    ASSERT_EQ(changes.UndoSteps().size(), 1u);
    changes.Undo();
    EXPECT_EQ(std::vector<std::string>(stock.packed().begin(), stock.packed().end()), before);
    EXPECT_EQ(FindKindIndex(stock.lineList(), "NE555DR"), -1);
    // A single undo empties the list, so the three kinds went in together.
    EXPECT_FALSE(changes.CanUndo());
    changes.Redo();
    EXPECT_EQ(std::vector<std::string>(stock.packed().begin(), stock.packed().end()), after);
}

} // namespace
