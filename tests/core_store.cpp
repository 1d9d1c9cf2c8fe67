/*
 * Pins down the behaviour of the stock store's text layer: tagged fields, whole and comma-decimal
 * numbers, the code page, name lookup, splitting and joining of the stock file, and the settings
 * line. Where a rule has many inputs, a case struct carries input and expected result, its stream
 * operator prints the row, and RowName turns that print into the test's name. Several tests use a
 * second source of truth instead of fixed answers: plain substring search for the tag reader, and
 * the in-memory splitter for the file reader. Tests that touch the disk work in a temporary folder
 * of their own, so they share no state.
 */
#include "store/codepage.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/stocklines.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace wm;
using wm::test::Cp;

namespace {

// Row names built from what each row checks.
struct RowName {
    // Prints the row through its stream operator, so a case type used with RowName needs one.
    // Letters and digits stay, other characters are dropped and the next kept one is raised:
    // "missing key" at index 3 becomes "MissingKey_3". The index keeps names apart, as GoogleTest
    // requires: '1,0' and '1.0' both shrink to "10", and an empty text leaves nothing but "_11".
    template <class Info> std::string operator()(const Info& info) const {
        std::ostringstream text;
        text << info.param;
        std::string name;
        bool upper = true;
        for (char c : text.str()) {
            // The cast matters where char is signed: a byte above 127 would arrive negative, which
            // the character functions do not allow.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name + "_" + std::to_string(info.index);
    }
};

const std::string Example(DefaultKindLine);

// ---- TagValue ----------------------------------------------------------

struct TagCase {
    const char* what;
    std::string line;
    char key;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
    return out << c.what;
}

class TagValueTest : public ::testing::TestWithParam<TagCase> {};

// Reads each row through both readers, the one for a single key and the one that fills several
// values in one pass, so the two cannot drift apart.
TEST_P(TagValueTest, ReadsFieldAsStored) {
    const TagCase& c = GetParam();
    EXPECT_EQ(TagValue(c.line, c.key), c.expected) << c.what;
    // Read in one pass with other keys, first and last among them.
    std::string others;
    // The row's own key is left out so that it stands once in the list. For 'n' this gives "soc"
    // and the lists "nsoc" and "socn"; for 'z' it gives all four letters, hence five keys.
    for (const char k : std::string_view("nsoc"))
        if (k != c.key) others += k;
    for (const std::string& keys : {c.key + others, others + c.key}) {
        // Five slots cover the longest list, four other keys and the row's own. With a shorter
        // list the last slot stays unused.
        std::string_view values[5];
        TagValues(c.line, keys, values);
        // Values come back in the order of the keys, so the key's place in the list is also the
        // slot of its value.
        EXPECT_EQ(values[keys.find(c.key)], c.expected) << c.what << ", keys " << keys;
    }
}

// The value as the markers' first places give it, found as plain substrings:
// from three bytes past "<k|" (or from the third byte when there is none) up
// to "|k>".
std::string_view FoundBetween(std::string_view line, char key) {
    const size_t open = line.find(std::string{'<', key, '|'});
    const size_t close = line.find(std::string{'|', key, '>'});
    // Without an opening marker the value starts at index 2, the third byte. In "abc|n>" the close
    // is at 3, so the value is "c"; in "ab|n>" the close is at 2 and nothing is left.
    const size_t start = open == std::string_view::npos ? 2 : open + 3;
    // The first closing marker decides, even when a later one would fit. One that stands at or
    // before the start gives an empty value, which also covers "<s||s>", where start and close are
    // both 3.
    if (close == std::string_view::npos || close <= start || start >= line.size()) return {};
    return line.substr(start, close - start);
}

// Lines made of markers' pieces, markers inside values and markers that
// overlap, long enough to cross the sixteen places tested at once, and to end
// within the places tested one by one: each key read alone and in one pass as
// the plain substrings give it.
TEST(TagValues, EqualMarkersFoundAsSubstrings) {
    // The fixed seed repeats the same lines on each run with the same standard library, so a
    // failing round can be met again.
    std::mt19937 random(5);
    // Besides whole markers for n and c there are loose pieces, from which markers for the other
    // keys come together by chance, such as "<", "i", "|". The byte \xfc is negative where char is
    // signed, which a comparison of widened bytes could get wrong.
    const char* pieces[] = {"<", "|",    ">",   "n",   "i",   "u",   "c",  "x",      " ",
                            "}", "\xfc", "<n|", "|n>", "<c|", "|c>", "||", "abcdefg"};
    const std::string keys = "niucx";
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // Up to 30 pieces of one to seven bytes make a line of at most 210 bytes; zero pieces give
        // the empty line.
        for (int k = std::uniform_int_distribution<int>(0, 30)(random); k > 0; --k)
            line += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        std::string_view values[5];
        TagValues(line, keys, values);
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string_view expected = FoundBetween(line, keys[k]);
            ASSERT_EQ(TagValue(line, keys[k]), expected) << "'" << line << "' key " << keys[k];
            ASSERT_EQ(values[k], expected) << "'" << line << "' keys " << keys;
        }
    }
}

