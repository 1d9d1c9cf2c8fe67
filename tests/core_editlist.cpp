/*
 * Builds edit lists from raw text lines, runs them against small in-memory stocks, and compares
 * the verdict and the exact text left behind. Checking and analysing rewrite the list in place,
 * putting codes in front of its lines, while adding and taking rewrite the stock and drop the
 * lines they have applied. Tables of cases cover matching, checking and merging, and single tests
 * cover applying, where state carries over from one call to the next. Most applying tests analyse
 * first, with the same use that follows, and go on only if the verdict is the expected one.
 */
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "support/OneStep.h"
#include "support/Oracles.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace wm;
using wm::test::Cp;
using wm::test::EditLineMatchesKind;

namespace {

using test::AddEditList;
using test::TakeEditList;

using test::ByWhat;
using test::operator<<;

using Lines = std::vector<std::string>;

// Quantities are passed as text so that a test can store one that does not read as a number, such
// as "4,5" or "x". The used count comes last because few tests need it.
std::string Kind(const std::string& name, const std::string& onHand, const std::string& syn = "",
                 const std::string& used = "0") {
    // KindLine takes the used count before the synonyms, the reverse of the order here. Both are
    // strings, so swapping them would still compile and put the text in the wrong fields.
    return KindLine(name, onHand, used, syn, "", "0");
}

// The order of the lines matters: tests index the result, and conversion messages name a kind by
// its place in the file.
Catalogue Stock(const std::vector<std::string>& lines) {
    return test::StockOf(lines);
}

// A small stock that every code can be shown on.
Catalogue Shop() {
    // The kinds depend on each other. "scalak" stands in the synonyms of both LM358 and NE555,
    // which makes it ambiguous, and C1 has "r1" in its synonyms, so even the exact name R1 finds
    // two kinds. Changing a name, count or synonym here changes the results expected in the Codes
    // table.
    return Stock({
        Kind("R1", "4", "rezystor, opornik"),
        Kind(Cp("Łącznik"), "10", "przełącznik"),
        Kind("LM358", "3", "wzmacniacz, scalak"),
        Kind("NE555", "7", "timer, scalak"),
        Kind("C1", "2", "r1 zapas"),
    });
}

// ---- EditLineMatchesKind ------------------------------------------------

struct MatchCase {
    const char* what;
    std::string edit;
    std::string kind;
    bool matches;
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

// Looks at one line and one kind without a list or a stock, so syntax checks and codes play no
// part. That is why capital tags can match here although CheckEditList removes such a line.
TEST_P(MatchTest, FollowsTheDefinition) {
    EXPECT_EQ(EditLineMatchesKind(GetParam().edit, GetParam().kind), GetParam().matches);
}

// A name has to equal the kind's name as a whole, letter case aside, but may be any piece of the
// synonyms text, separators included: "R" does not match R1, while ", op" is found in "rezystor,
// opornik". An empty name equals only an empty name and is not taken as a piece of the synonyms.
// The last case gives its lengths, 8 and 2, because a string built from a plain literal would end
// at the zero byte; it shows that even identical text does not match once it holds that byte.
INSTANTIATE_TEST_SUITE_P(
    EditLineMatchesKind, MatchTest,
    ::testing::Values(
        MatchCase{"EqualName", "<i|1|i> <n|R1|n>", Kind("R1", "1"), true},
        MatchCase{"NameInOtherCase", "<i|1|i> <n|r1|n>", Kind("R1", "1"), true},
        MatchCase{"PolishLettersInOtherCase", Cp("<n|łĄCZNIK|n>"), Kind(Cp("ŁąCZnik"), "1"), true},
        MatchCase{"WholeSynonym", "<n|opornik|n>", Kind("R1", "1", "rezystor, opornik"), true},
        MatchCase{"PartOfSynonym", "<n|opor|n>", Kind("R1", "1", "rezystor, opornik"), true},
        MatchCase{"PartOfNameIsNoMatch", "<n|R|n>", Kind("R1", "1"), false},
        MatchCase{"BlankBeforeNameCounts", "<n| R1|n>", Kind("R1", "1"), false},
        MatchCase{"BlankInSynonymsCounts", "<n|, op|n>", Kind("R1", "1", "rezystor, opornik"),
                  true},
        MatchCase{"EmptyNameNotInSynonyms", "<n||n>", Kind("R1", "1", "opornik"), false},
        MatchCase{"EmptyNameEqualsEmptyName", "<i|1|i>", Kind("", "1"), true},
        MatchCase{"CapitalTagsReadAfterLowering", "<N|R1|N>", Kind("R1", "1"), true},
        MatchCase{"TagsInAnyOrderWithTextAround", "x <n|R1|n>y<i|1|i>", Kind("R1", "1"), true},
        MatchCase{"RealSubByteMatchesRealSubByte", "<n|a\x1A|n>", Kind("a\x1A", "1"), true},
        MatchCase{"LostCharacterMatchesNothing", std::string("<n|a\0|n>", 8),
                  Kind(std::string("a\0", 2), "1"), false}),
    ByWhat);

// ---- CheckEditList: codes and verdicts -----------------------------------

struct CheckCase {
    const char* what;
    Lines lines;
    // May be shorter than the input, since blank lines and lines of bad syntax are removed, not
    // marked.
    Lines expected;
    // One verdict for the whole list: an error on any line outranks a shortage on another, and a
    // removed line counts as an error even when the lines left are good.
    Verdict verdict;
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, MarksLinesAndGivesVerdict) {
    const CheckCase& c = GetParam();
    const Catalogue stock = Shop();
    // Not const, because the check edits the list itself. The verdict has to be asked for before
    // the lines are compared.
    EditList list(c.lines);
    EXPECT_EQ(CheckEditList(list, stock), c.verdict);
    EXPECT_EQ(list.Lines(), c.expected);
}

// The number code comes before the name code, so a line with both faults starts with <I><L> or
// <I><N>. <B> needs a readable number and a single kind: of 7 pieces on hand, asking for 7 passes
// and 8 is marked. Blanks before the digits are accepted, blanks after them are not. Old codes are
// first removed, one copy of each wherever it stands, so "NE<L>555" becomes NE555 while a second
// <L> at the end stays as plain text and does not affect the verdict.
INSTANTIATE_TEST_SUITE_P(
    Codes, CheckTest,
    ::testing::Values(
        CheckCase{"GoodLinesKeepTheirText",
                  {"<i|1|i> <n|LM358|n>", "x<n|timer|n><i|  2|i>"},
                  {"<i|1|i> <n|LM358|n>", "x<n|timer|n><i|  2|i>"},
                  VerdictOk},
        CheckCase{
            "UnknownKind", {"<i|1|i> <n|BC547|n>"}, {"<L><i|1|i> <n|BC547|n>"}, VerdictErrors},
        CheckCase{"UnknownKindAndNoNumber",
                  {"<i|x|i> <n|BC547|n>"},
                  {"<I><L><i|x|i> <n|BC547|n>"},
                  VerdictErrors},
        CheckCase{"NameInSynonymsOfTwo",
                  {"<i|1|i> <n|scalak|n>"},
                  {"<N><i|1|i> <n|scalak|n>"},
                  VerdictErrors},
        CheckCase{"ExactNameAlsoInAnotherKindsSynonyms",
                  {"<i|1|i> <n|R1|n>"},
                  {"<N><i|1|i> <n|R1|n>"},
                  VerdictErrors},
        CheckCase{"AmbiguousAndNoNumber",
                  {"<i|1 |i> <n|scalak|n>"},
                  {"<I><N><i|1 |i> <n|scalak|n>"},
                  VerdictErrors},
        CheckCase{"BlankAfterDigits",
                  {"<i|2 |i> <n|NE555|n>"},
                  {"<I><i|2 |i> <n|NE555|n>"},
                  VerdictErrors},
        CheckCase{
            "ExactlyWhatIsOnHand", {"<i|7|i> <n|ne555|n>"}, {"<i|7|i> <n|ne555|n>"}, VerdictOk},
        CheckCase{"OneMoreThanOnHand",
                  {"<i|8|i> <n|ne555|n>"},
                  {"<B><i|8|i> <n|ne555|n>"},
                  VerdictShortage},
        CheckCase{"ZeroAndNegativePass",
                  {"<i|0|i> <n|NE555|n>", "<i|-5|i> <n|LM358|n>"},
                  {"<i|0|i> <n|NE555|n>", "<i|-5|i> <n|LM358|n>"},
                  VerdictOk},
        CheckCase{"ErrorOutranksShortage",
                  {"<i|8|i> <n|NE555|n>", "<i|1|i> <n|BC547|n>"},
                  {"<B><i|8|i> <n|NE555|n>", "<L><i|1|i> <n|BC547|n>"},
                  VerdictErrors},
        CheckCase{"OldCodesRemovedOnceEach",
                  {"<B><i|1|i> <n|NE<L>555|n><L><I><N>"},
                  {"<i|1|i> <n|NE555|n><L>"},
                  VerdictOk},
        CheckCase{"CodeTypedTwiceKeepsOneCopyAndTheLineStillMatches",
                  {"<L><L><i|x|i> <n|NE555|n>"},
                  {"<I><L><i|x|i> <n|NE555|n>"},
                  VerdictErrors},
        CheckCase{"BlankLineRemoved",
                  {"<i|1|i> <n|NE555|n>", "", "<i|1|i> <n|LM358|n>"},
                  {"<i|1|i> <n|NE555|n>", "<i|1|i> <n|LM358|n>"},
                  VerdictErrors},
        CheckCase{"CapitalTagsAreBadSyntax", {"<I|2|I> <N|NE555|N>"}, {}, VerdictErrors},
        CheckCase{"BlankNameOrQuantityRemoved",
                  {"<i|1|i> <n|  |n>", "<i| |i> <n|NE555|n>", "<n|NE555|n>"},
                  {},
                  VerdictErrors},
        CheckCase{"BlanksAroundNameMakeItUnknown",
                  {"<i|1|i> <n| NE555 |n>"},
                  {"<L><i|1|i> <n| NE555 |n>"},
                  VerdictErrors},
        CheckCase{"PolishNameInCapitals",
                  {Cp("<i|10|i> <n|ŁĄCZNIK|n>")},
                  {Cp("<i|10|i> <n|ŁĄCZNIK|n>")},
                  VerdictOk}),
    ByWhat);

TEST(CheckEditList, KindOnHandThatDoesNotReadStopsWithCodesSoFar) {
    const Catalogue stock = Stock({Kind("R1", "4"), Kind("R2", "4,5"), Kind("R3", "1")});
    // Each line shows a different stage when the exception comes: removed, marked, stopped at, and
    // not reached. The last asks for 9 of 1 and carries an old <B>, so its unchanged text alone
    // would not tell; the missing old code on the R2 line shows how far the check got.
    EditList list({"", "<i|1|i> <n|R9|n>", "<L><i|1|i> <n|R2|n>", "<B><i|9|i> <n|R3|n>"});
    try {
        CheckEditList(list, stock);
        // Records the failure without leaving the test, so the list is still compared below.
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'4,5' nie jest poprawną liczbą całkowitą (rodzaj „R2”, wiersz 3 pliku)");
    }
    // The blank line is gone, the unknown line marked, the faulty line has lost
    // its old code; the line after it is untouched.
    EXPECT_EQ(list.Lines(),
              (Lines{"<L><i|1|i> <n|R9|n>", "<i|1|i> <n|R2|n>", "<B><i|9|i> <n|R3|n>"}));
}

TEST(CheckEditList, KindOnHandIsReadOnlyForALineThatCounts) {
    // No number, or no single kind: the faulty on-hand count is never read.
    const Catalogue stock = Stock({Kind("R1", "x", "opornik"), Kind("R2", "x", "opornik")});
    // R1 is found as a single kind, but the quantity "x" already rules the line out; "opornik"
    // fits both kinds. Reading either on-hand "x" would throw, so reaching the verdict proves that
    // neither was read.
    EditList list({"<i|x|i> <n|R1|n>", "<i|1|i> <n|opornik|n>"});
    EXPECT_EQ(CheckEditList(list, stock), VerdictErrors);
    EXPECT_EQ(list.Lines(), (Lines{"<I><i|x|i> <n|R1|n>", "<N><i|1|i> <n|opornik|n>"}));
}

// ---- Merging and the analysis ------------------------------------------

struct AnalyseCase {
    const char* what;
    Lines stock;
    Lines lines;
    // Decides which results must also fit the number range. Add tests on hand plus quantity, so 10
    // plus the maximum gets <I>, where Check gives only <B>. Take tests both sides: used may not
    // pass the maximum, nor may on hand when a negative quantity gives pieces back. A line that is
    // short gets <B> alone, because the take would leave it out.
    EditListUse use;
    Lines expected;
    Verdict verdict;
};

class AnalyseTest : public ::testing::TestWithParam<AnalyseCase> {};

// The expected text has to be stable: codes already in it are removed and put back, not doubled,
// and a merged line has nothing left to merge with.
TEST_P(AnalyseTest, MergesAndChecksAgain) {
    const AnalyseCase& c = GetParam();
    // Const, so every run below sees the same stock and a different result can come only from the
    // list.
    const Catalogue stock = Stock(c.stock);
    EditList list(c.lines);
    EXPECT_EQ(AnalyseEditList(list, stock, c.use), c.verdict);
    EXPECT_EQ(list.Lines(), c.expected);
    // Analysing the result again changes nothing, with the list's matcher
    // and with a new one.
    EXPECT_EQ(AnalyseEditList(list, stock, c.use), c.verdict);
    EXPECT_EQ(list.Lines(), c.expected);
    // Starts from the expected text alone, so nothing remembered from the first analysis can help
    // it reach the same result.
    EditList again(c.expected);
    EXPECT_EQ(AnalyseEditList(again, stock, c.use), c.verdict);
    EXPECT_EQ(again.Lines(), c.expected);
}

// The largest signed 32-bit integer, kept as text so that it can be joined into the lines.
const std::string Max = "2147483647";

// Lines of the same kind become one line at the first mention, with the first wording of the name,
// the summed quantity and no surrounding text: 1 for "opornik", -4 for R1 and 2 for " OPOR" give
// -1 under "opornik". The range is tested on the final sum, so the maximum plus 1 minus 5 is fine
// at 2147483643, while the maximum plus 1 alone gets <I>. Any error in the first check stops the
// merging for the whole list, and lines without duplicates keep their text.
INSTANTIATE_TEST_SUITE_P(
    Merging, AnalyseTest,
    ::testing::Values(AnalyseCase{"TwoWordingsMergeIntoTheFirst",
                                  {Kind("R1", "9")},
                                  {"x <n|R1|n><i|2|i> y", "<i|3|i> <n|r1|n>"},
                                  EditListUse::Check,
                                  {"<i|5|i> <n|R1|n>"},
                                  VerdictOk},
                      AnalyseCase{"MergedTotalRunsShort",
                                  {Kind("R1", "4")},
                                  {"<i|2|i> <n|R1|n>", "<i|3|i> <n|r1|n>"},
                                  EditListUse::Check,
                                  {"<B><i|5|i> <n|R1|n>"},
                                  VerdictShortage},
                      AnalyseCase{"NameAndSynonymMergeAtFirstMention",
                                  {Kind("R1", "9", "rezystor, opornik"), Kind("C1", "9")},
                                  {"<i|1|i> <n|opornik|n>", "<i|1|i> <n|C1|n>", "<i|-4|i> <n|R1|n>",
                                   "<i|2|i> <n| OPOR|n>", "<i|1|i> <n|c1|n>"},
                                  EditListUse::Check,
                                  {"<i|-1|i> <n|opornik|n>", "<i|2|i> <n|C1|n>"},
                                  VerdictOk},
                      AnalyseCase{"LinesWithoutDuplicatesKeepTheirCodesAndText",
                                  {Kind("R1", "1"), Kind("C1", "9")},
                                  {"<i|2|i> <n|R1|n> note", "<i|1|i> <n|C1|n> note"},
                                  EditListUse::Check,
                                  {"<B><i|2|i> <n|R1|n> note", "<i|1|i> <n|C1|n> note"},
                                  VerdictShortage},
                      AnalyseCase{"ErrorsStopBeforeMerging",
                                  {Kind("R1", "9")},
                                  {"<i|1|i> <n|R1|n>", "<i|1|i> <n|R1|n>", "<i|1|i> <n|R2|n>"},
                                  EditListUse::Add,
                                  {"<i|1|i> <n|R1|n>", "<i|1|i> <n|R1|n>", "<L><i|1|i> <n|R2|n>"},
                                  VerdictErrors},
                      AnalyseCase{"MergedTotalAboveTheRangeIsNoNumber",
                                  {Kind("R1", Max)},
                                  {"<i|" + Max + "|i> <n|R1|n>", "<i|1|i> <n|R1|n>"},
                                  EditListUse::Check,
                                  {"<I><i|2147483648|i> <n|R1|n>"},
                                  VerdictErrors},
                      AnalyseCase{
                          "MergedTotalBackInRangeIsFine",
                          {Kind("R1", "0")},
                          {"<i|" + Max + "|i> <n|R1|n>", "<i|1|i> <n|R1|n>", "<i|-5|i> <n|R1|n>"},
                          EditListUse::Add,
                          {"<B><i|2147483643|i> <n|R1|n>"},
                          VerdictShortage},
                      AnalyseCase{"AddBeyondTheRangeIsNoNumber",
                                  {Kind("R1", "10")},
                                  {"<i|" + Max + "|i> <n|R1|n>"},
                                  EditListUse::Add,
                                  {"<I><i|" + Max + "|i> <n|R1|n>"},
                                  VerdictErrors},
                      AnalyseCase{"PlainAnalysisDoesNotAskAboutAdding",
                                  {Kind("R1", "10")},
                                  {"<i|" + Max + "|i> <n|R1|n>"},
                                  EditListUse::Check,
                                  {"<B><i|" + Max + "|i> <n|R1|n>"},
                                  VerdictShortage},
                      AnalyseCase{"TakeBeyondTheUsedRangeIsNoNumber",
                                  {Kind("R1", "10", "", Max)},
                                  {"<i|1|i> <n|R1|n>"},
                                  EditListUse::Take,
                                  {"<I><i|1|i> <n|R1|n>"},
                                  VerdictErrors},
                      AnalyseCase{"TakeOfANegativeBeyondTheOnHandRange",
                                  {Kind("R1", Max, "", "0")},
                                  {"<i|-1|i> <n|R1|n>"},
                                  EditListUse::Take,
                                  {"<I><i|-1|i> <n|R1|n>"},
                                  VerdictErrors},
                      AnalyseCase{"ShortTakeIsNeverAppliedSoOnlyShort",
                                  {Kind("R1", "1", "", Max)},
                                  {"<i|5|i> <n|R1|n>"},
                                  EditListUse::Take,
                                  {"<B><i|5|i> <n|R1|n>"},
                                  VerdictShortage},
                      AnalyseCase{"UsedThatDoesNotReadIsLeftToTheTake",
                                  {Kind("R1", "9", "", "x")},
                                  {"<i|5|i> <n|R1|n>"},
                                  EditListUse::Take,
                                  {"<i|5|i> <n|R1|n>"},
                                  VerdictOk}),
    ByWhat);

TEST(AnalyseEditList, EmptyListIsFine) {
    EditList list;
    EXPECT_EQ(AnalyseEditList(list, Shop()), VerdictOk);
    EXPECT_TRUE(list.Lines().empty());
}

TEST(AnalyseEditList, NeverChangesTheStock) {
    Catalogue stock = Shop();
    // Read after the stock is filled and before the analysis, so that only a change made by the
    // analysis could move it.
    const uint64_t version = stock.version();
    // The two LM358 lines merge to 10 against 3 on hand, so the merging and the second check both
    // run before the stock is compared.
    EditList list({"<i|9|i> <n|LM358|n>", "<i|1|i> <n|lm358|n>", "<i|1|i> <n|timer|n>"});
    EXPECT_EQ(AnalyseEditList(list, stock, EditListUse::Take), VerdictShortage);
    EXPECT_EQ(stock.version(), version);
    EXPECT_EQ(stock.release(), Shop().release());
}

// ---- Applying -------------------------------------------------------------

TEST(AddEditList, AddsEveryLineAndRebuildsTheKinds) {
    // The fields of R1 are deliberately out of the usual order, and the used count has a leading
    // blank. The add writes them back in the fixed order n, i, u, s, o, c, with the text of the
    // untouched fields kept exactly.
    Catalogue stock = Stock({"x <n|R1|n> <c|0,5|c> <i|4|i><u| 7|u> <s|opornik|s> <o|a b |o>",
                             Kind("C1", "2"), Kind("T1", "1")});
    EditList list({"<i|2|i> <n|r1|n>", "<i|3|i> <n|OPOR|n>", "<i|-5|i> <n|T1|n>"});
    // The merged 5 is more than the 4 on hand, hence the shortage. It does not hold back an add,
    // which applies the marked line too and gives 4 + 5 = 9.
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Add), VerdictShortage);
    AddEditList(list, stock);
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(stock[0], "<n|R1|n> <i|9|i> <u| 7|u> <s|opornik|s> <o|a b |o> <c|0,5|c>");
    EXPECT_EQ(stock[1], Kind("C1", "2"));
    // 1 - 5 = -4: a negative on-hand count is stored as it is.
    EXPECT_EQ(stock[2], Kind("T1", "-4"));
}

