/*
 * Checks the way from kinds below their minimum to a shopping list and its exports, and the
 * counting of edit lists for several boards. Stock lines become a Catalogue, ShoppingList draws
 * rows from it, and the exports and the command turn such rows into text that is compared exactly.
 * The board tests run AnalyseEditList first, then ask for the boards allowed or apply the same
 * list with the same number of boards. Changes to the stock go through a ChangeStep from
 * StockChanges, held in its own braces so that it has ended before the stock is looked at.
 */
#include "app/shoppingcommand.h"
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"
#include "stock/editlist.h"
#include "stock/shopping.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/kindfield.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/FailCall.h"
#include "support/OneStep.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FailCall;

namespace {

using test::ByWhat;
using test::operator<<;

using Lines = std::vector<std::string>;

// A kind line with the optional fields given (empty: left out).
std::string Kind(const std::string& name, const std::string& onHand, const std::string& minimum,
                 const std::string& synonyms = "", const std::string& location = "",
                 const std::string& price = "0") {
    // KindLine takes no location or minimum, so both are set afterwards. An empty value leaves the
    // line as it is, which is how a kind without a minimum is made.
    std::string line = KindLine(name, onHand, "0", synonyms, "", price);
    line = SetKindField(line, 'l', location);
    return SetKindField(line, 'm', minimum);
}

Catalogue Stock(const std::vector<std::string>& lines) {
    return test::StockOf(lines);
}

// ---- SetKindField ------------------------------------------------------

struct FieldCase {
    const char* what;
    std::string line;
    char key;
    std::string value;
    std::string expected;
};

class SetKindFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SetKindFieldTest, WritesInTheFieldOrder) {
    const FieldCase& c = GetParam();
    const std::string line = SetKindField(c.line, c.key, c.value);
    EXPECT_EQ(line, c.expected);
    // Holds for the removing cases as well: a field that is not there reads as empty, the same as
    // the value given.
    EXPECT_EQ(TagValue(line, c.key), c.value);
}

// The fields that stand in every line, one blank between them. The optional ones follow the price
// in the order l, m, k.
const std::string Plain = "<n|R|n> <i|1|i> <u|0|u> <s||s> <o||o> <c|0|c>";

// A new field goes to its place among those present: the minimum comes after the location, or
// after the price when there is none, and before the datasheet. A field already there is replaced
// where it stands. Removing one takes a blank with it, or two blanks would be left before the k
// field.
INSTANTIATE_TEST_SUITE_P(
    Fields, SetKindFieldTest,
    ::testing::Values(FieldCase{"MinimumAfterPrice", Plain, 'm', "5", Plain + " <m|5|m>"},
                      FieldCase{"MinimumBetweenLocationAndDatasheet",
                                Plain + " <l|A/1|l> <k|x.pdf|k>", 'm', "5",
                                Plain + " <l|A/1|l> <m|5|m> <k|x.pdf|k>"},
                      FieldCase{"MinimumBeforeDatasheetWithoutLocation", Plain + " <k|x.pdf|k>",
                                'm', "5", Plain + " <m|5|m> <k|x.pdf|k>"},
                      FieldCase{"LocationBeforeMinimum", Plain + " <m|5|m>", 'l', "A",
                                Plain + " <l|A|l> <m|5|m>"},
                      FieldCase{"ReplacedInPlace", Plain + " <m|5|m> <k|x|k>", 'm', "120",
                                Plain + " <m|120|m> <k|x|k>"},
                      FieldCase{"EmptyRemovesItAndItsBlank", Plain + " <m|5|m> <k|x|k>", 'm', "",
                                Plain + " <k|x|k>"},
                      FieldCase{"EmptyOnALineWithoutItChangesNothing", Plain, 'm', "", Plain}),
    ByWhat);

// ---- Shop codes and rows -------------------------------------------------

TEST(ShopCodesIn, FindsShopColonCodeWordsAmongTheSynonyms) {
    // Blanks, commas and semicolons all part the words, and a word without a colon, like "1N4148",
    // is an ordinary synonym. "tme" is given as "TME", while "Farnell" keeps its letters.
    EXPECT_EQ(
        ShopCodesIn("1N4148, tme:1N4148-DIO;LCSC:C81598 dioda Farnell:9843663"),
        (std::vector<ShopCode>{{"TME", "1N4148-DIO"}, {"LCSC", "C81598"}, {"Farnell", "9843663"}}));
    // The first colon splits the word, so the code "AB:12" keeps its own. ":X" has no shop and
    // "R:" no code; "1:2" gives nothing either.
    EXPECT_EQ(ShopCodesIn("Sklep2:AB:12 :X 1:2 R:"), (std::vector<ShopCode>{{"Sklep2", "AB:12"}}));
    EXPECT_TRUE(ShopCodesIn("").empty());
}