// Rows with two candidates show that first places win. In "<s|x|n>|s> <n|name|n>" the first close
// for n is at 4 and the value would start at 14, so the result is empty although a full pair
// follows. In "<s|<n|x|s> <n|real|n>" the value starts at 6, inside the other field, and runs to
// the first close at 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagValueTest,
    ::testing::Values(
        TagCase{"example name", Example, 'n', "Rezystor 1k"},
        TagCase{"example empty synonyms", Example, 's', ""},
        TagCase{"example price", Example, 'c', "0,03"}, TagCase{"missing key", Example, 'z', ""},
        TagCase{"upper-case key does not match lower-case tag", Example, 'N', ""},
        TagCase{"blanks at both ends kept", "<n|  a b  |n>", 'n', "  a b  "},
        TagCase{"closing marker missing", "<n|abc", 'n', ""},
        TagCase{"opening marker missing: from third character", "xyabcdef|n>", 'n', "abcdef"},
        TagCase{"opening marker missing, close at position 3", "ab|n>", 'n', ""},
        TagCase{"opening marker missing, close at position 4", "abc|n>", 'n', "c"},
        TagCase{"close before open gives empty", "<s|x|n>|s> <n|name|n>", 'n', ""},
        TagCase{"value holding its own closing marker ends there", "<o|a|o>b|o>", 'o', "a"},
        TagCase{"marker inside another value counts", "<s|<n|x|s> <n|real|n>", 'n', "x|s> <n|real"},
        TagCase{"empty value", "<s||s>", 's', ""}, TagCase{"empty line", "", 'n', ""},
        TagCase{"settings fields without blanks", std::string(DefaultSettingsLine), 'y', "430"}),
    RowName());

// ---- whole numbers ---------------------------------------------------------

struct WholeCase {
    const char* text;
    // Empty optional: the text must be refused as a whole, with no partial number taken from its
    // front.
    std::optional<int32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const WholeCase& c) {
    return out << "'" << c.text << "'";
}

class WholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeTest, Reads) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(TryReadWhole(c.text), c.expected) << "'" << c.text << "'";
    // The throwing reader must refuse the same texts as the one that returns an optional; on good
    // texts this test asks just the latter.
    if (!c.expected) {
        EXPECT_THROW(ReadWhole(c.text), ConversionError);
    }
}

// Blanks may stand in front but not behind, and a tab is no blank. One sign is allowed, and
// leading zeros do not change the base. The limits are met from both sides: 2147483647 reads and
// 2147483648 does not, -2147483648 reads and -2147483649 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeTest,
    ::testing::Values(WholeCase{"0", 0}, WholeCase{"007", 7}, WholeCase{"  12", 12},
                      WholeCase{"+5", 5}, WholeCase{"-5", -5}, WholeCase{"  -0", 0},
                      WholeCase{"2147483647", 2147483647}, WholeCase{"-2147483648", INT32_MIN},
                      WholeCase{"2147483648", std::nullopt}, WholeCase{"-2147483649", std::nullopt},
                      WholeCase{"99999999999999999999", std::nullopt}, WholeCase{"", std::nullopt},
                      WholeCase{"   ", std::nullopt}, WholeCase{"-", std::nullopt},
                      WholeCase{"12 ", std::nullopt}, WholeCase{"1,0", std::nullopt},
                      WholeCase{"1.0", std::nullopt}, WholeCase{"abc", std::nullopt},
                      WholeCase{"$1A", std::nullopt}, WholeCase{"0x10", std::nullopt},
                      WholeCase{"+-1", std::nullopt}, WholeCase{"\t1", std::nullopt}),
    RowName());

