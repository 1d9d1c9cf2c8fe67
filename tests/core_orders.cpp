/*
 * Follows a shop's order file through the program: its bytes become lines, the header marks them
 * as an order, and the rows read from them are matched to kinds of the stock and written as edit
 * lines. Edit lines then pass through the analysis and the add, where the kind's price may be
 * updated within the add's own undo step. The last part marks a step with the file's hash and
 * checks that the order is recognised by it through undo, redo and a save to the journal.
 * MatchStock serves both the matching and the edit-line tests, so the order of its kinds matters
 * to both.
 */
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "stock/order.h"
#include "store/journal.h"
#include "store/kindfield.h"
#include "store/numbers.h"
#include "store/orderprice.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/OneStep.h"
#include "support/PublishedBoms.h"
#include "support/ShopOrders.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace wm;
using wm::test::Cp;
using wm::test::U;

namespace {

using test::ByWhat;
using test::operator<<;

// A file's bytes read as the open dialog's handler reads them.
QStringList FileLines(const std::string& bytes) {
    // Splitting comes first and works on raw bytes; decoding then sees the lines together. The
    // tests give it literals in UTF-8, one of them with a byte order mark.
    return DecodeEditListFile(SplitStockText(bytes));
}

// Puts the synonyms before the price, with nothing used and no description. The names are passed
// on as bytes without conversion, so they are kept to ASCII here.
std::string Kind(const std::string& name, const std::string& onHand, const std::string& syn = "",
                 const std::string& price = "0") {
    return KindLine(name, onHand, "0", syn, "", price);
}

Catalogue Stock(const std::vector<std::string>& lines) {
    return test::StockOf(lines);
}

// ---- Each shop's columns ----------------------------------------------------------

struct ShopCase {
    // One order file and what should be read from it. Just the first row is compared field by
    // field; the others are covered by the count in rows, and the lines left out by skipped.
    const char* what;
    std::string bytes;
    QString shop;
    Currency currency;
    bool gross;
    size_t rows;
    OrderRow first;
    // Lines that gave no row, whether for want of a name or of a quantity.
    int skipped = 0;
};

class OrderReadTest : public ::testing::TestWithParam<ShopCase> {};

TEST_P(OrderReadTest, ReadsTheShopsColumns) {
    const ShopCase& c = GetParam();
    const QStringList lines = FileLines(c.bytes);
    // Asserted before reading, so a header that is not recognised stops the case here instead of
    // showing up as a string of wrong fields.
    ASSERT_TRUE(IsOrderFile(lines));
    const Order order = ReadOrder(lines);
    EXPECT_EQ(order.problem, OrderProblem::None);
    EXPECT_EQ(order.shop, c.shop);
    EXPECT_EQ(CurrencyName(order.currency), CurrencyName(c.currency));
    EXPECT_EQ(order.pricesGross, c.gross);
    // Must hold before front() is called below, since front() on an empty vector is undefined.
    ASSERT_EQ(order.rows.size(), c.rows);
    const OrderRow& row = order.rows.front();
    EXPECT_EQ(row.code, c.first.code);
    EXPECT_EQ(row.partNumber, c.first.partNumber);
    EXPECT_EQ(row.description, c.first.description);
    EXPECT_EQ(row.quantity, c.first.quantity);
    EXPECT_EQ(row.price, c.first.price);
    // The reader keeps two counts and the case checks their sum. In the Polish shop's file the
    // line BTL-124 has no quantity and the last line has a quantity but nothing to name it by,
    // which makes 1 + 1 = 2 beside the one good row.
    EXPECT_EQ(order.unnamed + order.uncounted, c.skipped);
}

// Quantities come out as bare digits: "1 000" is 1000 and "2 szt." is 2. The currency follows the
// signs in the cells, as the two Mouser files show, one in dollars and one in euros. A file with
// no price column is taken as złoty, and its price stays empty rather than zero.
INSTANTIATE_TEST_SUITE_P(
    Shops, OrderReadTest,
    ::testing::Values(
        ShopCase{"Lcsc", test::LcscOrder, "LCSC", Currency::USD, false, 3,
                 OrderRow{"C7593", "NE555DR", "8-SOIC Timer IC", "40", 0.2074}},
        ShopCase{"TmeWithByteOrderMark", test::TmeOrder, "TME", Currency::PLN, false, 3,
                 OrderRow{"1N4148-DIO", "1N4148", U("Dioda: przełączająca; THT; 100V; 0,15A"),
                          "100", 0.0654}},
        ShopCase{"MouserDollarsInTheCells",
                 "Mouser No,Mfr. No,Manufacturer,Customer No,Description,Quantity,Price,Ext.\n"
                 "595-NE555P,NE555P,Texas Instruments,,Single Prec Timer,10,$0.52,$5.20\n"
                 "512-1N4148,1N4148,onsemi,,Small Signal Diode,100,\"$0.10\",\"$10.00\"\n",
                 "Mouser", Currency::USD, false, 2,
                 OrderRow{"595-NE555P", "NE555P", "Single Prec Timer", "10", 0.52}},
        ShopCase{"MouserInEuros",
                 "Mouser No;Mfr. No;Description;Quantity;Price\n"
                 "595-NE555P;NE555P;Timer;1 000;\"1.234,56 €\"\n",
                 "Mouser", Currency::EUR, false, 1,
                 OrderRow{"595-NE555P", "NE555P", "Timer", "1000", 1234.56}},
        ShopCase{
            "DigiKeyAfterAnIndex",
            "Index,Quantity,DigiKey Part #,Manufacturer Part Number,Description,"
            "Customer Reference,Backorder,Unit Price,Extended Price\n"
            "1,10,296-1411-5-ND,NE555P,IC OSC SINGLE TIMER 100KHZ 8-DIP,,0,$0.48000,$4.80\n",
            "DigiKey", Currency::USD, false, 1,
            OrderRow{"296-1411-5-ND", "NE555P", "IC OSC SINGLE TIMER 100KHZ 8-DIP", "10", 0.48}},
        ShopCase{"PolishShopGrossWithoutAShopName",
                 "Kod produktu;Nazwa;Ilość;Cena brutto\n"
                 "BTL-123;Moduł Arduino;2 szt.;\"1 230,00 zł\"\n"
                 "BTL-124;;;\n"
                 ";;3;\n",
                 "", Currency::PLN, true, 1,
                 OrderRow{"BTL-123", "", U("Moduł Arduino"), "2", 1230.0}, 2},
        ShopCase{"PartNumberAndQuantityOnly", "MPN,Qty\nNE555P,4\n", "", Currency::PLN, false, 1,
                 OrderRow{"", "NE555P", "", "4", std::nullopt}}),
    ByWhat);

// An order needs a part number or a shop's code beside the quantity. A column of designators turns
// the same header into a parts list, and a line in the program's own edit tags is no header at
// all.
TEST(OrderRead, PartsListsAndOtherFilesAreNoOrders) {
    for (const std::string& bom :
         {test::PcbEditorBom, test::KiCadGroupedBom, test::EasyEdaBom, test::DistributorBom}) {
        // The start of the file is printed on failure, as the loop does not otherwise tell which
        // list was taken for an order.
        EXPECT_FALSE(IsOrderFile(FileLines(bom))) << bom.substr(0, 60);
    }
    EXPECT_FALSE(IsOrderFile(FileLines("Name,Qty\nNE555,3\n"))) << "a name alone is a list";
    EXPECT_FALSE(IsOrderFile(FileLines("Designator,MPN,Qty\nU1,NE555P,1\n")));
    EXPECT_FALSE(IsOrderFile(FileLines("<i|3|i> <n|NE555|n>\n")));
    EXPECT_FALSE(IsOrderFile(FileLines("")));
    EXPECT_TRUE(IsOrderFile(FileLines("Zamówienie nr 17\n\nSymbol;Ilość\nNE555P;3\n")))
        << "a shop's notes before the header";
    // With false as the second argument the header has to come first, so the same kind of note
    // that was skipped above now rules the file out.
    EXPECT_FALSE(IsOrderFile(FileLines("Zamówienie nr 17\nSymbol;Ilość\nNE555P;3\n"), false))
        << "notes only before the header of a file named as CSV";
    EXPECT_FALSE(IsOrderFile(FileLines("<i|1|i> <n|10k|n>\nMPN,Qty\n"), false));
}

// The open quote could have swallowed any number of rows, so the good NE555P row before it is
// given up too. The line is counted from one with the header included, hence 3. A file whose rows
// are all blank has a problem of its own, NoRows.
TEST(OrderRead, QuoteLeftOpenIsAProblem) {
    const Order order = ReadOrder(FileLines("MPN,Qty\nNE555P,4\n\"LM358,2\n"));
    EXPECT_EQ(order.problem, OrderProblem::UnclosedQuote);
    EXPECT_EQ(order.problemLine, 3);
    EXPECT_TRUE(order.rows.empty());
    EXPECT_EQ(ReadOrder(FileLines("MPN,Qty\n,\n")).problem, OrderProblem::NoRows);
}

// ---- Prices ------------------------------------------------------------------------

struct PriceCase {
    // A cell as a shop writes it and the number in it. No value means that the cell holds no unit
    // price, which is kept apart from a price of zero.
    const char* what;
    const char* cell;
    std::optional<double> price;
};

class ShopPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ShopPriceTest, ReadsTheNumber) {
    // Optionals compare equal when both are empty or both hold the same number. The comparison is
    // exact, so the cell must read as the very double the literal gives.
    EXPECT_EQ(ReadShopPrice(GetParam().cell), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(Cells, ShopPriceTest,
                         ::testing::Values(PriceCase{"Dollars", "$0.2074", 0.2074},
                                           PriceCase{"ZlotyWithThousands", "1 234,50 zł", 1234.5},
                                           PriceCase{"NoBreakSpace",
                                                     "1\xC2\xA0"
                                                     "234,50",
                                                     1234.5},
                                           PriceCase{"EuroPointThousands", "1.234,56 €", 1234.56},
                                           PriceCase{"DollarCommaThousands", "$1,234.56", 1234.56},
                                           PriceCase{"ManyCommasAreThousands", "1,234,567",
                                                     1234567.0},
                                           PriceCase{"CurrencyWord", "0,52 EUR", 0.52},
                                           PriceCase{"ZlotyWithPoint", "12 zł.", 12.0},
                                           PriceCase{"Empty", "", std::nullopt},
                                           // A discount or a code's dash is no unit price.
                                           PriceCase{"Negative", "-0,52 zł", std::nullopt},
                                           PriceCase{"CodeWithADash", "BTL-124", std::nullopt},
                                           PriceCase{"NoNumber", "na zapytanie", std::nullopt}),
                         ByWhat);

// PlnOf takes the price, the rate and whether VAT is included, and KindPriceOf goes the other way,
// adding VAT if the stock's prices hold it. The third case is 0.0008 x 3.9876 = 0.00319, so
// 0.0032.
TEST(OrderPrice, ConvertsToZlotyWithoutVatAndToTheKindsPrice) {
    EXPECT_DOUBLE_EQ(PlnOf(0.2074, 4.05, false), 0.84); // 0.83997 to 4 places
    EXPECT_DOUBLE_EQ(PlnOf(12.30, 1, true), 10.0);      // brutto to netto
    EXPECT_DOUBLE_EQ(PlnOf(0.0008, 3.9876, false), 0.0032);
    EXPECT_DOUBLE_EQ(KindPriceOf(0.2074, false), 0.2074);
    EXPECT_DOUBLE_EQ(KindPriceOf(0.2074, true), 0.2551); // 0.255102
    EXPECT_DOUBLE_EQ(KindPriceOf(10, true), 12.3);
    EXPECT_EQ(WritePrice(0.25510199), "0,2551");
    // Old price and pieces, then new price and pieces: (1.0 x 10 + 0.6 x 30) / 40 = 0.7. With -5
    // on hand the old price gets no weight and 0.6 is left. The last one is (1.0 x 2 + 0.5 x 1) /
    // 3, rounded to 0.8333.
    EXPECT_DOUBLE_EQ(WeightedPrice(1.0, 10, 0.6, 30), 0.7);
    EXPECT_DOUBLE_EQ(WeightedPrice(1.0, -5, 0.6, 30), 0.6) << "pieces owed count as none";
    EXPECT_DOUBLE_EQ(WeightedPrice(1.0, 2, 0.5, 1), 0.8333);
    // Scaled to round, so large a price would overflow.
    EXPECT_EQ(RoundPrice(1e308), 1e308);
    // The same guard holds for a negative price and through PlnOf, where the rate of 1 changes
    // nothing: the value comes back as given, not as infinity.
    EXPECT_EQ(PlnOf(-1e308, 1, false), -1e308);
}

// ---- Matching -------------------------------------------------------------------

Catalogue MatchStock() {
    // The places noted beside the kinds are the numbers that the rule cases expect, so a kind put
    // in between shifts them. Kinds 0 and 6 share one shop code and the first must win. Kind 5 has
    // a synonym that merely ends in NE555P, which must not count as that part number.
    return Stock({
        Kind("Timer 555", "3", "LCSC:C7593 tme:NE555P"),  // 0
        Kind("NE555DR", "0"),                             // 1
        Kind("1N4148", "50", "dioda"),                    // 2
        Kind("Dioda impulsowa", "0", "TME:1N4148-DIO"),   // 3
        Kind("Rezystor 10k 0603", "0", "0603waf1002t5e"), // 4
        Kind("Kondensator", "0", "xNE555P, LCSC:C77"),    // 5
        Kind("Timer kopia", "0", "LCSC:C7593"),           // 6
    });
}

// One order row looked up in MatchStock. The kind is its place in the stock, or -1 with the rule
// None when nothing fits.
struct RuleCase {
    const char* what;
    QString shop;
    OrderRow row;
    int kind;
    OrderRule rule;
};

class OrderMatchTest : public ::testing::TestWithParam<RuleCase> {};

// The order is built by hand, without a file, so that a failure points to the matching and not to
// the reading. A single row gives a single match.
TEST_P(OrderMatchTest, FindsTheKindByTheFirstRuleThatDoes) {
    const RuleCase& c = GetParam();
    Order order;
    order.shop = c.shop;
    order.rows = {c.row};
    const Catalogue stock = MatchStock();
    const std::vector<RowMatch> matches = MatchOrder(order, stock);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].kind, c.kind);
    EXPECT_EQ(matches[0].rule, c.rule);
}

