/*
 * Checks how the bytes of a CSV parts list become edit lines and what the stock analysis then
 * makes of those lines. Tables of cases drive parameterised tests, so another format usually needs
 * only another row. FileLines splits and decodes the bytes for ReadBom, whose Unicode result the
 * first two suites compare directly; the last suite encodes that result into code page bytes and
 * runs it against a small catalogue. Recognising a parts list by file name or header, and counting
 * reference designators, are tested apart from the reading.
 */
#include "catalogue/catalogue.h"
#include "stock/bom.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/Printers.h"
#include "support/PublishedBoms.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace wm;
using wm::test::Cp;
using wm::test::Pieces;

namespace {

using test::ByWhat;
using test::operator<<;

// A file's bytes read as the open dialog's handler reads them.
QStringList FileLines(const std::string& bytes) {
    // Splitting and decoding run before ReadBom, so the cases cover line ends and encodings too:
    // the heading "Nazwa;Ilość" must read alike from code page bytes and from UTF-8 with a byte
    // order mark.
    return DecodeEditListFile(SplitStockText(bytes));
}

// Expected lines are Unicode because ReadBom's result is compared before any encoding to the code
// page. That is why "≤" can stand in an expected name here, while the analysis cases further down
// expect bytes.
QStringList Utf8(std::initializer_list<const char*> lines) {
    QStringList result;
    for (const char* line : lines)
        result.push_back(QString::fromUtf8(line));
    return result;
}

// ---- Formats and rules that read -------------------------------------------------

struct ReadCase {
    // Goes through ByWhat into the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* what;
    std::string bytes;
    QStringList lines;
    // Rows left out because their do-not-fit column says so. Empty, "0", "no", "NIE" and " False "
    // still mean fitted, in any case and with blanks around; "DNP", "x", "yes" and "1" leave the
    // row out. DnpValues has eight rows, A to H, and expects 3 here for F, G and H.
    int notFitted = 0;
    // Rows with other content but no usable name. A row of nothing but separators is skipped
    // without being counted, and a row that is both unnamed and not fitted counts only as not
    // fitted: ",1,DNP" then ",1," gives 1 and 1.
    int unnamed = 0;
    // The total of the counts, where the rows give one.
    int pieces = -1;
    // The header comes after lines of a tool's own, so only a name ending in
    // ".csv" makes the file read as a parts list.
    bool preamble = false;
};

class BomReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BomReadTest, GivesEditLinesInFileOrder) {
    const ReadCase& c = GetParam();
    const BomList bom = ReadBom(FileLines(c.bytes));
    EXPECT_EQ(bom.problem, BomProblem::None);
    // The comparison is exact in order and spelling, and nothing is merged: "R1" and "r1" stay two
    // lines. Names are expected already tidied: "120 Ω 1%" becomes "120 1%" and a Greek mu the
    // micro sign, but "kΩ" and "Ω 10k", where no number stands before the unit, keep their sign.
    EXPECT_EQ(bom.lines, c.lines);
    EXPECT_EQ(bom.notFitted, c.notFitted);
    EXPECT_EQ(bom.unnamed, c.unnamed);
    // The default of -1 skips the total, which cases with counts such as "2.5" or "ok. 3" need; an
    // expected total of 0 would still be checked.
    if (c.pieces >= 0) {
        EXPECT_EQ(Pieces(bom.lines), c.pieces);
    }
    // Reading and recognising differ on purpose. With "Project: zasilacz" as the first line
    // ReadBom still finds the header further down and gives five 10k, yet the header test must
    // answer no, since it goes by the first line that is not empty.
    EXPECT_EQ(StartsWithBomHeader(FileLines(c.bytes)), !c.preamble);
}