struct RowsCase {
    const char* what;
    Lines stock;
    // Names of the rows, in order, with their pieces to buy.
    std::vector<std::pair<const char*, int64_t>> rows;
};

class ShoppingListTest : public ::testing::TestWithParam<RowsCase> {};

// Besides names and amounts, each row is checked against the stock line it came from.
TEST_P(ShoppingListTest, KindsBelowTheirMinimumInListOrder) {
    Catalogue stock = Stock(GetParam().stock);
    std::vector<std::pair<std::string, int64_t>> found;
    for (const ShoppingRow& row : ShoppingList(stock)) {
        found.emplace_back(row.name.toStdString(), row.toBuy);
        // Widened before subtracting, since stock below zero adds to what is bought: a minimum of
        // 10 with -3 on hand gives 13.
        EXPECT_EQ(row.toBuy, int64_t(row.minimum) - row.onHand);
        // The index is the line's place in the stock, not in the list: in the ordering case
        // "Dioda" is the first row but the stock's third line, index 2.
        EXPECT_EQ(row.name, ToUnicode(TagValue(stock[row.index], 'n')));
    }
    std::vector<std::pair<std::string, int64_t>> expected;
    for (const auto& [name, toBuy] : GetParam().rows)
        expected.emplace_back(name, toBuy);
    EXPECT_EQ(found, expected);
}

// Only stock strictly below the minimum is listed, so 5 of 5 gives no row, and an empty m field
// counts as no minimum. The order is alphabetical for Polish: "Łącznik" comes before "zener",
// though its first byte in the code page is the greater. Its c is written \x63 because a hex
// escape takes in every hex digit after it, and a plain c would be read as part of the byte
// before.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShoppingListTest,
    ::testing::Values(
        RowsCase{
            "NoMinimumsNoRows", {Kind("R1", "0", ""), KindLine("C", "0", "0", "", "", "0")}, {}},
        RowsCase{"AtTheMinimumIsEnough", {Kind("R1", "5", "5"), Kind("R2", "6", "5")}, {}},
        RowsCase{"BelowIsListedWithWhatToBuy",
                 {Kind("R1", "4", "5"), Kind("R2", "-3", "10"), Kind("R3", "0", "1")},
                 {{"R1", 1}, {"R2", 13}, {"R3", 1}}},
        RowsCase{"OrderedAsTheKindList",
                 {Kind("zener", "0", "1"), Kind(Cp("Łącznik"), "0", "2"), Kind("Dioda", "0", "3"),
                  Kind("lutowie", "9", "3")},
                 {{"Dioda", 3}, {"\xC5\x81\xC4\x85\x63znik", 2}, {"zener", 1}}},
        RowsCase{"EmptyMinimumIsNone", {KindLine("R1", "0", "0", "", "", "0") + " <m||m>"}, {}}),
    ByWhat);

TEST(ShoppingList, CarriesLocationPriceAndCodes) {
    Catalogue stock = Stock({Kind("Dioda", "30", "100", "1N4148 TME:1N4148-DIO, LCSC:C81598",
                                  Cp("Szafa A/Szuflada 3"), "0,1")});
    const std::vector<ShoppingRow> rows = ShoppingList(stock);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].onHand, 30);
    EXPECT_EQ(rows[0].minimum, 100);
    EXPECT_EQ(rows[0].location, QString::fromUtf8("Szafa A/Szuflada 3"));
    // The price stays the text of the stock line, decimal comma included.
    EXPECT_EQ(rows[0].price, "0,1");
    EXPECT_EQ(rows[0].codes, (std::vector<ShopCode>{{"TME", "1N4148-DIO"}, {"LCSC", "C81598"}}));
}

// The first kind is in order, so the error has to name the second one. Its row is given as 3 for
// index 1: rows count from one, and the settings line of a stock file stands first.
TEST(ShoppingList, MinimumThatDoesNotReadNamesTheKind) {
    Catalogue stock = Stock({Kind("R1", "1", "1"), Kind("NE555", "1", "dużo")});
    try {
        ShoppingList(stock);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find("NE555"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("wiersz 3"), std::string::npos) << error.what();
    }
}

// ---- Exports ---------------------------------------------------------------