// The rules are tried in turn: shop code, part number, description. C7593 from LCSC gives kind 0
// although the part number beside it is the very name of kind 1. A code counts only together with
// its shop, so the same C7593 from another shop, or with no shop, finds nothing. Part numbers
// match a whole name or a whole word of the synonyms, and letter case is ignored throughout.
INSTANTIATE_TEST_SUITE_P(
    Rules, OrderMatchTest,
    ::testing::Values(
        RuleCase{"ShopCodeBeforePartNumber",
                 "LCSC",
                 {"C7593", "NE555DR", "", "1", {}},
                 0,
                 OrderRule::ShopCode},
        RuleCase{"ShopCodeInAnyCase", "TME", {"ne555p", "", "", "1", {}}, 0, OrderRule::ShopCode},
        RuleCase{"ShopCodeAfterACommaOfTheSynonyms",
                 "LCSC",
                 {"C77", "", "", "1", {}},
                 5,
                 OrderRule::ShopCode},
        RuleCase{"CodeOfAnotherShopIsNoMatch",
                 "Mouser",
                 {"C7593", "", "", "1", {}},
                 -1,
                 OrderRule::None},
        RuleCase{"CodeWithoutShopIsNoMatch", "", {"C7593", "", "", "1", {}}, -1, OrderRule::None},
        RuleCase{"PartNumberAsName",
                 "LCSC",
                 {"C9999", "ne555dr", "", "1", {}},
                 1,
                 OrderRule::PartNumber},
        RuleCase{"PartNumberBeforeDescription",
                 "TME",
                 {"1N4148-X", "1N4148", "Dioda impulsowa", "1", {}},
                 2,
                 OrderRule::PartNumber},
        RuleCase{"PartNumberAsSynonymWord",
                 "",
                 {"", "0603WAF1002T5E", "", "1", {}},
                 4,
                 OrderRule::PartNumber},
        RuleCase{"PartOfAWordIsNoMatch", "", {"", "NE555", "", "1", {}}, -1, OrderRule::None},
        RuleCase{"DescriptionAsName",
                 "",
                 {"", "ZZZ", "dioda IMPULSOWA ", "1", {}},
                 3,
                 OrderRule::Description},
        RuleCase{"NothingMatches", "LCSC", {"C1", "ABC", "opis", "1", {}}, -1, OrderRule::None}),
    ByWhat);