// Several cases fix which column wins. For the name, Value beats Comment, Name and Part wherever
// it stands, so "a,b,c,d,1" gives d. For the count, Qty beats Quantity, and a written count beats
// the references: "R1,R2,R3" with 7 and 2 gives 2; only an empty or absent count is made from the
// references. A repeated header discards the rows before it together with their tallies, which is
// why HeaderAgainStartsTheListAnew expects 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, BomReadTest,
    ::testing::Values(
        ReadCase{"KiCadSchematicGroupedByValue",
                 "\"Reference\",\"Value\",\"Datasheet\",\"Footprint\",\"Qty\",\"DNP\"\r\n"
                 "\"C1,C2,C3\",\"100nF\",\"~\",\"Capacitor_SMD:C_0603_1608Metric\",\"3\",\"\"\r\n"
                 "\"R1\",\"10k\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"1\",\"\"\r\n"
                 "\"R2\",\"4k7\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"1\",\"DNP\"\r\n",
                 Utf8({"<i|3|i> <n|100nF|n>", "<i|1|i> <n|10k|n>"}), 1},
        ReadCase{"KiCadCommandLine",
                 "\"Refs\",\"Value\",\"Footprint\",\"Qty\",\"DNP\"\n"
                 "\"U1\",\"LM358\",\"Package_SO:SOIC-8\",\"1\",\"\"\n"
                 "\"J1,J2\",\"Conn_01x02\",\"PinHeader_1x02\",\"2\",\"DNP\"\n"
                 "\"D1\",\"1N4148\",\"D_SOD-123\",\"1\",\"\"\n",
                 Utf8({"<i|1|i> <n|LM358|n>", "<i|1|i> <n|1N4148|n>"}), 1},
        ReadCase{"AssemblyHouseCountsTheDesignators",
                 "Comment,Designator,Footprint,LCSC Part #\n"
                 "100nF,\"C1, C2\",0603,C14663\n"
                 "10k,R1-R5,0603,C25804\n"
                 "1k,\"R6-R8, R10\",0603,C21190\n"
                 "LED,\"D1 - D3 D7\",LED_0805,C84256\n",
                 Utf8({"<i|2|i> <n|100nF|n>", "<i|5|i> <n|10k|n>", "<i|4|i> <n|1k|n>",
                       "<i|4|i> <n|LED|n>"})},
        ReadCase{"AltiumLikeTabSeparated",
                 "Comment\tDescription\tDesignator\tFootprint\tLibRef\tQuantity\r\n"
                 "BC547\tNPN, 45 V; 100 mA\tQ1, Q2\tTO-92\tBC547\t2\r\n"
                 "  1N4007 \t\"Dioda\"\tD1\tDO-41\t1N4007\t 1 \r\n",
                 Utf8({"<i|2|i> <n|BC547|n>", "<i|1|i> <n|1N4007|n>"})},
        ReadCase{"ShopListWithQuotedPrice",
                 "Item,Unit Price,Quantity,Notes\nNE555,\"1,20\",10,timer\nLM7805,2.50,3,\n",
                 Utf8({"<i|10|i> <n|NE555|n>", "<i|3|i> <n|LM7805|n>"})},
        ReadCase{"PolishListInWindows1250",
                 Cp("Nazwa;Ilość\r\nŁącznik żółty;4\r\nDioda Zenera 5,1V;2\r\n"),
                 Utf8({"<i|4|i> <n|Łącznik żółty|n>", "<i|2|i> <n|Dioda Zenera 5,1V|n>"})},
        ReadCase{"PolishListInUtf8WithByteOrderMark",
                 "\xEF\xBB\xBFNazwa;Ilość\nKondensator 100µF;3\n",
                 Utf8({"<i|3|i> <n|Kondensator 100µF|n>"})},
        ReadCase{"HeaderNamesTrimmedAnyCasePolishLetters", "  NAZWA ;ILOŚĆ  \n opornik ;  7 \n",
                 Utf8({"<i|7|i> <n|opornik|n>"})},
        ReadCase{
            "QuotesDoubledAndBreaksInsideQuotes",
            "Value,Qty\r\n\"Złącze \"\"goldpin\"\"\",2\r\n\"Kabel\r\nczerwony\tAWG22\",\"1\r\n\"\n",
            Utf8({"<i|2|i> <n|Złącze \"goldpin\"|n>", "<i|1|i> <n|Kabel czerwony AWG22|n>"})},
        ReadCase{"LoneCarriageReturns", "Value;Qty\rR1;1\rR2;2\r",
                 Utf8({"<i|1|i> <n|R1|n>", "<i|2|i> <n|R2|n>"})},
        ReadCase{"SeparatorCountedOutsideQuotesOnly", "\"Notes, a, b, c\";Value;Qty\nx, y;R1;5\n",
                 Utf8({"<i|5|i> <n|R1|n>"})},
        ReadCase{"DnpValues",
                 "Value,Qty,DNP\nA,1,\nB,1,0\nC,1,no\nD,1,NIE\nE,1, False \nF,1,DNP\nG,1,x\n"
                 "H,1,yes\n",
                 Utf8({"<i|1|i> <n|A|n>", "<i|1|i> <n|B|n>", "<i|1|i> <n|C|n>", "<i|1|i> <n|D|n>",
                       "<i|1|i> <n|E|n>"}),
                 3},
        ReadCase{"NotFittedColumn", "Value;Qty;Not Fitted\nA;1;Not Fitted\nB;2;\n",
                 Utf8({"<i|2|i> <n|B|n>"}), 1},
        ReadCase{"DoNotPlaceColumn", "Name,Qty,Do Not Place\nA,1,1\nB,2,false\n",
                 Utf8({"<i|2|i> <n|B|n>"}), 1},
        ReadCase{"EmptyNamesLeftOutEmptyRowsSkipped", "Value,Qty\n,2\n\"  \",3\nR1,1\n,,\n\n",
                 Utf8({"<i|1|i> <n|R1|n>"}), 0, 2},
        ReadCase{"DnpCountedBeforeAnEmptyName", "Value,Qty,DNP\n,1,DNP\n,1,\nR1,1,\n",
                 Utf8({"<i|1|i> <n|R1|n>"}), 1, 1},
        ReadCase{"CountThatIsNoWholeNumberKept", "Value,Qty\nR1, 2.5 \nR2,ok. 3\n",
                 Utf8({"<i|2.5|i> <n|R1|n>", "<i|ok. 3|i> <n|R2|n>"})},
        ReadCase{"NamePriorityOverColumnOrder", "Part,Name,Comment,Value,Qty\na,b,c,d,1\n",
                 Utf8({"<i|1|i> <n|d|n>"})},
        ReadCase{"CountPriorityAndCountOverReferences",
                 "Reference,Value,Quantity,Qty\n\"R1,R2,R3\",10k,7,2\n",
                 Utf8({"<i|2|i> <n|10k|n>"})},
        ReadCase{"EmptyCountMadeFromReferences", "Reference,Value,Qty\n\"R1,R2\",10k,\n",
                 Utf8({"<i|2|i> <n|10k|n>"})},
        ReadCase{"MarkersAndCharactersBeyondTheCodePageKept",
                 "Value,Qty\n\"a|n> <i|9|i>\",1\nDioda ≤0.5W,1\n",
                 Utf8({"<i|1|i> <n|a|n> <i|9|i>|n>", "<i|1|i> <n|Dioda ≤0.5W|n>"})},
        ReadCase{
            "OhmAfterAValueDroppedGreekMuMadeMicroSign",
            "Value;Qty\n10kΩ;1\n120 Ω 1%;2\n4k7Ω;1\n1,5 kΩ;1\n100mΩ;1\n2.2M\xE2\x84\xA6;1\n"
            "10\xCE\xBCH;3\n\xCE\xBCPD4701;1\nΩ;1\nkΩ;1\nR Ω;1\nΩ 10k;1\n",
            Utf8({"<i|1|i> <n|10k|n>", "<i|2|i> <n|120 1%|n>", "<i|1|i> <n|4k7|n>",
                  "<i|1|i> <n|1,5 k|n>", "<i|1|i> <n|100m|n>", "<i|1|i> <n|2.2M|n>",
                  "<i|3|i> <n|10\xC2\xB5H|n>", "<i|1|i> <n|\xC2\xB5PD4701|n>", "<i|1|i> <n|Ω|n>",
                  "<i|1|i> <n|kΩ|n>", "<i|1|i> <n|R Ω|n>", "<i|1|i> <n|Ω 10k|n>"}),
            0, 0, 15},
        // The shapes that tools publish, from tests/support/PublishedBoms.h.
        ReadCase{
            .what = "PcbEditorSemicolonsUnnamedFirstRow",
            .bytes = test::PcbEditorBom,
            .lines = Utf8({"<i|4|i> <n|100nF|n>", "<i|1|i> <n|220uF|n>", "<i|2|i> <n|120|n>",
                           "<i|3|i> <n|10k|n>", "<i|1|i> <n|NE555|n>", "<i|1|i> <n|Conn_01x03|n>"}),
            .unnamed = 1,
            .pieces = 12},
        ReadCase{
            .what = "KiCadGroupedPreambleAndTwoTablesTheCollatedTaken",
            .bytes = test::KiCadGroupedBom,
            .lines = Utf8({"<i|2|i> <n|100nF|n>", "<i|1|i> <n|470uF|n>", "<i|2|i> <n|1N4007|n>",
                           "<i|2|i> <n|10k|n>", "<i|1|i> <n|1k|n>", "<i|1|i> <n|LM7805_TO220|n>"}),
            .pieces = 9,
            .preamble = true},
        ReadCase{.what = "EasyEdaEmptyValuesNamedByPartOrDevice",
                 .bytes = test::EasyEdaBom,
                 .lines = Utf8({"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<i|1|i> <n|120|n>",
                                "<i|1|i> <n|4.7\xC2\xB5H|n>", "<i|1|i> <n|AMS1117-3.3|n>",
                                "<i|1|i> <n|SS34|n>", "<i|2|i> <n|HDR-M-2.54_1x4|n>"}),
                 .pieces = 11},
        ReadCase{
            .what = "DistributorPartNumberElseDescription",
            .bytes = test::DistributorBom,
            .lines = Utf8({"<i|4|i> <n|CL10B104KB8NNNC|n>", "<i|1|i> <n|Inductor 22\xC2\xB5H 1A|n>",
                           "<i|2|i> <n|RC0603FR-0710KL|n>", "<i|1|i> <n|Resistor 4.7k 1% 0603|n>",
                           "<i|1|i> <n|ATMEGA328P-AU|n>", "<i|1|i> <n|Crystal 16MHz HC49|n>"}),
            .pieces = 10},
        ReadCase{"HeaderAgainStartsTheListAnew",
                 "Value,Qty,DNP\nA,1,\nB,1,DNP\n,1,\n VALUE ,qty,\"DNP\"\nC,2,\n",
                 Utf8({"<i|2|i> <n|C|n>"}), 0, 0, 2},
        ReadCase{"PreambleWithAHeaderLackingACountSkipped",
                 "Project: zasilacz\nValue,Footprint\n\nValue,Footprint,Qty\n10k,0603,5\n",
                 Utf8({"<i|5|i> <n|10k|n>"}), 0, 0, 5, true},
        ReadCase{"FallbackOnlyWhereTheNameIsEmpty",
                 "Comment,Description,Qty\nBC547,NPN 45V,2\n,Dioda 1N4148,1\n\" \",\"\",3\n",
                 Utf8({"<i|2|i> <n|BC547|n>", "<i|1|i> <n|Dioda 1N4148|n>"}), 0, 1, 3},
        ReadCase{"SamePartTwiceStaysTwoLines", "Value,Qty\nR1,1\nr1,2\n",
                 Utf8({"<i|1|i> <n|R1|n>", "<i|2|i> <n|r1|n>"})},
        ReadCase{"HeaderIsTheFirstNonEmptyLine", "\r\n  \r\nValue,Qty\r\nR1,1\r\n",
                 Utf8({"<i|1|i> <n|R1|n>"})},
        ReadCase{"ShortRowsAndTextAfterAClosingQuote", "Value,Qty,DNP\nR1,2\n\"R\"2 ,3\n",
                 Utf8({"<i|2|i> <n|R1|n>", "<i|3|i> <n|R2|n>"})},
        ReadCase{"EveryRowLeftOutIsNoError", "Value,Qty,DNP\nR1,1,DNP\n", {}, 1}),
    ByWhat);