TEST(WholeNumbers, WritesPlainDecimal) {
    EXPECT_EQ(WriteWhole(0), "0");
    EXPECT_EQ(WriteWhole(-42), "-42");
    // The lowest value has no positive counterpart in 32 bits, so a writer that turns the sign
    // first and then takes the digits would fail here.
    EXPECT_EQ(WriteWhole(INT32_MIN), "-2147483648");
}

TEST(WholeNumbers, ConversionMessageNamesText) {
    try {
        ReadWhole(Cp("ąb"));
        // Without this a reader that accepts the text would let the test pass, since the check of
        // the message sits in the handler.
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("ąb"), std::string::npos) << e.what();
    }
}

// A value of a kind that does not read names the kind, in Unicode, and its
// line of the stock file, the settings line being line 1; what reads, and
// errors of other kinds, pass as they are.
TEST(ReadingKind, ConversionErrorNamesTheKindAndItsLineOfTheFile) {
    // One line serves both outcomes: its i field holds "12a", which does not read, and its u field
    // holds "0", which does.
    const std::string line = KindLine(Cp("Łącznik żółty"), "12a", "0", "", "", "0");
    try {
        ReadingKind(line, 3, [&] { return ReadWhole(TagValue(line, 'i')); });
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "'12a' nie jest poprawną liczbą całkowitą (rodzaj "
                                         "„Łącznik żółty”, wiersz 5 pliku)");
        EXPECT_EQ(StandardErrorText(e.what()).back(), '.');
    }
    EXPECT_EQ(ReadingKind(line, 0, [&] { return ReadWhole(TagValue(line, 'u')); }), 0);
    EXPECT_THROW(ReadingKind(line, 0, [] { throw FileError("plik"); }), FileError);
    // EXPECT_THROW checks the type and drops the exception, so the call is made again to see that
    // the text came through without a kind or line added.
    try {
        ReadingKind(line, 0, [] { throw FileError("plik"); });
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "plik");
    }
}

TEST(WholeNumbers, CheckedArithmeticRefusesOverflow) {
    EXPECT_EQ(CheckedAdd(INT32_MAX, 0), INT32_MAX);
    EXPECT_EQ(CheckedAdd(INT32_MAX, 1), std::nullopt);
    EXPECT_EQ(CheckedSub(INT32_MIN, 1), std::nullopt);
    // 0 minus the lowest value is 2147483648, one past the top, while the next row's -1 minus the
    // lowest is 2147483647 and fits. A subtraction built by negating the second operand first
    // would get this pair wrong, as that negation itself overflows.
    EXPECT_EQ(CheckedSub(0, INT32_MIN), std::nullopt);
    EXPECT_EQ(CheckedSub(-1, INT32_MIN), INT32_MAX);
}

// ---- fractional numbers ----------------------------------------------------

struct FracReadCase {
    const char* text;
    std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const FracReadCase& c) {
    return out << "'" << c.text << "'";
}

class FracReadTest : public ::testing::TestWithParam<FracReadCase> {};

TEST_P(FracReadTest, Reads) {
    const FracReadCase& c = GetParam();
    const auto value = TryReadFrac(c.text);
    // Has to stop the test on a mismatch: the comparison below takes the expected value out of its
    // optional, which must not be empty there.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << "'" << c.text << "'";
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.expected) << "'" << c.text << "'";
    }
}