TEST(OrderMatch, TheFirstKindInStockOrderWinsAcrossALargeStock) {
    // Large enough to be read by several threads where there are cores.
    std::vector<std::string> lines;
    // 300000 kinds at places 0 to 299999, with each name telling its place.
    for (int k = 0; k < 300000; ++k)
        lines.push_back(Kind("K" + std::to_string(k), "1"));
    // Places 250000 and 280000 hold the same code, and the lower must be given however the work is
    // divided. MPN-9 is at 10 in small letters and again at 280000, so 10 wins. The last row finds
    // the very last kind by its name, which checks that the end of the stock is reached.
    lines[250000] = Kind("K250000", "1", "LCSC:C123");
    lines[280000] = Kind("K280000", "1", "LCSC:C123 MPN-9");
    lines[10] = Kind("K10", "1", "mpn-9");
    const Catalogue stock = Stock(lines);
    Order order;
    order.shop = "LCSC";
    order.rows = {
        {"C123", "", "", "1", {}}, {"", "MPN-9", "", "1", {}}, {"", "k299999", "", "1", {}}};
    const std::vector<RowMatch> matches = MatchOrder(order, stock);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].kind, 250000);
    EXPECT_EQ(matches[1].kind, 10);
    EXPECT_EQ(matches[2].kind, 299999);
}