// ---- Lists that do not read ------------------------------------------------------

struct ProblemCase {
    const char* what;
    std::string bytes;
    BomProblem problem;
    int line = 0;
};

class BomProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(BomProblemTest, GivesNoLinesAndSaysWhatIsMissing) {
    const ProblemCase& c = GetParam();
    const BomList bom = ReadBom(FileLines(c.bytes));
    EXPECT_EQ(bom.problem, c.problem);
    EXPECT_EQ(bom.problemLine, c.line);
    EXPECT_TRUE(bom.lines.isEmpty());
}

// A file without any header reports the missing name column, which is looked for before the count.
// NoRows means that nothing but empty rows follows the header; a list whose rows were all left out
// as not fitted is no problem, as EveryRowLeftOutIsNoError shows above.
INSTANTIATE_TEST_SUITE_P(
    Problems, BomProblemTest,
    ::testing::Values(
        ProblemCase{"EmptyFile", "", BomProblem::NoNameColumn},
        ProblemCase{"OnlyBlankLines", "\r\n \r\n", BomProblem::NoNameColumn},
        ProblemCase{"NoNameColumn", "Reference,Footprint,Qty\nR1,0603,1\n",
                    BomProblem::NoNameColumn},
        ProblemCase{"NoCountNorReferences", "Value,Footprint\n10k,0603\n",
                    BomProblem::NoCountColumn},
        ProblemCase{"QuoteNeverClosed", "Value,Qty\nR1,1\n\"R2,2\nR3,3\n",
                    BomProblem::UnclosedQuote, 3},
        ProblemCase{"QuoteNeverClosedAfterALineBreakInQuotes", "Value,Qty\n\"R1\nR1b\",1\nR2,\"2\n",
                    BomProblem::UnclosedQuote, 4},
        ProblemCase{"QuoteNeverClosedInTheHeader", "\n\"Value,Qty\nR1,1\n",
                    BomProblem::UnclosedQuote, 2},
        ProblemCase{"HeaderOnly", "Value,Qty\r\n", BomProblem::NoRows},
        ProblemCase{"HeaderAndEmptyRows", "Value,Qty\n\n,\n  \n", BomProblem::NoRows}),
    ByWhat);