// The comma is the decimal separator and a point is refused. Unlike whole numbers, blanks may
// stand at both ends. A value too large for a double is refused, while one too small reads as 0.
// "inf" and "nan", which the C library's own reader takes as numbers, are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FracReadTest,
    ::testing::Values(FracReadCase{"0", 0.0}, FracReadCase{"0,03", 0.03},
                      FracReadCase{"  2,50  ", 2.5}, FracReadCase{"-1,5", -1.5},
                      FracReadCase{"+7", 7.0}, FracReadCase{"1E3", 1000.0},
                      FracReadCase{"1,5e-2", 0.015}, FracReadCase{",5", 0.5},
                      FracReadCase{"5,", 5.0}, FracReadCase{"1E400", std::nullopt},
                      FracReadCase{"1e-400", 0.0}, FracReadCase{"", std::nullopt},
                      FracReadCase{" ", std::nullopt}, FracReadCase{"1.5", std::nullopt},
                      FracReadCase{"1,2,3", std::nullopt}, FracReadCase{",", std::nullopt},
                      FracReadCase{"1E", std::nullopt}, FracReadCase{"abc", std::nullopt},
                      FracReadCase{"inf", std::nullopt}, FracReadCase{"nan", std::nullopt},
                      FracReadCase{"1 2", std::nullopt}),
    RowName());

struct FracWriteCase {
    double value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const FracWriteCase& c) {
    return out << c.expected;
}

class FracWriteTest : public ::testing::TestWithParam<FracWriteCase> {};

TEST_P(FracWriteTest, WritesShortestFormThatReadsBack) {
    const FracWriteCase& c = GetParam();
    const std::string written = WriteFrac(c.value);
    EXPECT_EQ(written, c.expected);
    const auto back = TryReadFrac(written);
    ASSERT_TRUE(back.has_value()) << written;
    // Texts are compared, not values, because writing keeps at most 15 significant digits.
    // 1234567890123456789 becomes "1,23456789012346E18", which reads back as a different double
    // but must be written the same way again.
    EXPECT_EQ(WriteFrac(*back), written);
}

// The rows mark where the form changes: 0.00001 is written plainly and 0.000001 with an exponent,
// 999999999999999 plainly and 1e15 with an exponent. The sum 0.1 + 0.2 is slightly above 0.3 as a
// double, and the rounding to 15 digits hides it. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FracWriteTest,
    ::testing::Values(
        FracWriteCase{0.0, "0"}, FracWriteCase{-0.0, "0"}, FracWriteCase{2.0, "2"},
        FracWriteCase{1.5, "1,5"}, FracWriteCase{0.03, "0,03"}, FracWriteCase{0.05 * 120, "6"},
        FracWriteCase{0.1 + 0.2, "0,3"}, FracWriteCase{-12.25, "-12,25"},
        FracWriteCase{0.76, "0,76"}, FracWriteCase{0.00001, "0,00001"},
        FracWriteCase{0.000001, "1E-6"}, FracWriteCase{1.5e-7, "1,5E-7"},
        FracWriteCase{999999999999999.0, "999999999999999"}, FracWriteCase{1e15, "1E15"},
        FracWriteCase{1234567890123456789.0, "1,23456789012346E18"},
        FracWriteCase{123456.789, "123456,789"}, FracWriteCase{1.0 / 3, "0,333333333333333"}),
    RowName());

// ---- code page ----------------------------------------------------------------

TEST(CodePage, LowerCasesPolishLettersAndLeavesOthers) {
    EXPECT_EQ(Lower(Cp("ĄĆĘŁŃÓŚŹŻ ABC ąż 123")), Cp("ąćęłńóśźż abc ąż 123"));
    EXPECT_EQ(Lower(Cp("ß µ ×")), Cp("ß µ ×"));
    int changed = 0;
    for (int b = 0; b < 256; ++b)
        changed += LowerMap()[b] != b;
    // The exact count over all 256 bytes catches a wrongly mapped byte that none of the sample
    // texts contain.
    EXPECT_EQ(changed, 66);
}