// The location, minimum and datasheet of a kind stay through both.
TEST(AddEditList, AddingAndTakingKeepTheOptionalFields) {
    const KindExtras extras{"Szafa A/Szuflada 3", "10", "karty/r1.pdf"};
    Catalogue stock = Stock({KindLine("R1", "4", "1", "", "", "0", extras)});
    // Adding 2 to the 4 on hand gives 6 and leaves used at 1. The take of 5 then leaves 1 on hand
    // and raises used to 6, so each step starts from the line the previous one rebuilt.
    EditList added({"<i|2|i> <n|R1|n>"});
    ASSERT_EQ(AnalyseEditList(added, stock, EditListUse::Add), VerdictOk);
    AddEditList(added, stock);
    EXPECT_EQ(stock[0], KindLine("R1", "6", "1", "", "", "0", extras));
    EditList taken({"<i|5|i> <n|R1|n>"});
    ASSERT_EQ(AnalyseEditList(taken, stock, EditListUse::Take), VerdictOk);
    TakeEditList(taken, stock);
    EXPECT_EQ(stock[0], KindLine("R1", "1", "6", "", "", "0", extras));
}

TEST(TakeEditList, MovesPiecesToUsedAndLeavesShortLines) {
    Catalogue stock = Stock({Kind("R1", "4", "", "1"), Kind("C1", "2"), Kind("T1", "1", "", "3")});
    // R1 can be emptied exactly, going from 4 to 0 while used goes from 1 to 5. C1 asks for 3 of 2
    // and stays in the list with its code. The negative line for T1 moves pieces back: on hand 1 +
    // 2 = 3, used 3 - 2 = 1.
    EditList list({"<i|4|i> <n|R1|n>", "<i|3|i> <n|C1|n>", "<i|-2|i> <n|T1|n>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Take), VerdictShortage);
    TakeEditList(list, stock);
    EXPECT_EQ(list.Lines(), Lines{"<B><i|3|i> <n|C1|n>"});
    EXPECT_EQ(stock[0], Kind("R1", "0", "", "5"));
    EXPECT_EQ(stock[1], Kind("C1", "2"));
    EXPECT_EQ(stock[2], Kind("T1", "3", "", "1"));
}

TEST(TakeEditList, UsedThatDoesNotReadStopsAtItsLine) {
    Catalogue stock = Stock({Kind("R1", "4", "", "1"), Kind("C1", "5", "", "x"), Kind("T1", "6")});
    EditList list({"<i|1|i> <n|R1|n>", "<i|2|i> <n|C1|n>", "<i|3|i> <n|T1|n>"});
    // The analysis passes although the used count of C1 is "x", since it leaves that to the take.
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Take), VerdictOk);
    try {
        TakeEditList(list, stock);
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'x' nie jest poprawną liczbą całkowitą (rodzaj „C1”, wiersz 3 pliku)");
    }
    // A line leaves the list once its kind has been changed, so the list and the stock agree after
    // a failure: R1 is taken and gone, C1 keeps its full count, and T1 was not reached. Running
    // the list again would not take R1 twice.
    EXPECT_EQ(list.Lines(), (Lines{"<i|2|i> <n|C1|n>", "<i|3|i> <n|T1|n>"}));
    EXPECT_EQ(stock.release(),
              (Lines{Kind("R1", "3", "", "2"), Kind("C1", "5", "", "x"), Kind("T1", "6")}));
}