// ---- Which files are parts lists -------------------------------------------------

TEST(BomDetection, FileNameEndingInCsvAnyCase) {
    EXPECT_TRUE(IsBomFileName("/home/u/plytka.csv"));
    EXPECT_TRUE(IsBomFileName("/home/u/PLYTKA.CsV"));
    // Only the end of the name counts, and the dot belongs to it, so a file called just "csv" is
    // refused as well.
    EXPECT_FALSE(IsBomFileName("/home/u/plytka.csv.txt"));
    EXPECT_FALSE(IsBomFileName("/home/u/csv"));
}

TEST(BomDetection, HeaderNeedsANameAndACountOrReferences) {
    // The leading blank line is passed over, and Designator stands in for the count column.
    EXPECT_TRUE(StartsWithBomHeader(FileLines("\nComment,Designator,Footprint\n")));
    EXPECT_TRUE(StartsWithBomHeader(FileLines(Cp("Nazwa;Ilość\n"))));
    // An edit list must not be taken for a parts list, even with "Value,Qty" inside a name and
    // again as its whole second line.
    EXPECT_FALSE(StartsWithBomHeader(FileLines("<i|1|i> <n|Value,Qty|n>\nValue,Qty\n")));
    EXPECT_FALSE(StartsWithBomHeader(FileLines("Value,Footprint\nR1,0603\n")));
    EXPECT_FALSE(StartsWithBomHeader(FileLines("Qty,Reference\n")));
    EXPECT_FALSE(StartsWithBomHeader(FileLines("\"Value,Qty\n")));
    EXPECT_FALSE(StartsWithBomHeader({}));
}