TEST(CodePage, RoundTripsEveryByteAndMarksLostCharacters) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Bytes 1 to 255 must all survive, so even a byte without a letter of its own needs a distinct
    // Unicode value; two bytes sharing one would break the round trip.
    EXPECT_EQ(FromUnicode(ToUnicode(all)), all);
    bool lossy = false;
    // The lost character takes two UTF-16 units in the QString, yet must leave a single \x1A. The
    // expected literal is split because "\x1Ab" would be read as one longer hex escape.
    EXPECT_EQ(FromUnicode(QString::fromUtf8("a😀b"), &lossy), "a\x1A"
                                                             "b");
    EXPECT_TRUE(lossy);
}

TEST(CodePage, TrimsCodesUpTo32Only) {
    EXPECT_EQ(Trim("\t \x01 a b \r\n"), "a b");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // no-break space is a letter here
    EXPECT_EQ(Trim("   "), "");
}

// ---- FindKindIndex ----------------------------------------------------------

TEST(FindKindIndex, TrimsAndLowersOnlyTheWantedName) {
    LineList lines;
    EXPECT_EQ(FindKindIndex(lines, "x"), -1);
    lines.append(Example);
    lines.append("<n|Ąb |n>");
    lines.append("<n|rezystor 1K|n>");
    // Kinds 0 and 2 have the same name once lowered, and the first one wins.
    EXPECT_EQ(FindKindIndex(lines, "  REZYSTOR 1K  "), 0)
        << "the lower index of a twice-stored name";
    EXPECT_EQ(FindKindIndex(lines, Cp("ąB")), -1) << "a stored trailing blank counts";
    // Trimming turns the wanted name into "ąb", which cannot equal the stored name with its blank.
    // No wanted text therefore finds this kind by name.
    EXPECT_EQ(FindKindIndex(lines, Cp("ąB ")), -1) << "the wanted name is trimmed";
    lines.remove(0);
    // After the removal the second "rezystor 1K" moves from index 2 to 1. An answer kept from
    // before the list changed would show up here.
    EXPECT_EQ(FindKindIndex(lines, "Rezystor 1k"), 1);
}

// ---- stock text ------------------------------------------------------------

struct SplitCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c) {
    return out << c.what;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAtEveryBreak) {
    EXPECT_EQ(SplitStockText(GetParam().bytes), GetParam().lines) << GetParam().what;
}

// A break ends a line and does not begin one, so "a\r\n" is one line and "\r\n" is one empty line.
// CR LF counts as one break, but LF CR as two, with an empty line between. The row with a zero
// byte gives its length, 9, since a string built from the bare literal would stop at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"CR LF", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"lone LF", "a\nb\n", {"a", "b"}},
                      SplitCase{"lone CR", "a\rb\r", {"a", "b"}},
                      SplitCase{"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"no final break", "a\r\nb", {"a", "b"}},
                      SplitCase{"two final breaks give an empty last line", "a\r\n\r\n", {"a", ""}},
                      SplitCase{"blank lines stay", "a\r\n\r\nb", {"a", "", "b"}},
                      SplitCase{
                          "zero byte ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
                      SplitCase{"empty", "", {}}, SplitCase{"only a break", "\r\n", {""}},
                      SplitCase{"other bytes untouched", "\xA5\x81\x1A\r\n", {"\xA5\x81\x1A"}}),
    RowName());

// The file is read in pieces: every row again with its bytes cut between two
// pieces at each place, behind a first line that fills the first piece.
TEST_P(SplitTest, SplitsTheSameAcrossTheFilesPieces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stock.wlx");
    const std::string& bytes = GetParam().bytes;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        // The filler, its two break bytes and the first cut bytes of the row add up to exactly one
        // piece, so the piece ends right after those bytes. For "a\r\nb\r\n" a cut of 2 parts the
        // CR from its LF, and the two must still count as one break. The last cut makes the file
        // end exactly with the piece.
        const std::string filler(StockFilePiece - cut - 2, 'x');
        std::string text = filler;
        text += "\r\n";
        text += bytes;
        test::WriteBytes(path, text);
        std::vector<std::string> expected{filler};
        expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
        ASSERT_EQ(ReadStockFile(path), expected) << GetParam().what << ", cut after " << cut;
    }
}