std::vector<ShoppingRow> SampleRows() {
    // Made to be awkward for the exports: a name with the CSV separator in it, a location with
    // quotes, a shop typed in small letters and a price that is no number. The rows come back in
    // list order, with "Kondensator" before "Rezystor; 1k".
    Catalogue stock = Stock({
        Kind("Dioda 1N4148", "30", "100", "TME:1N4148-DIO LCSC:C81598", "", "0,1"),
        Kind("Rezystor; 1k", "3", "10", "tme:RC0805-1K", Cp("Szafa \"A\"/Szuflada 3"), "0,05"),
        Kind("Kondensator", "0", "4", "", "", "x"),
    });
    return ShoppingList(stock);
}

// Nothing is quoted here, as neither the semicolon nor the quotes clash with tabs. An empty
// location still has its column, seen as two tabs together.
TEST(ShoppingExports, TextHasTabbedColumnsUnderAHeading) {
    EXPECT_EQ(
        ShoppingText(SampleRows()),
        QString::fromUtf8("Nazwa\tNa stanie\tMinimum\tDo kupienia\tLokalizacja\tKody sklepów\n"
                          "Dioda 1N4148\t30\t100\t70\t\tTME:1N4148-DIO, LCSC:C81598\n"
                          "Kondensator\t0\t4\t4\t\t\n"
                          "Rezystor; 1k\t3\t10\t7\tSzafa \"A\"/Szuflada 3\tTME:RC0805-1K\n"));
}

// Cost is pieces times price with a decimal comma: 70 at 0,1 is 7, and 7 at 0,05 is 0,35. A price
// that does not read, "x", is kept as it is and its cost left empty. Fields holding a semicolon or
// a quote are put in quotes, with inner quotes doubled. The first three bytes are the UTF-8 byte
// order mark.
TEST(ShoppingExports, CsvForAPolishSpreadsheet) {
    EXPECT_EQ(ShoppingCsv(SampleRows()),
              "\xEF\xBB\xBF"
              "Nazwa;Na stanie;Minimum;Do kupienia;Lokalizacja;Kody sklep\xC3\xB3w;"
              "Cena jednostkowa (PLN);Koszt (PLN)\r\n"
              "Dioda 1N4148;30;100;70;;TME:1N4148-DIO, LCSC:C81598;0,1;7\r\n"
              "Kondensator;0;4;4;;;x;\r\n"
              "\"Rezystor; 1k\";3;10;7;\"Szafa \"\"A\"\"/Szuflada 3\";TME:RC0805-1K;0,05;0,35\r\n");
    // Without rows the mark and the heading are still written.
    EXPECT_EQ(ShoppingCsv({}),
              "\xEF\xBB\xBF"
              "Nazwa;Na stanie;Minimum;Do kupienia;Lokalizacja;Kody sklep\xC3\xB3w;"
              "Cena jednostkowa (PLN);Koszt (PLN)\r\n");
}

TEST(ShoppingExports, QuickOrdersOfEachShop) {
    const std::vector<ShoppingRow> rows = SampleRows();
    // Shops come in the order in which the rows first name them, not by the alphabet, and "tme"
    // and "TME" are one shop.
    EXPECT_EQ(ShopsOf(rows), (QStringList{"TME", "LCSC"}));
    EXPECT_EQ(ShopOrderText(rows, "TME"), "1N4148-DIO 70\r\nRC0805-1K 7\r\n");
    // The shop is asked for without regard to case.
    EXPECT_EQ(ShopOrderCsv(rows, "tme"), "1N4148-DIO,70\r\nRC0805-1K,7\r\n");
    EXPECT_EQ(ShopOrderCsv(rows, "LCSC"), "C81598,70\r\n");
    // A shop that no row names gives an empty text, with no heading.
    EXPECT_EQ(ShopOrderText(rows, "Mouser"), "");
}

// ---- Edit lists for several boards ---------------------------------------

struct BoardsCase {
    const char* what;
    Lines stock;
    Lines lines;
    int32_t boards;
    Verdict verdict;
    // The edit list after the analysis, which may merge lines and put a mark before them.
    Lines expected;
    // What BoardsAllowed gives after the analysis; -1 for nullopt.
    int64_t allowed;
};

class BoardsTest : public ::testing::TestWithParam<BoardsCase> {};

// The verdict depends on the boards asked for, while the number allowed depends only on the stock
// and on what one board needs.
TEST_P(BoardsTest, QuantitiesCountForEachBoard) {
    const BoardsCase& c = GetParam();
    const Catalogue stock = Stock(c.stock);
    EditList list(c.lines);
    EXPECT_EQ(AnalyseEditList(list, stock, EditListUse::Check, c.boards), c.verdict);
    EXPECT_EQ(list.Lines(), c.expected);
    const std::optional<int64_t> allowed = BoardsAllowed(list, stock);
    // -1 can stand for nullopt because a real answer is never below zero; 0 means that not even
    // one board can be built.
    EXPECT_EQ(allowed.value_or(-1), c.allowed);
}