// ---- Counting references ---------------------------------------------------------

struct ReferencesCase {
    const char* what;
    const char* references;
    // Wider than int because the huge range is expected to stop at 2147483648, one past the
    // largest 32-bit signed value, so that a caller can tell it from a count that fits.
    qint64 count;
};

class ReferencesTest : public ::testing::TestWithParam<ReferencesCase> {};

TEST_P(ReferencesTest, Counts) {
    EXPECT_EQ(CountReferences(QString::fromUtf8(GetParam().references)), GetParam().count);
}

// A range needs numbers at both ends and the same letters, or none at the second end: "R10-12" is
// 3 and "R5-R1" is 5, but "R1-C5" counts as one item. In "R1-R3, R7, R9-R10" the parts add up as 3
// + 1 + 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    References, ReferencesTest,
    ::testing::Values(
        ReferencesCase{"Empty", "", 0}, ReferencesCase{"One", "R1", 1},
        ReferencesCase{"CommaAndBlank", "C1, C2", 2},
        ReferencesCase{"BlanksAndTabsOnly", " U1 U2\tU3 ", 3},
        ReferencesCase{"EmptyItemsBetweenCommas", "R1,,R2,", 2},
        ReferencesCase{"Range", "R1-R5", 5}, ReferencesCase{"RangeWithBlanks", "R1 - R5", 5},
        ReferencesCase{"RangeWithoutSecondLetters", "R10-12", 3},
        ReferencesCase{"RangeBackwards", "R5-R1", 5}, ReferencesCase{"RangeWithEnDash", "D1–D3", 3},
        ReferencesCase{"RangeAndSingles", "R1-R3, R7, R9-R10", 6},
        ReferencesCase{"DifferentLettersAreNoRange", "R1-C5", 1},
        ReferencesCase{"HyphenWithoutNumbersIsOne", "J-A", 1},
        ReferencesCase{"HugeRangeStopsPastTheWholeNumbers", "R1-R99999999999", 2147483648}),
    ByWhat);