// Applied without an analysis, the errors name the line in the program's quotes.
TEST(AddEditList, ErrorsQuoteTheLine) {
    // The stock comes by value because the add needs one it can change, and the callers pass
    // temporaries.
    const auto message = [](const Lines& lines, Catalogue stock) {
        try {
            EditList list(lines);
            AddEditList(list, stock);
        } catch (const WarmelioError& error) {
            return std::string(error.what());
        }
        // Turns a missing exception into a text that cannot equal the expected message.
        return std::string("no error");
    };
    // 1 on hand plus the maximum leaves the range. Without an analysis no <I> has marked the line
    // beforehand, so the add itself has to refuse it.
    EXPECT_EQ(message({"<i|" + Max + "|i> <n|R1|n>"}, Stock({Kind("R1", "1")})),
              "Ilość elementów w linii „<i|2147483647|i> <n|R1|n>” wykracza poza zakres liczb "
              "całkowitych");
    EXPECT_EQ(message({"<i|1|i> <n|R9|n>"}, Stock({Kind("R1", "1")})),
              "Element z linii „<i|1|i> <n|R9|n>” nie występuje na liscie magazynowej");
}

// The list goes on from its analysis to the take: a stock changed since, or
// another stock, has its kinds found again.
TEST(TakeEditList, FindsTheKindsOfTheStockAsItIsNow) {
    Catalogue stock = Stock({Kind("R1", "4"), Kind("C1", "5")});
    EditList list({"<i|1|i> <n|C1|n>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Take), VerdictOk);
    // Copied after the analysis and before the take empties the original, so the copy also starts
    // from an analysed list.
    EditList same = list;
    // Moves C1 from index 1 to 2. A position kept from the analysis would now point at R1 and take
    // the piece from the wrong kind.
    stock.insertFront(Kind("T1", "9"));
    TakeEditList(list, stock);
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(stock.release(), (Lines{Kind("T1", "9"), Kind("R1", "4"), Kind("C1", "4", "", "1")}));

    // Here C1 is at index 0 and R1 at 1, so the position from the analysis would again hit R1.
    Catalogue other = Stock({Kind("C1", "7"), Kind("R1", "4")});
    TakeEditList(same, other);
    EXPECT_EQ(other.release(), (Lines{Kind("C1", "6", "", "1"), Kind("R1", "4")}));
}

// A line without an opening name marker reads its name from its third byte
// on, so the code put in front of it moves the name: the add looks for the
// name the line has now.
TEST(AddEditList, LooksForTheNameAsTheCodesInFrontMovedIt) {
    Catalogue stock = Stock({Kind("R1", "4")});
    // From the third byte up to the closing marker the name reads "R1", so the analysis finds the
    // kind and marks 9 as more than 4.
    EditList list({"xxR1|n> <i|9|i>"});
    ASSERT_EQ(AnalyseEditList(list, stock, EditListUse::Add), VerdictShortage);
    // With <B> in front, the third byte is the ">" of the code, and the name now reads ">xxR1",
    // which no kind has.
    ASSERT_EQ(list.Lines(), Lines{"<B>xxR1|n> <i|9|i>"});
    try {
        AddEditList(list, stock);
        ADD_FAILURE() << "no error";
    } catch (const WarmelioError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Element z linii „<B>xxR1|n> <i|9|i>” nie występuje na liscie magazynowej");
    }
    // The refused line must leave the kind as it was, not half changed.
    EXPECT_EQ(stock[0], Kind("R1", "4"));
}

} // namespace
