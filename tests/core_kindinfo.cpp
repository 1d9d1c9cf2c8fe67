/*
 * Checks the text that AppendKindInfo adds to a memo for one kind, from its name and counts down
 * to the optional blocks and the statistics. A case describes the kind in UTF-8, Line turns it
 * into a stored line, Stats supplies the totals or null, and Utf8 converts the memo back for
 * comparison. One group of cases covers complete memos, with and without asking for the place of
 * the description. Another covers values that do not read, where the call throws and the lines
 * added before that must remain.
 */
#include "kinds/kindinfo.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace wm;
using wm::test::Cp;

namespace {

// Filled by position, so a case can stop after the price: the last three members default to empty,
// which leaves those fields out of the line. Counts and price are text because the memo shows them
// as stored, even when they are not numbers.
struct KindText {
    const char* name;
    const char* onHand;
    const char* used;
    const char* synonyms;
    const char* description;
    const char* price;
    const char* location = "";
    const char* minimum = "";
    const char* datasheet = "";
};

// The minimum and the datasheet go in without conversion, so cases must keep these two to plain
// ASCII; the other texts may hold Polish letters.
std::string Line(const KindText& k) {
    return KindLine(Cp(k.name), Cp(k.onHand), Cp(k.used), Cp(k.synonyms), Cp(k.description),
                    Cp(k.price), {Cp(k.location), k.minimum, k.datasheet});
}

// The memo's lines in UTF-8, to compare with lines typed in a test.
std::vector<std::string> Utf8(const std::vector<std::string>& memo) {
    std::vector<std::string> lines;
    for (const auto& line : memo)
        lines.push_back(ToUnicode(line).toStdString());
    return lines;
}

// The statistics the memo shows while they are switched on, or none.
const KindTotals* Stats(bool shown) {
    // Static, because callers get a pointer that must outlive the call. The minimum counts are not
    // set here, so the block made from these totals ends with the value of the used pieces and has
    // no restocking line. In binary 0.1 + 0.2 is slightly more than 0.3, which would show if more
    // digits were written.
    static const KindTotals totals = {.KindCount = 3,
                                      .TotalAvailable = 150,
                                      .TotalUsed = 42,
                                      // written with 15 significant digits: 0,3
                                      .ValueUsed = 0.1 + 0.2,
                                      .ValueAvailable = 1234.5};
    // A null pointer is how the caller says that statistics are switched off.
    return shown ? &totals : nullptr;
}

struct InfoCase {
    const char* name;
    KindText kind;
    bool showStats;
    std::vector<std::string> memo;
};

void PrintTo(const InfoCase& c, std::ostream* out) {
    *out << c.name;
}

class KindInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(KindInfoTest, MemoLines) {
    const InfoCase& c = GetParam();
    std::vector<std::string> memo;
    // This call leaves out the last argument, so the description is written into the memo itself.
    AppendKindInfo(Line(c.kind), Stats(c.showStats), memo);
    EXPECT_EQ(Utf8(memo), c.memo);
    // Asked for the description's place: the same lines, that one left empty.
    std::vector<std::string> around;
    // Starts at 0, a value that neither branch below accepts, so the test notices if the call
    // leaves it untouched.
    size_t at = 0;
    AppendKindInfo(Line(c.kind), Stats(c.showStats), around, &at);
    std::vector<std::string> expected = c.memo;
    // Finds the first line equal to "Opis:", so no case may use that exact text for an earlier
    // line, such as the kind's name.
    const auto heading = std::find(expected.begin(), expected.end(), "Opis:");
    if (heading == expected.end()) {
        // Without a description there is no place to report, and npos says so.
        EXPECT_EQ(at, std::string::npos);
    } else {
        // The place is the line right after the heading. For BlankDescriptionIsShown the heading
        // has index 5, so the expected place is 6.
        ASSERT_EQ(at, static_cast<size_t>(heading - expected.begin()) + 1);
        // The line is still there, just empty, so the lines after it keep their positions and the
        // caller can put the description in.
        expected[at].clear();
    }
    EXPECT_EQ(Utf8(around), expected);
}

// Starts with the blank line that separates the statistics from whatever block comes before them.
const std::vector<std::string> StatsBlock{"",
                                          "Satystyka Ogólna:",
                                          "Rodzaje elementów: 3",
                                          "Elementów ogółem: 150",
                                          "Użytych ogółem: 42",
                                          "Cena Wszystkich: 1234,5 PLN",
                                          "Cena Użytych: 0,3 PLN"};

// Takes the first list by value, so it can be extended and returned without touching the caller's,
// and StatsBlock can be shared between cases.
std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The statistics end with the kinds to restock once any kind has a minimum.
TEST(KindInfo, StatisticsCountTheKindsBelowTheirMinimum) {
    // A kind with no optional blocks, so its own part of the memo is exactly four lines.
    const std::string line = KindLine("Dioda", "5", "0", "", "", "0");
    for (const auto& [with, below, last] :
         {std::tuple{0, 0, std::string("Cena Użytych: 0,3 PLN")},
          std::tuple{2, 0, std::string("Do uzupełnienia: 0 rodzajów")},
          std::tuple{5, 3, std::string("Do uzupełnienia: 3 rodzajów")}}) {
        // Works on a copy, since Stats hands out one constant object shared by the tests.
        KindTotals totals = *Stats(true);
        totals.withMinimum = with;
        totals.belowMinimum = below;
        std::vector<std::string> memo;
        AppendKindInfo(line, &totals, memo);
        EXPECT_EQ(Utf8(memo).back(), last);
        // The four lines of the kind and the seven of the block make 11, or 12 with the restocking
        // line. That line depends on withMinimum, not on belowMinimum: with 2 and 0 it is still
        // written and says 0.
        EXPECT_EQ(memo.size(), 4 + StatsBlock.size() + (with > 0 ? 1 : 0));
    }
}

// The price block multiplies the unit price by each count separately: at 0,05 the 120 on hand cost
// 6 and the 30 used cost 1,5. Counts are shown as stored but calculated as numbers, so "007" at
// 2,50 gives 17,5. The block is hidden when the price is zero by value, also when written "0,00",
// but not when the count is zero. Location and minimum share one block, with a single blank line
// before it whichever of them is set.
INSTANTIATE_TEST_SUITE_P(
    KindInfo, KindInfoTest,
    ::testing::Values(
        InfoCase{"ExampleResistor",
                 {"Rezystor 1k", "120", "30", "R1k", "", "0,05"},
                 false,
                 {"Rezystor 1k", "", "Dostępne (szt.): 120", "Użyte (ogólnie): 30", "",
                  "Synonimy: R1k", "", "Cena jednostkowa: 0,05 PLN", "Cena za wszystkie: 6 PLN",
                  "Cena za użyte: 1,5 PLN"}},
        InfoCase{"BareKindHasFourLines",
                 {"Dioda", "5", "0", "", "", "0"},
                 false,
                 {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 0"}},
        InfoCase{"BareKindWithStatistics",
                 {"Dioda", "5", "0", "", "", "0"},
                 true,
                 With({"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 0"}, StatsBlock)},
        InfoCase{"ZeroPriceWrittenWithDecimalsHidesTheBlock",
                 {"Dioda", "500", "20", "", "", "0,00"},
                 false,
                 {"Dioda", "", "Dostępne (szt.): 500", "Użyte (ogólnie): 20"}},
        InfoCase{"PriceWithNothingOnHand",
                 {"Tranzystor", "0", "4", "", "", "1,25"},
                 false,
                 {"Tranzystor", "", "Dostępne (szt.): 0", "Użyte (ogólnie): 4", "",
                  "Cena jednostkowa: 1,25 PLN", "Cena za wszystkie: 0 PLN",
                  "Cena za użyte: 5 PLN"}},
        InfoCase{"QuantitiesAndPriceShownAsStored",
                 {"Kabel", "007", "+3", "", "", "2,50"},
                 false,
                 {"Kabel", "", "Dostępne (szt.): 007", "Użyte (ogólnie): +3", "",
                  "Cena jednostkowa: 2,50 PLN", "Cena za wszystkie: 17,5 PLN",
                  "Cena za użyte: 7,5 PLN"}},
        InfoCase{"BlankDescriptionIsShown",
                 {"Lampa", "1", "0", "", " ", "0"},
                 false,
                 {"Lampa", "", "Dostępne (szt.): 1", "Użyte (ogólnie): 0", "", "Opis:", " "}},
        InfoCase{"EveryBlock",
                 {"Łącznik", "3", "1", "switch; przełącznik", "Mały, czarny", "0,1"},
                 true,
                 With({"Łącznik", "", "Dostępne (szt.): 3", "Użyte (ogólnie): 1", "",
                       "Synonimy: switch; przełącznik", "", "Cena jednostkowa: 0,1 PLN",
                       "Cena za wszystkie: 0,3 PLN", "Cena za użyte: 0,1 PLN", "",
                       "Opis:", "Mały, czarny"},
                      StatsBlock)},
        InfoCase{"LocationAndMinimumAfterTheSynonyms",
                 {"NE555", "4", "0", "timer", "", "0,5", "Szafa A/Szuflada 3", "10", "a.pdf"},
                 false,
                 {"NE555", "", "Dostępne (szt.): 4", "Użyte (ogólnie): 0", "", "Synonimy: timer",
                  "", "Lokalizacja: Szafa A/Szuflada 3", "Minimum (szt.): 10", "",
                  "Cena jednostkowa: 0,5 PLN", "Cena za wszystkie: 2 PLN", "Cena za użyte: 0 PLN"}},
        InfoCase{
            "LocationAlone",
            {"Dioda", "5", "0", "", "", "0", "Półka 2"},
            false,
            {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 0", "", "Lokalizacja: Półka 2"}},
        InfoCase{
            "MinimumAloneZero",
            {"Dioda", "5", "0", "", "", "0", "", "0"},
            false,
            {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 0", "", "Minimum (szt.): 0"}},
        // The datasheet is opened from the editor, not shown.
        InfoCase{"DatasheetAloneShowsAsBefore",
                 {"Dioda", "5", "0", "", "", "0", "", "", "https://example.com/d.pdf"},
                 false,
                 {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last member holds the lines expected in the memo after the exception, not those of a
// finished memo.
struct FailureCase {
    const char* name;
    KindText kind;
    std::vector<std::string> memoSoFar;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class KindInfoFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KindInfoFailureTest, StopsKeepingTheLinesSoFar) {
    const FailureCase& c = GetParam();
    std::vector<std::string> memo;
    // Statistics are switched on, yet none are expected: the exception leaves the call before they
    // are reached.
    EXPECT_THROW(AppendKindInfo(Line(c.kind), Stats(true), memo), ConversionError);
    EXPECT_EQ(Utf8(memo), c.memoSoFar);
}

// Where each memo ends shows the order of work. Synonyms are written before the price is read, and
// "1.5" fails because the decimal sign is a comma. A count that does not read, such as "pięć", has
// already been shown as text and fails once it is needed for a sum. The price block then leaves no
// trace, not even its blank line or the unit price, so its numbers are read before any of it is
// written.
INSTANTIATE_TEST_SUITE_P(
    KindInfo, KindInfoFailureTest,
    ::testing::Values(FailureCase{"PriceDoesNotRead",
                                  {"Dioda", "5", "1", "D1", "opis", "1.5"},
                                  {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): 1", "",
                                   "Synonimy: D1"}},
                      // Read on every call, also where the block would be hidden anyway.
                      FailureCase{"EmptyPriceDoesNotRead",
                                  {"Dioda", "0", "0", "", "", ""},
                                  {"Dioda", "", "Dostępne (szt.): 0", "Użyte (ogólnie): 0"}},
                      FailureCase{"OnHandDoesNotReadUnderAPrice",
                                  {"Dioda", "pięć", "1", "", "", "2"},
                                  {"Dioda", "", "Dostępne (szt.): pięć", "Użyte (ogólnie): 1"}},
                      FailureCase{"UsedDoesNotReadUnderAPrice",
                                  {"Dioda", "5", "x", "", "", "2"},
                                  {"Dioda", "", "Dostępne (szt.): 5", "Użyte (ogólnie): x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the failing counts above: with a price of 0 there is nothing to multiply, so
// text that is no number passes through to the memo and no exception is thrown.
TEST(KindInfo, QuantitiesAreNotReadWhileThePriceIsZero) {
    std::vector<std::string> memo;
    AppendKindInfo(Line({"Dioda", "dużo", "?", "", "", "0"}), Stats(false), memo);
    EXPECT_EQ(Utf8(memo), (std::vector<std::string>{"Dioda", "", "Dostępne (szt.): dużo",
                                                    "Użyte (ogólnie): ?"}));
}

} // namespace