// ---- What the analysis then makes of them ----------------------------------------

struct AnalysedCase {
    const char* what;
    std::string bytes;
    // Code page bytes with the analysis marks in front. "≈" comes out of the encoding as a zero
    // byte, which has to be appended as a char, because a string literal converted to std::string
    // would end there.
    std::vector<std::string> marked;
};

class BomAnalysisTest : public ::testing::TestWithParam<AnalysedCase> {};

// The stock holds 10k, 100nF, LM358 and a Polish-named switch; the analysis
// finds those and marks the rest "<L>".
TEST_P(BomAnalysisTest, MarksTheMissingParts) {
    Catalogue stock;
    // The second argument is the number on hand, which decides the marks: LM358 has 1, so a list
    // asking for 2 gets "<B>", while 5 of the 50 pieces of 10k get none.
    stock.assign({KindLine("10k", "50", "0", "rezystor", "", "0,01"),
                  KindLine("100nF", "20", "0", "", "", "0,05"),
                  KindLine("LM358", "1", "0", "", "", "1,2"),
                  KindLine(Cp("Łącznik żółty"), "3", "0", "", "", "2")});
    // The catalogue holds code page bytes, so the Unicode lines must be encoded before names can
    // match. Matching ignores case for Polish letters too: "ŁĄCZNIK ŻÓŁTY" finds "Łącznik żółty".
    EditList list(EncodeEditLines(ReadBom(FileLines(GetParam().bytes)).lines));
    // Must run before the lines are compared, since it writes the marks into the list. The verdict
    // is the same for every case, so a new case needs at least one part that is missing or short.
    EXPECT_EQ(AnalyseEditList(list, stock), VerdictErrors);
    EXPECT_EQ(list.Lines(), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BomAnalysisTest,
    ::testing::Values(
        AnalysedCase{"KiCad",
                     "\"Reference\",\"Value\",\"Datasheet\",\"Footprint\",\"Qty\",\"DNP\"\r\n"
                     "\"C1,C2,C3\",\"100nF\",\"~\",\"C_0603\",\"3\",\"\"\r\n"
                     "\"R1,R2\",\"10k\",\"~\",\"R_0603\",\"2\",\"\"\r\n"
                     "\"U1\",\"NE555\",\"~\",\"DIP-8\",\"1\",\"\"\r\n",
                     {"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<L><i|1|i> <n|NE555|n>"}},
        AnalysedCase{"AssemblyHouseWithoutCount",
                     "Comment,Designator,Footprint,LCSC Part #\n"
                     "10k,\"R1-R4, R9\",0603,C25804\n"
                     "LM358,\"U1,U2\",SOIC-8,C7950\n"
                     "BC547,Q1,TO-92,C8560\n",
                     {"<i|5|i> <n|10k|n>", "<B><i|2|i> <n|LM358|n>", "<L><i|1|i> <n|BC547|n>"}},
        AnalysedCase{"PolishSemicolonList",
                     "\xEF\xBB\xBFNazwa;Ilość\r\nŁĄCZNIK ŻÓŁTY;2\r\nopornik 10k≈;4\r\n",
                     {Cp("<i|2|i> <n|ŁĄCZNIK ŻÓŁTY|n>"),
                      std::string("<L><i|4|i> <n|opornik 10k") + '\0' + "|n>"}},
        // "10kΩ" finds the stock's 10k; the micro sign is the code page's.
        AnalysedCase{"EasyEdaOhmsAndMicroSign",
                     test::EasyEdaBom,
                     {"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<L><i|1|i> <n|120|n>",
                      Cp("<L><i|1|i> <n|4.7µH|n>"), "<L><i|1|i> <n|AMS1117-3.3|n>",
                      "<L><i|1|i> <n|SS34|n>", "<L><i|2|i> <n|HDR-M-2.54_1x4|n>"}}),
    ByWhat);

} // namespace