// The edit lines of an order file against the stock that knows some parts.
QStringList EditLinesOf(const std::string& bytes, double rate) {
    // Runs a file through reading, matching and writing. The rate is the price of one unit of the
    // order's currency in złoty, so an order already in złoty takes 1.
    const Catalogue stock = MatchStock();
    const Order order = ReadOrder(FileLines(bytes));
    return OrderEditLines(order, MatchOrder(order, stock), stock, rate);
}

// A row that matched takes the kind's own name, and the part number joins the shop's code among
// the synonyms, where it would otherwise be lost. ZL201-40G is not in the stock, so it is named by
// its part number and its synonyms hold just the code.
TEST(OrderEditLines, TmeOrderAgainstAStockThatKnowsSomeParts) {
    EXPECT_EQ(EditLinesOf(test::TmeOrder, 1),
              (QStringList{U("<i|100|i> <n|Dioda impulsowa|n> <c|0,0654|c> <s|TME:1N4148-DIO "
                             "1N4148|s> <o|Dioda: przełączająca; THT; 100V; 0,15A|o>"),
                           U("<i|10|i> <n|Timer 555|n> <c|1,2345|c> <s|TME:NE555P NE555P|s> "
                             "<o|IC: peryferyjny; timer; DIP8|o>"),
                           U("<i|5|i> <n|ZL201-40G|n> <c|1234,5|c> <s|TME:ZL201-40G|s> "
                             "<o|Listwa kołkowa; męskie; 2,54mm|o>")}));
}