// A large file is read as two halves at once, cut where a page of memory
// begins near the middle. Breaks of every kind fill the two pages on each
// side of the middle, shifted by each byte of their pattern, so that each
// way of lying across the cut is met: the lines split as the text does in
// memory, and the stamp's hash is the one a later look at the file makes.
TEST(StockFile, ReadsALargeFileAcrossItsHalves) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stock.wlx");
    // 1000 bytes above 8 MiB, that is 8389608, which puts the middle at 4194804, not on a page
    // boundary.
    const size_t size = (size_t{8} << 20) + 1000;
    const std::string breaks = "a\r\nb\nc\rd\n\re\r\n\r\n\xA5";
    for (size_t shift = 0; shift < breaks.size(); ++shift) {
        // A filler shorter by the shift moves the 16-byte pattern back one byte per round, so over
        // 16 rounds each byte of it comes to lie at the cut.
        std::string text(size / 2 - 8192 - shift, 'x');
        while (text.size() < size / 2 + 8192)
            text += breaks;
        // Bringing each text to the same size keeps the middle, and with it the cut, in one place
        // while the pattern moves.
        text.resize(size, 'y');
        test::WriteBytes(path, text);
        StockFileStamp stamp;
        ASSERT_EQ(ReadStockFile(path, &stamp), SplitStockText(text)) << "shift " << shift;
        EXPECT_EQ(stamp.size, static_cast<int64_t>(text.size()));
        EXPECT_FALSE(StockFileChanged(path, stamp)) << "shift " << shift;
    }
}

TEST(StockText, JoinsWithCrLfAfterEveryLine) {
    // An empty line still gets its own break, so splitting the result gives the same list again.
    // An empty list gives an empty text, not a lone break.
    EXPECT_EQ(JoinStockText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinStockText({}), "");
}

TEST(StockFile, PathIsProgramDirWithTwoSlashes) {
    EXPECT_EQ(StockFilePath("/opt/w"), "/opt/w//Warmelio.wlx");
    // The separator is added without a look at the folder's end, so the root folder gives three
    // slashes.
    EXPECT_EQ(StockFilePath("/"), "///Warmelio.wlx");
}

// The file is still opened by the path as built; its messages show it clean.
TEST(StockFile, MessagesShowThePathCleaned) {
    QTemporaryDir dir;
    // The built path holds "/./" and a run of slashes, both of which the message must drop.
    const QString built = StockFilePath(dir.path() + "/./missing/");
    try {
        ReadStockFile(built);
        FAIL() << "a missing folder read";
    } catch (const FileError& error) {
        const QString message = QString::fromStdString(error.what());
        EXPECT_TRUE(message.contains("„" + dir.path() + "/missing/Warmelio.wlx”"))
            << message.toStdString();
    }
    try {
        // Writing does not create the missing folder; it must fail with a FileError as reading
        // does.
        WriteStockFile(built, {"x"});
        FAIL() << "a missing folder written";
    } catch (const FileError& error) {
        EXPECT_FALSE(QString::fromStdString(error.what()).contains("//")) << error.what();
    }
    EXPECT_EQ(ShownPath("/opt/w//Warmelio.wlx"), "/opt/w/Warmelio.wlx");
    EXPECT_EQ(ShownPath("///Warmelio.wlx"), "/Warmelio.wlx");
}

TEST(StandardError, AddsAFullStopOrSaysSomethingWhenTheMessageIsEmpty) {
    EXPECT_EQ(StandardErrorText("Nie można otworzyć pliku"), "Nie można otworzyć pliku.");
    EXPECT_EQ(StandardErrorText("Koniec."), "Koniec.");
    EXPECT_EQ(StandardErrorText(""), "Wystąpił nieoczekiwany błąd programu.");
}