const std::string R1 = KindLine("R1", "10", "0", "", "", "0");
const std::string C1 = KindLine("C1", "7", "0", "", "", "0");

// For three boards R1 needs 4 * 3 = 12 of 10 and is marked <B>, while C1 needs 6 of 7. The
// scarcest kind sets the boards allowed: 10 / 4 gives 2, 7 / 2 gives 3, so 2. "R1" and "r1" merge
// to 3 for one board, and the line keeps that 3, not 12. 300000 * 10000 is 3000000000, past the
// 32-bit range, so the line is marked <I> as a bad number. An unknown kind gets <L>.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardsTest,
    ::testing::Values(
        BoardsCase{"OneBoardAsBefore",
                   {R1, C1},
                   {"<i|4|i> <n|R1|n>", "<i|2|i> <n|C1|n>"},
                   1,
                   VerdictOk,
                   {"<i|4|i> <n|R1|n>", "<i|2|i> <n|C1|n>"},
                   2},
        BoardsCase{"ThreeBoardsRunShortOfOneKind",
                   {R1, C1},
                   {"<i|4|i> <n|R1|n>", "<i|2|i> <n|C1|n>"},
                   3,
                   VerdictShortage,
                   {"<B><i|4|i> <n|R1|n>", "<i|2|i> <n|C1|n>"},
                   2},
        BoardsCase{"MergedLinesKeepTheQuantityOfOneBoard",
                   {R1},
                   {"<i|2|i> <n|R1|n>", "<i|1|i> <n|r1|n>"},
                   4,
                   VerdictShortage,
                   {"<B><i|3|i> <n|R1|n>"},
                   3},
        BoardsCase{
            "ExactlyEnough", {R1}, {"<i|5|i> <n|R1|n>"}, 2, VerdictOk, {"<i|5|i> <n|R1|n>"}, 2},
        BoardsCase{"MissingKindAllowsNone",
                   {R1},
                   {"<i|1|i> <n|R9|n>"},
                   2,
                   VerdictErrors,
                   {"<L><i|1|i> <n|R9|n>"},
                   0},
        BoardsCase{"KindWithNothingOnHandAllowsNone",
                   {KindLine("R1", "-2", "0", "", "", "0")},
                   {"<i|1|i> <n|R1|n>"},
                   1,
                   VerdictShortage,
                   {"<B><i|1|i> <n|R1|n>"},
                   0},
        BoardsCase{"NoPositiveQuantityLimitsNothing",
                   {R1},
                   {"<i|0|i> <n|R1|n>"},
                   5,
                   VerdictOk,
                   {"<i|0|i> <n|R1|n>"},
                   -1},
        BoardsCase{"ProductBeyondTheRangeIsNoNumber",
                   {R1},
                   {"<i|300000|i> <n|R1|n>"},
                   10000,
                   VerdictErrors,
                   {"<I><i|300000|i> <n|R1|n>"},
                   0}),
    ByWhat);

TEST(EditListForBoards, AddAndTakeApplyEveryQuantityTimesTheBoards) {
    Catalogue stock = Stock({R1, C1});
    StockChanges changes(stock, [] { return std::string(); });
    EditList list({"<i|2|i> <n|R1|n>", "<i|1|i> <n|C1|n>"});
    // The boards given here and to TakeEditList must agree, or the stock checked would not be the
    // stock taken.
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Take, 3), VerdictOk);
    {
        ChangeStep step = changes.Begin();
        TakeEditList(list, step, 3);
    }
    // 2 * 3 = 6 pieces move from on hand to used: 10 and 0 become 4 and 6.
    EXPECT_EQ(stock[0], KindLine("R1", "4", "6", "", "", "0"));
    EXPECT_EQ(stock[1], KindLine("C1", "4", "3", "", "", "0"));
    EditList more({"<i|5|i> <n|R1|n>"});
    // Short for the two boards, as the analysis says; adding goes on.
    ASSERT_EQ(AnalyseEditList(more, stock, EditListUse::Add, 2), VerdictShortage);
    {
        ChangeStep step = changes.Begin();
        AddEditList(more, step, 2);
    }
    // Adding puts 5 * 2 = 10 on top of the 4 on hand and leaves the used count at 6.
    EXPECT_EQ(stock[0], KindLine("R1", "14", "6", "", "", "0"));
}