// The first price is 0.2074 x 4.05 = 0.83997, written 0,84. The resistor's shop code is unknown to
// the stock; it is found by its part number, which kind 4 has among its synonyms in small letters.
TEST(OrderEditLines, LcscOrderInDollarsAtTheRate) {
    EXPECT_EQ(EditLinesOf(test::LcscOrder, 4.05),
              (QStringList{U("<i|40|i> <n|Timer 555|n> <c|0,84|c> <s|LCSC:C7593 NE555DR|s> "
                             "<o|8-SOIC Timer IC|o>"),
                           U("<i|100|i> <n|Rezystor 10k 0603|n> <c|0,0032|c> <s|LCSC:C25804 "
                             "0603WAF1002T5E|s> <o|100mW Thick Film Resistors 75V ±1% 10kΩ "
                             "0603|o>"),
                           // The markers' signs in a value are blanks.
                           U("<i|20|i> <n|KT-0603R|n> <c|0,0454|c> <s|LCSC:C2286|s> <o|Red 0603 "
                             "LED 20mA|o>")}));
}

// The name falls back from the part number to the shop's code and then to the description. Without
// a shop there is no synonyms tag, since a bare code could not be matched again, and without a
// price there is no price tag.
TEST(OrderEditLines, UnknownRowIsNamedByItsCodeOrDescriptionWithoutAPartNumber) {
    const Catalogue stock = MatchStock();
    Order order;
    order.rows = {{"BTL-1", "", "Moduł", "2", 12.3}, {"", "", "Zasilacz", "1", {}}};
    // The order's prices hold VAT, so 12.3 / 1.23 = 10 is written.
    order.pricesGross = true;
    EXPECT_EQ(OrderEditLines(order, MatchOrder(order, stock), stock, 1),
              (QStringList{U("<i|2|i> <n|BTL-1|n> <c|10|c> <o|Moduł|o>"),
                           U("<i|1|i> <n|Zasilacz|n> <o|Zasilacz|o>")}));
}

