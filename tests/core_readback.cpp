// What the program writes reads back as written: values the kind editor lets
// through, kind lines rebuilt with new counts, numbers at the edges of their
// range; and the kind list's comparison agrees with the sort that orders it.
#include "catalogue/catalogue.h"
#include "catalogue/collation.h"
#include "catalogue/kindorder.h"
#include "kinds/kindeditor.h"
#include "stock/editlist.h"
#include "stock/singlechange.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/tagged.h"
#include "support/OneStep.h"

#include <cfloat>
#include <gtest/gtest.h>

using namespace wm;

namespace {

using test::AddEditList;
using test::TakeEditList;

// ---- values of the kind editor -----------------------------------------------

struct ValueCase {
    const char* name;
    const char* typed;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.name;
}

class EditorValueTest : public ::testing::TestWithParam<ValueCase> {};

// Each text either is refused or reads back from every field of the line.
TEST_P(EditorValueTest, RefusedOrReadsBackInEveryField) {
    const EditorValue value = EditorText("Nazwa", GetParam().typed);
    const std::string& v = value.stored;
    bool readsBack = true;
    for (const char field : {'n', 's', 'o'}) {
        const std::string name = field == 'n' ? v : "n";
        const std::string synonyms = field == 's' ? v : "";
        const std::string description = field == 'o' ? v : "";
        const std::string line = KindLine(name, "1", "2", synonyms, description, "0");
        readsBack = readsBack && TagValue(line, 'n') == name && TagValue(line, 'i') == "1" &&
                    TagValue(line, 'u') == "2" && TagValue(line, 's') == synonyms &&
                    TagValue(line, 'o') == description && TagValue(line, 'c') == "0";
    }
    EXPECT_EQ(value.refusal.isEmpty(), readsBack) << "refusal: " << value.refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Typed, EditorValueTest,
    ::testing::Values(ValueCase{"Plain", "Rezystor 1k"},
                      ValueCase{"EndsWithOpeningPieceOfALaterKey", "Rezystor <i"},
                      ValueCase{"EndsWithOpeningPieceOfSynonyms", "x<s"},
                      ValueCase{"StartsWithClosingPieceOfALaterKey", "u> Rezystor"},
                      ValueCase{"StartsWithClosingPieceOfItsOwnKey", "n>"},
                      ValueCase{"WholeMarkerInside", "a<c|b"},
                      ValueCase{"LoneBracketsAndBars", "<|> a | <b> c>"},
                      ValueCase{"PieceOfNoKey", "z> a <z"}),
    ::testing::PrintToStringParamName());

TEST(EditorValue, RefusalNamesThePieceAsTyped) {
    EXPECT_EQ(EditorText("Nazwa", "Rezystor <i").refusal,
              QString::fromUtf8("Pole Nazwa nie może zawierać znacznika „<i”!"));
    EXPECT_EQ(EditorText("Synonimy", "u> x").refusal,
              QString::fromUtf8("Pole Synonimy nie może zawierać znacznika „u>”!"));
}

// ---- kind lines rebuilt with new counts --------------------------------------

// Hand-edited: the name holds the fields that a reader finds first.
const std::string MarkersInName = "<n|R <i|10|i> <u|0|u>|n> <i|3|i> <u|1|u> <s||s> <o||o> <c|1|c>";

TEST(RebuiltKindLine, KeepsValuesAndRefusesALineThatWouldReadOtherwise) {
    const std::string line = KindLine("R1", "5", "2", "syn", "opis ", "0,5");
    EXPECT_EQ(RebuiltKindLine(line + " obcy tekst", "7", "3"),
              KindLine("R1", "7", "3", "syn", "opis ", "0,5"));
    EXPECT_THROW(RebuiltKindLine(MarkersInName, "8", "2"), ConversionError);
    try {
        RebuiltKindLine(MarkersInName, "8", "2");
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "Linia elementu „R <i|10|i> <u|0|u>” zawiera znaczniki pól w "
                                   "wartościach i po zmianie zostałaby odczytana inaczej; popraw "
                                   "ją w pliku magazynu");
    }
}

// Before, the change was reported done while the counts read as before.
TEST(RebuiltKindLine, StockChangesOfSuchALineStopWithoutChangingIt) {
    EXPECT_THROW(AddPieces(MarkersInName, "1"), ConversionError);
    EXPECT_THROW(TakePieces(MarkersInName, "1"), ConversionError);

    Catalogue stock;
    stock.assign({KindLine("C1", "4", "0", "", "", "1"), MarkersInName});
    EditList list({"<i|1|i> <n|C1|n>", "<i|1|i> <n|r <i|10|i> <u|0|u>|n>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Take), VerdictOk);
    EXPECT_THROW(TakeEditList(list, stock), ConversionError);
    // The line before it applied, the faulty one and its line untouched.
    EXPECT_EQ(stock[0], KindLine("C1", "3", "1", "", "", "1"));
    EXPECT_EQ(stock[1], MarkersInName);
    EXPECT_EQ(list.Lines().size(), 1u);
}

// ---- numbers at the edges ------------------------------------------------------

TEST(WrittenNumbers, ReadBackAtTheEdgesOfTheirRange) {
    for (const int32_t v : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX})
        EXPECT_EQ(TryReadWhole(WriteWhole(v)), v);
    // Rounded to 15 digits the largest doubles would pass the largest double.
    EXPECT_EQ(WriteFrac(DBL_MAX), "1,79769313486231E308");
    EXPECT_EQ(WriteFrac(-DBL_MAX), "-1,79769313486231E308");
    for (const double v : {DBL_MAX, -DBL_MAX, 1.797693134862315e308, DBL_MIN, DBL_TRUE_MIN,
                           -DBL_TRUE_MIN, 1e15, 1e-5, 0.1 + 0.2}) {
        const auto read = TryReadFrac(WriteFrac(v));
        ASSERT_TRUE(read.has_value()) << WriteFrac(v);
        EXPECT_NEAR(*read, v, std::abs(v) * 1e-14) << WriteFrac(v);
    }
    // A price typed as digits only, as the editor lets through, is stored so.
    const std::string digits = "1797693134862315" + std::string(293, '0');
    const auto stored = StoredPrice(QString::fromStdString(digits));
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(TryReadFrac(*stored).has_value()) << *stored;
}

// ---- the kind list's order ---------------------------------------------------------

// A name of characters the collation ignores (0x7F) sorts equal to the empty
// name; placing a new kind compares as the sort did.
TEST(KindOrder, ComparisonAgreesWithTheSortOnIgnoredCharacters) {
    const KindCollation& collation = KindCollation::Instance();
    EXPECT_EQ(collation.Compare("\x7F", ""), 0);
    EXPECT_EQ(collation.Compare("", "\x7F"), 0);
    EXPECT_LT(collation.Compare("", "a"), 0);

    Catalogue lines;
    lines.assign({KindLine("\x7F", "1", "0", "", "", "0"), KindLine("b", "1", "0", "", "", "0")});
    lines.Order();
    lines.append(KindLine("", "1", "0", "", "", "0"));
    lines.Order();
    lines.append(KindLine("\x7F\x7F", "1", "0", "", "", "0"));
    const std::vector<uint32_t> followed = lines.Order();
    std::vector<std::string_view> names;
    for (const std::string_view line : lines.packed())
        names.push_back(TagValue(line, 'n'));
    EXPECT_EQ(followed, CollationOrder(names));
}

} // namespace