TEST(EditListForBoards, RaisesTheMinimumsOfTheShortKindsToWhatTheBoardsNeed) {
    Catalogue stock = Stock({
        R1,                                  // needs 12, has 10: raised to 12
        SetKindField(C1, 'm', "50"),         // needs 3, has 7: not short, kept
        Kind("LM358", "1", "20", "", "A/1"), // needs 6: its minimum is already higher
        Kind("NE555", "0", "2", "", "B/2"),  // needs 3: raised from 2, location kept
    });
    StockChanges changes(stock, [] { return std::string(); });
    EditList list(
        {"<i|4|i> <n|R1|n>", "<i|1|i> <n|C1|n>", "<i|2|i> <n|LM358|n>", "<i|1|i> <n|NE555|n>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Check, 3), VerdictShortage);
    // A copy, so that the check below would notice if raising the minimums altered the list or its
    // marks.
    const Lines before(list.Lines());
    {
        ChangeStep step = changes.Begin();
        // Counts the kinds raised, not the kinds short: LM358 is short too, but its minimum of 20
        // already covers the 6 needed.
        EXPECT_EQ(RaiseMinimums(list, step, 3), 2u);
    }
    EXPECT_EQ(stock[0], R1 + " <m|12|m>");
    EXPECT_EQ(stock[1], SetKindField(C1, 'm', "50"));
    EXPECT_EQ(stock[2], Kind("LM358", "1", "20", "", "A/1"));
    EXPECT_EQ(stock[3], Kind("NE555", "0", "3", "", "B/2"));
    EXPECT_EQ(list.Lines(), before);
    // The shopping list now covers the build; one step takes it back.
    EXPECT_EQ(ShoppingList(stock).size(), 4u);
    // Both minimums were raised in one step, so a single undo restores them, and R1 loses the
    // field it did not have before.
    changes.Undo();
    EXPECT_EQ(stock[0], R1);
    EXPECT_EQ(stock[3], Kind("NE555", "0", "2", "", "B/2"));
}

// ---- The command ------------------------------------------------------------

TEST(PrintShoppingList, WritesTheCsvOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.wlx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A stock file has the settings on its first line and a kind on each line after it, with
    // Windows line ends. R2 has more than its minimum and must not be printed.
    file.write(QByteArray::fromStdString(std::string(DefaultSettingsLine) + "\r\n" +
                                         Kind("R1", "1", "3", "TME:R1") + "\r\n" +
                                         Kind("R2", "5", "3") + "\r\n"));
    // QFile buffers what it writes, so the file has to be closed before the command reads it.
    file.close();
    const ShoppingCommand printed = PrintShoppingList(path);
    EXPECT_EQ(printed.exitStatus, 0);
    EXPECT_TRUE(printed.errors.isEmpty()) << printed.errors.toStdString();
    EXPECT_EQ(printed.output, "\xEF\xBB\xBF"
                              "Nazwa;Na stanie;Minimum;Do kupienia;Lokalizacja;Kody sklep\xC3\xB3w;"
                              "Cena jednostkowa (PLN);Koszt (PLN)\r\nR1;1;3;2;;TME:R1;0;0\r\n");
}

TEST(PrintShoppingList, FileThatCannotBeReadGivesTwoAndAPolishMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("brak.wlx");
    const ShoppingCommand none = PrintShoppingList(missing);
    EXPECT_EQ(none.exitStatus, 2);
    EXPECT_TRUE(none.output.empty());
    EXPECT_EQ(none.errors, QString::fromUtf8("Nie ma pliku magazynu „%1”.\n").arg(missing));
    // Reading must not leave an empty stock behind where there was none.
    EXPECT_FALSE(QFile::exists(missing));
    // A file there that the system refuses to open.
    const QString path = dir.filePath("s.wlx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(std::string(DefaultSettingsLine) + "\r\n"));
    file.close();
    // Without the helper loaded the file would open as usual, and the checks below would fail for
    // the wrong reason.
    ASSERT_TRUE(FailCall::Loaded());
    FailCall fail(dir.path());
    // Armed only after the test has written its own file, whose open must still succeed.
    fail.Arm("open", 1, "EACCES");
    const ShoppingCommand unreadable = PrintShoppingList(path);
    // Shows that the refusal really took place, so the status and the message below come from it.
    EXPECT_FALSE(fail.StruckAt().isEmpty());
    EXPECT_EQ(unreadable.exitStatus, 2);
    EXPECT_TRUE(unreadable.output.empty());
    EXPECT_TRUE(unreadable.errors.startsWith(QString::fromUtf8("Nie można otworzyć pliku")))
        << unreadable.errors.toStdString();
    EXPECT_TRUE(unreadable.errors.contains(path)) << unreadable.errors.toStdString();
}

} // namespace