// 1e308 x 4.05 is beyond the largest double, about 1.8e308, and would be infinite. The price tag
// is dropped and the rest of the line stays. At a rate of 1 the same price still fits and is
// written out in full.
TEST(OrderEditLines, PriceBeyondTheDoublesAtTheRateIsLeftOut) {
    const Catalogue stock = MatchStock();
    Order order;
    order.rows = {{"", "X1", "", "1", 1e308}};
    EXPECT_EQ(OrderEditLines(order, MatchOrder(order, stock), stock, 4.05),
              QStringList{"<i|1|i> <n|X1|n>"});
    EXPECT_EQ(
        OrderEditLines(order, MatchOrder(order, stock), stock, 1),
        QStringList{"<i|1|i> <n|X1|n> <c|" + QString::fromStdString(WriteFrac(1e308)) + "|c>"});
}

// ---- Price update on add -----------------------------------------------------------

struct UpdateCase {
    // A kind with its price and pieces, an edit line to add to it, and the way its price is to be
    // updated. With gross set, VAT is added to the line's price before it is used.
    const char* what;
    std::string kindPrice;
    std::string onHand;
    std::string line;
    PriceUpdate update;
    bool gross;
    // The kind's price after the add; empty: the line as the plain add makes it.
    std::string price;
};

class PriceUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

// Makes a fresh stock of one kind, adds the line, checks the history entry, undoes the add and
// returns the kind's line as it was after the add. Starting anew lets a case run twice, with and
// without the update, and compare the two. The number of steps is handed out through the pointer
// when one is given.
std::string AddedLine(const UpdateCase& c, PriceUpdate update, size_t* steps = nullptr) {
    Catalogue stock = Stock({Kind("NE555", c.onHand, "timer", c.kindPrice)});
    StockChanges changes(stock, [] { return std::string("2027-01-02 10:00:00"); });
    const std::vector<std::string> lines = {c.line};
    EditList list(lines);
    // Asks just that there are no errors, as one case has a price that does not read and must
    // still be added.
    EXPECT_NE(AnalyseEditList(list, stock, EditListUse::Add), VerdictErrors);
    {
        // The block ends the step before its entries are looked at.
        ChangeStep step = changes.Begin();
        AddEditList(list, step, 1, update, c.gross);
    }
    if (steps) *steps = changes.UndoSteps().size();
    // A copy, because the undo further down puts the old line back into the stock.
    const std::string added(stock[0]);
    // The history tells an add, with the price's change beside it when it made one.
    const HistoryEntry& entry = changes.UndoSteps().back().entries.at(0);
    // The sign of the difference decides the wording: 30 pieces added are Added 30, while a line
    // of -2 is Taken 2, as the entry holds a count without a sign.
    const int64_t delta = ReadWhole(TagValue(added, 'i')) - ReadWhole(c.onHand);
    EXPECT_EQ(entry.what, delta > 0 ? HistoryWhat::Added : HistoryWhat::Taken);
    EXPECT_EQ(entry.pieces, delta > 0 ? delta : -delta);
    const std::string_view price = TagValue(added, 'c');
    // Texts are compared, not numbers. An unchanged price must leave no change in the entry, and a
    // changed one leaves exactly one, with the old text and the new.
    if (price == c.kindPrice) {
        EXPECT_TRUE(entry.changes.empty());
    } else {
        EXPECT_EQ(entry.changes,
                  (std::vector<FieldChange>{{'c', c.kindPrice, std::string(price)}}));
    }
    changes.Undo();
    EXPECT_EQ(stock[0], Kind("NE555", c.onHand, "timer", c.kindPrice)) << "undone in one step";
    return added;
}

// The expected line is the plain add's line with nothing but the price field replaced, so an
// update that touched another field would fail. An empty price in the case asks for the plain line
// itself.
TEST_P(PriceUpdateTest, SetsThePriceInTheAddsOwnStep) {
    const UpdateCase& c = GetParam();
    size_t steps = 0;
    const std::string added = AddedLine(c, c.update, &steps);
    EXPECT_EQ(steps, 1u);
    const std::string plain = AddedLine(c, PriceUpdate::Keep);
    if (c.price.empty()) {
        EXPECT_EQ(added, plain);
    } else {
        EXPECT_EQ(added, SetKindField(plain, 'c', c.price));
    }
}