TEST(StockFile, WritesAndReadsBackAndRefusesFolders) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    EXPECT_FALSE(StockFileExists(path));
    WriteStockFile(path, {std::string(DefaultSettingsLine), Example});
    EXPECT_TRUE(StockFileExists(path));
    EXPECT_EQ(test::ReadBytes(path), std::string(DefaultSettingsLine) + "\r\n" + Example + "\r\n");
    EXPECT_EQ(ReadStockFile(path),
              (std::vector<std::string>{std::string(DefaultSettingsLine), Example}));

    QDir(dir.path()).mkdir("folder");
    // A folder is not taken for a stock file, although something of that name exists.
    EXPECT_FALSE(StockFileExists(dir.path() + "/folder"));
    // A missing file is an error, not an empty list, so a caller can tell it from a file without
    // lines.
    EXPECT_THROW(ReadStockFile(dir.path() + "/missing"), FileError);
}

// ---- settings line ------------------------------------------------------------

struct SettingsCase {
    const char* what;
    std::vector<std::string> lines;
    // h i b q s t flags, p x y, lines left
    std::array<bool, 6> flags;
    std::array<int32_t, 3> numbers;
    // Shows whether the first line was taken: a recognised settings line leaves the list, so that
    // what remains are kinds, while an unrecognised one stays.
    size_t left;
};

std::ostream& operator<<(std::ostream& out, const SettingsCase& c) {
    return out << c.what;
}

class SettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTest, ReadsOrFallsBack) {
    const SettingsCase& c = GetParam();
    LineList lines;
    lines.assign(c.lines);
    Settings s;
    ApplySettingsLine(lines, s);
    // The order has to match the row's flags, h i b q s t, as the arrays are compared place by
    // place.
    const std::array<bool, 6> flags{s.ShowHints,  s.ShowInfo,      s.ShowErrors,
                                    s.AskConfirm, s.DynamicSearch, s.ShowStats};
    EXPECT_EQ(flags, c.flags) << c.what;
    EXPECT_EQ((std::array<int32_t, 3>{s.Proportion, s.WindowWidth, s.WindowHeight}), c.numbers)
        << c.what;
    EXPECT_EQ(lines.size(), c.left) << c.what;
}

// These differ from a new file's values in the last two flags and in the window size, 700 by 480
// against 680 by 430, so a row shows which of the two sources was used.
const std::array<bool, 6> kFallbackFlags{true, true, true, true, false, true};
const std::array<int32_t, 3> kFallbackNumbers{0, 700, 480};

// The line counts as settings when its o field is exactly "opcje", wherever that field stands.
// Then a flag is on just for the value "1", and a missing flag is off, not at its fallback. The
// three numbers hold together: with p 5, x abc and y 600 the good 5 and 600 are dropped too,
// giving 0, 700, 480.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTest,
    ::testing::Values(
        SettingsCase{"new file",
                     {std::string(DefaultSettingsLine), Example},
                     {true, true, true, true, true, false},
                     {0, 680, 430},
                     1},
        SettingsCase{"empty list", {}, kFallbackFlags, kFallbackNumbers, 0},
        SettingsCase{"first line is a kind", {Example}, kFallbackFlags, kFallbackNumbers, 1},
        SettingsCase{"o tag must be exactly opcje",
                     {"<o|Opcje|o><h|0|h>", Example},
                     kFallbackFlags,
                     kFallbackNumbers,
                     2},
        SettingsCase{
            "x not a number: all three fall back, flags kept",
            {"<o|opcje|o><h|0|h><i|1|i><b|0|b><q|1|q><s|1|s><t|1|t><p|5|p><x|abc|x><y|600|y>"},
            {false, true, false, true, true, true},
            kFallbackNumbers,
            0},
        SettingsCase{"t 0 and s missing",
                     {"<o|opcje|o><t|0|t><p|3|p><x|900|x><y|600|y>"},
                     {false, false, false, false, false, false},
                     {3, 900, 600},
                     0},
        SettingsCase{"flag 1 with a blank or true is off",
                     {"<o|opcje|o><h|1 |h><i|true|i><b|1|b><p|0|p><x|1|x><y|-5|y>"},
                     {false, false, true, false, false, false},
                     {0, 1, -5},
                     0},
        SettingsCase{"missing y falls back",
                     {"<o|opcje|o><p|30|p><x|900|x>"},
                     {false, false, false, false, false, false},
                     kFallbackNumbers,
                     0},
        SettingsCase{"text before the settings still recognised",
                     {"\xEF\xBB\xBF<o|opcje|o><h|1|h><p|99|p><x|2000|x><y|100|y>", Example},
                     {true, false, false, false, false, false},
                     {99, 2000, 100},
                     1},
        SettingsCase{"kind described exactly opcje is taken for settings",
                     {"<n|X|n> <i|1|i> <u|0|u> <s||s> <o|opcje|o> <c|0|c>"},
                     {false, true, false, false, false, false},
                     kFallbackNumbers,
                     0}),
    RowName());