// Weighted with VAT: 2 becomes 2.46, and (1 x 10 + 2.46 x 10) / 20 = 1.73. A kind's price that
// does not read cannot be weighed, so the order's price is taken. A line without a readable price,
// or one that takes pieces back, leaves the kind's price alone whatever update is chosen.
INSTANTIATE_TEST_SUITE_P(
    Updates, PriceUpdateTest,
    ::testing::Values(UpdateCase{"KeepLeavesThePrice", "1", "10", "<i|30|i> <n|NE555|n> <c|0,6|c>",
                                 PriceUpdate::Keep, true, ""},
                      UpdateCase{"LastTakesTheOrders", "1", "10", "<i|30|i> <n|NE555|n> <c|0,6|c>",
                                 PriceUpdate::Last, false, "0,6"},
                      UpdateCase{"LastWithVat", "1", "10", "<i|40|i> <n|NE555|n> <c|0,2074|c>",
                                 PriceUpdate::Last, true, "0,2551"},
                      UpdateCase{"WeightedByThePieces", "1", "10", "<i|30|i> <n|NE555|n> <c|0,6|c>",
                                 PriceUpdate::Weighted, false, "0,7"},
                      UpdateCase{"WeightedWithVat", "1", "10", "<i|10|i> <n|NE555|n> <c|2|c>",
                                 PriceUpdate::Weighted, true, "1,73"},
                      UpdateCase{"WeightedOwedPiecesCountAsNone", "1", "-5",
                                 "<i|30|i> <n|NE555|n> <c|0,6|c>", PriceUpdate::Weighted, false,
                                 "0,6"},
                      UpdateCase{"WeightedOverAPriceThatDoesNotRead", "abc", "10",
                                 "<i|30|i> <n|NE555|n> <c|0,6|c>", PriceUpdate::Weighted, false,
                                 "0,6"},
                      UpdateCase{"LineWithoutAPrice", "1", "10", "<i|30|i> <n|NE555|n>",
                                 PriceUpdate::Last, false, ""},
                      UpdateCase{"PriceThatDoesNotRead", "1", "10", "<i|30|i> <n|NE555|n> <c|x|c>",
                                 PriceUpdate::Last, false, ""},
                      UpdateCase{"PiecesTakenBack", "1", "10", "<i|-2|i> <n|NE555|n> <c|0,6|c>",
                                 PriceUpdate::Last, false, ""}),
    ByWhat);

TEST(OrderPriceUpdate, KeepIsThePlainAddByteForByte) {
    // The order's tags change nothing in a kept add.
    const std::vector<std::string> kinds = {Kind("NE555", "7", "timer", "1,5"),
                                            Kind("LM358", "2", "", "0,8")};
    // Two stocks with the same kinds, one for bare lines and one for the same lines with an
    // order's tags. The pairs below hold pointers, so the adds change these two and not copies.
    Catalogue plain = Stock(kinds);
    Catalogue ordered = Stock(kinds);
    EditList plainList({"<i|3|i> <n|NE555|n>", "<i|2|i> <n|lm358|n>"});
    EditList orderedList(
        {"<i|3|i> <n|NE555|n> <c|9|c> <s|TME:X|s> <o|a|o>", "<i|2|i> <n|lm358|n> <c|9|c>"});
    for (const auto& pair : {std::pair{&plain, &plainList}, std::pair{&ordered, &orderedList}}) {
        ASSERT_EQ(AnalyseEditList(*pair.second, *pair.first, EditListUse::Add), VerdictOk);
        StockChanges changes(*pair.first, [] { return std::string(); });
        // Declared after changes, so it is destroyed first, at the end of the loop's turn and
        // before the stocks are compared.
        ChangeStep step = changes.Begin();
        AddEditList(*pair.second, step);
    }
    for (size_t k = 0; k < kinds.size(); ++k)
        EXPECT_EQ(plain[k], ordered[k]);
}

TEST(OrderPriceUpdate, MergeKeepsTheFirstLinesPrice) {
    Catalogue stock = Stock({Kind("NE555", "30", "", "1")});
    EditList list(
        {"<i|10|i> <n|NE555|n> <c|0,5|c> <s|TME:NE555P|s>", "<i|10|i> <n|ne555|n> <c|0,9|c>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Add), VerdictOk);
    // Two lines of one kind become one with 10 + 10 = 20 pieces under the first line's spelling.
    // The second price, 0,9, is dropped and the synonyms tag goes too.
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"<i|20|i> <n|NE555|n> <c|0,5|c>"});
    StockChanges changes(stock, [] { return std::string(); });
    {
        ChangeStep step = changes.Begin();
        AddEditList(list, step, 1, PriceUpdate::Weighted);
    }
    // Weighted with the merged line: (1 x 30 + 0.5 x 20) / 50 = 0.8. A price blended from both
    // lines would give another result.
    EXPECT_EQ(TagValue(stock[0], 'c'), "0,8");
    EXPECT_EQ(TagValue(stock[0], 'i'), "50");
}

// ---- An order added twice --------------------------------------------------------

TEST(OrderAdded, KnownByTheStepsEntriesUndoneAndAcrossASave) {
    Catalogue stock = Stock({Kind("NE555", "1")});
    int tick = 0;
    // The clock moves on by a second at every call, so the seconds tell which entry a time came
    // from. They are a single digit, which leaves room for ten entries: the two steps take 0 and
    // 1, the two undos 2 and 3, and the redo 4.
    StockChanges changes(stock, [&] { return "2027-01-02 10:00:0" + std::to_string(tick++); });
    const std::string hash = OrderFileHash("MPN,Qty\nNE555,4\n");
    EXPECT_EQ(hash.size(), 16u);
    // One digit changed in the file gives another hash, so a corrected order is not taken for the
    // one already added.
    EXPECT_NE(hash, OrderFileHash("MPN,Qty\nNE555,5\n"));
    {
        ChangeStep step = changes.Begin("zamowienie.csv");
        // The mark belongs to the step, so the step after this one, which has none, must not be
        // taken for the order.
        step.MarkOrder(hash);
        step.Replace(0, RebuiltKindLine(stock[0], "5", "0"));
    }
    {
        ChangeStep other = changes.Begin();
        other.Replace(0, RebuiltKindLine(stock[0], "6", "0"));
    }
    const std::vector<HistoryEntry> none;
    EXPECT_EQ(OrderAddedAt(none, changes.Unsaved(), hash), "2027-01-02 10:00:00");
    EXPECT_EQ(OrderAddedAt(none, changes.Unsaved(), OrderFileHash("")), std::nullopt);
    // Steps are undone from the last, so this takes back the unmarked one and leaves the order in
    // force.
    changes.Undo();
    EXPECT_EQ(OrderAddedAt(none, changes.Unsaved(), hash), "2027-01-02 10:00:00")
        << "the other step was undone";
    changes.Undo();
    EXPECT_EQ(OrderAddedAt(none, changes.Unsaved(), hash), std::nullopt);
    changes.Redo();
    // After a redo the order counts as added at the time of the redo, not at that of the first
    // add.
    EXPECT_EQ(OrderAddedAt(none, changes.Unsaved(), hash), "2027-01-02 10:00:04");

    QTemporaryDir dir;
    const QString journal = JournalPathOf(dir.filePath("Warmelio.wlx"));
    // The entries come from Unsaved(), so they are written out before Saved() is called.
    AppendJournal(journal, changes.Unsaved());
    changes.Saved();
    const std::vector<HistoryEntry> read = ReadJournal(journal);
    // Two steps, two undos and one redo: an undo is recorded as an entry of its own and removes
    // none. The redo's entry is the last and carries the hash and the note again.
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read.back().order, hash);
    EXPECT_EQ(read.back().note, "zamowienie.csv");
    EXPECT_EQ(OrderAddedAt(read, changes.Unsaved(), hash), "2027-01-02 10:00:04");
    // The journal still ends with the order added, so the answer has to come from both lists read
    // together.
    changes.Undo(); // undone after the save: the unsaved entry is newer
    EXPECT_EQ(OrderAddedAt(read, changes.Unsaved(), hash), std::nullopt);
}

TEST(OrderAdded, JournalLineKeepsTheHashBeforeItsCheck) {
    // The order's hash is left out at first, to get a line without it for comparison.
    HistoryEntry entry{
        "2027-01-02 10:00:00", HistoryWhat::Added, false, "NE555", 4, "z.csv", {}, {}};
    const std::string plain = JournalLine(entry);
    entry.order = "0123456789abcdef";
    const std::string line = JournalLine(entry);
    // The check at the end depends on what stands before it, so its 23 characters are cut off.
    // What is left must be the same in both lines, which puts the hash after the older tags.
    EXPECT_EQ(line.substr(0, plain.size() - 23), plain.substr(0, plain.size() - 23));
    EXPECT_NE(line.find(" <h|0123456789abcdef|h> <k|"), std::string::npos);
    EXPECT_EQ(ReadJournalLine(line), entry);
    // Read back with two field changes as well, to see that they and the hash do not disturb one
    // another in one line.
    entry.changes = {{'c', "1", "0,5"}, {'i', "1", "5"}};
    EXPECT_EQ(ReadJournalLine(JournalLine(entry)), entry);
}

} // namespace