TEST(SettingsLine, BuildsTheDefaultLineFromNewFileSettings) {
    LineList lines;
    lines.assign({std::string(DefaultSettingsLine)});
    Settings s;
    ApplySettingsLine(lines, s);
    EXPECT_EQ(s.SettingsText, DefaultSettingsLine);
    // Equal because the order keys are at their defaults and so are not written.
    EXPECT_EQ(BuildSettingsLine(s), DefaultSettingsLine);
    s.ShowHints = false;
    s.Proportion = -3;
    s.WindowWidth = 900;
    EXPECT_EQ(BuildSettingsLine(s),
              "<o|opcje|o><h|0|h><i|1|i><b|1|b><q|1|q><s|1|s><t|0|t><p|-3|p><x|900|x><y|430|y>");
}

// The order keys stand after every other, each only away from its default,
// and a value that does not read is the default again.
TEST(SettingsLine, OrderKeysStandLastOnlyWhenSet) {
    const std::string before =
        "<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|1|t><p|0|p><x|700|x><y|480|y>";
    const struct {
        std::string read;
        PriceUpdate update;
        bool gross;
        std::string rate;
        // Differs from the line read when a key was at its default or did not read:
        // "<u|7|u><r|abc|r>" and a rate of -1 are gone after the next write.
        std::string written;
    } cases[] = {
        {before, PriceUpdate::Keep, false, "", before},
        {before + "<u|1|u>", PriceUpdate::Last, false, "", before + "<u|1|u>"},
        {before + "<d|1|d><u|2|u><g|1|g><r|4,05|r>", PriceUpdate::Weighted, true, "4,05",
         before + "<d|1|d><u|2|u><g|1|g><r|4,05|r>"},
        {before + "<u|0|u><g|0|g>", PriceUpdate::Keep, false, "", before},
        {before + "<u|7|u><r|abc|r>", PriceUpdate::Keep, false, "", before},
        {before + "<r|-1|r>", PriceUpdate::Keep, false, "", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        LineList lines;
        lines.assign({c.read});
        // Fresh for each row, so that a key absent from the line shows its default and not the row
        // before.
        Settings s;
        ApplySettingsLine(lines, s);
        EXPECT_EQ(s.priceUpdate, c.update);
        EXPECT_EQ(s.grossPrices, c.gross);
        EXPECT_EQ(s.orderRate, c.rate);
        EXPECT_EQ(BuildSettingsLine(s), c.written);
        Settings other = s;
        // Picks a value unlike the row's own in each case: Last becomes Keep, while Keep and
        // Weighted become Last. The copy then differs in this one choice, and SameChoices has to
        // notice it.
        other.priceUpdate =
            other.priceUpdate == PriceUpdate::Last ? PriceUpdate::Keep : PriceUpdate::Last;
        EXPECT_FALSE(SameChoices(s, other)) << "the settings dialog's choice is one to save";
    }
}

// The search returns the marker itself, or an empty text when there is none. A letter outside the
// known keys, such as z, makes no marker, nor does an upper-case N, and loose bars and angle
// brackets are plain text.
TEST(Markers, FindsMarkersOfKindAndSettingsKeys) {
    EXPECT_EQ(FindMarker("plain text | < >"), "");
    EXPECT_EQ(FindMarker("a<i|b"), "<i|");
    EXPECT_EQ(FindMarker("a|o>b"), "|o>");
    EXPECT_EQ(FindMarker("x|y>"), "|y>");
    EXPECT_EQ(FindMarker("<z|"), "");
    EXPECT_EQ(FindMarker("<N|"), "");
}

} // namespace
