/*
 * Checks the rules between what a user types for a kind and what its stock line stores. Names and
 * descriptions yield either a stored text in code page bytes or a refusal in Polish that names the
 * field. A name is also compared with the other kinds in the stock, leaving out the kind being
 * modified. A price goes through two steps, first normalised into the text for the field, then
 * read from that text into its stored form, while a separate filter decides which keys the price
 * field accepts.
 */
#include "kinds/kindeditor.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;

namespace {

// ---- description ---------------------------------------------------------

struct JoinCase {
    const char* name;
    std::string memo;
    std::string stored;
};

// Makes GoogleTest print the name of a failing case instead of the raw bytes of the struct. The
// other case types below do the same.
std::ostream& operator<<(std::ostream& out, const JoinCase& c) {
    return out << c.name;
}

class JoinDescriptionTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinDescriptionTest, EachLineFollowedByOneBlank) {
    EXPECT_EQ(JoinDescription(GetParam().memo), GetParam().stored);
}

// In "ab\n\n" the last empty line is dropped, leaving "ab" and one empty line. Each is followed by
// a blank, which gives "ab" and two blanks.
INSTANTIATE_TEST_SUITE_P(Memo, JoinDescriptionTest,
                         ::testing::Values(JoinCase{"EmptyMemoGivesEmptyText", "", ""},
                                           JoinCase{"OneLineWithoutBreak", "ab", "ab "},
                                           JoinCase{"EmptyLastLineDropped", "ab\n", "ab "},
                                           JoinCase{"OnlyBreakGivesOneBlank", "\n", " "},
                                           JoinCase{"TwoLines", "ab\ncd", "ab cd "},
                                           JoinCase{"EmptyLineInsideKept", "ab\n\ncd\n", "ab  cd "},
                                           JoinCase{"OnlyTheLastEmptyLineDropped", "ab\n\n",
                                                    "ab  "},
                                           JoinCase{"BlanksKept", " a \n", " a  "}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what may be stored ----------------------------------------------------

struct TextCase {
    const char* name;
    QString typed;
    // Compared only when the text is accepted. For a refused text the test does not look at what
    // was stored.
    std::string stored;
    // Part of the refusal, or empty when the text is accepted.
    QString refusal;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.name;
}

class EditorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(EditorTextTest, StoresTrimmedOrRefuses) {
    const TextCase& c = GetParam();
    const EditorValue value = EditorText("Nazwa", c.typed);
    if (c.refusal.isEmpty()) {
        EXPECT_EQ(value.stored, c.stored);
        EXPECT_TRUE(value.refusal.isEmpty()) << value.refusal.toStdString();
    } else {
        // Only the start of the message and the telling part are compared, so the words between
        // them may change without breaking the cases.
        EXPECT_TRUE(value.refusal.startsWith("Pole Nazwa ")) << value.refusal.toStdString();
        EXPECT_TRUE(value.refusal.contains(c.refusal)) << value.refusal.toStdString();
    }
}

// Markers that a line uses as tags are refused, because inside a value they would be read as the
// start or end of another one. An unknown key or a capital letter is no such marker and passes.
// Characters that cannot be encoded are listed once each, in the order they first appear. The zero
// character is added as a QChar because a literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Typed, EditorTextTest,
    ::testing::Values(
        TextCase{"TrimsControlsAndBlanks", " \tRezystor 1k \r\n", "Rezystor 1k", {}},
        TextCase{"PolishLettersInCodePage", QString::fromUtf8("Żółty ĄĘ"), Cp("Żółty ĄĘ"), {}},
        TextCase{"UnknownKeyIsNoMarker", "a<z|b|z>", "a<z|b|z>", {}},
        TextCase{"UpperCaseKeyIsNoMarker", "a<N|b", "a<N|b", {}},
        TextCase{"LineFeedInside", "a\nb", {}, QString::fromUtf8("znaku końca linii")},
        TextCase{"CarriageReturnInside", "a\rb", {}, QString::fromUtf8("znaku końca linii")},
        TextCase{"ZeroInside", QString("a") + QChar(0) + "b", {}, "znaku o kodzie 0"},
        TextCase{"OhmSignNamed", QString::fromUtf8("10kΩ 1W"), {}, QString::fromUtf8("Ω")},
        TextCase{"UnencodableAtTheEndNotTrimmedAway",
                 QString::fromUtf8("abc✓"),
                 {},
                 QString::fromUtf8(": ✓")},
        TextCase{
            "EachUnencodableNamedOnce", QString::fromUtf8("Ω😀Ω"), {}, QString::fromUtf8(": Ω 😀")},
        TextCase{"KindOpeningMarker", "x<i|5", {}, "„<i|”"},
        TextCase{"KindClosingMarker", "x|o>", {}, "„|o>”"},
        TextCase{"SettingsKeyMarker", "x<y|", {}, "„<y|”"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditorDescription, JoinsThenRefusesWhatTheLineCannotHold) {
    // The blank after the last line is kept here, whereas EditorText trims its value.
    EXPECT_EQ(EditorDescription(QString::fromUtf8("pierwsza\ndruga\n")).stored, "pierwsza druga ");
    EXPECT_TRUE(EditorDescription(QString::fromUtf8("pierwsza\ndruga\n")).refusal.isEmpty());
    // The line feed separates two lines and is replaced by a blank, but the carriage return stays
    // in the first line and causes the refusal.
    const QString carriage = EditorDescription("a\r\nb").refusal;
    EXPECT_EQ(carriage, QString::fromUtf8("Pole Opis nie może zawierać znaku końca linii!"));
    EXPECT_EQ(EditorDescription("cena |c> 5").refusal,
              QString::fromUtf8("Pole Opis nie może zawierać znacznika „|c>”!"));
    // Windows-1250 has both µ and €, so these pass, while Ω in the next check is not in it.
    EXPECT_TRUE(EditorDescription(QString::fromUtf8("µF\n€")).refusal.isEmpty());
    EXPECT_TRUE(EditorDescription(QString::fromUtf8("1 Ω\n")).refusal.contains("Pole Opis"));
}

// ---- names of other kinds ---------------------------------------------------

struct NameCase {
    const char* name;
    QString typed;
    // The kind being modified; none when one is added.
    std::optional<size_t> own;
    // Whether the typed name should count as taken by another kind.
    bool another;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << c.name;
}

class NameOfAnotherKindTest : public ::testing::TestWithParam<NameCase> {};

// Lines: Rezystor 1k, Łącznik, and a hand-edited pair of one name.
TEST_P(NameOfAnotherKindTest, AsFindKindIndexComparesOwnNameExcepted) {
    // Positions count from 0, so an own value of 1 in the table means Łącznik and 2 means Para,
    // whose name PARA repeats at 3.
    LineList stock;
    for (const std::string& name :
         {std::string("Rezystor 1k"), Cp("Łącznik"), std::string("Para"), std::string("PARA")})
        stock.append(KindLine(name, "0", "0", "", "", "0"));
    const NameCase& c = GetParam();
    EXPECT_EQ(NameOfAnotherKind(stock, c.typed, c.own), c.another);
}

// The same typed ŁĄCZNIK is taken when kind 0 is being renamed and free when kind 1 is, since that
// is its own name. A name with a character that cannot be encoded must not match the kind that has
// the rest of it.
INSTANTIATE_TEST_SUITE_P(
    Typed, NameOfAnotherKindTest,
    ::testing::Values(NameCase{"AddedTrimmedAnyCase", " rezystor 1K ", std::nullopt, true},
                      NameCase{"AddedNewName", "Rezystor 2k", std::nullopt, false},
                      NameCase{"RenamedToAnothersName", "REZYSTOR 1k", 1, true},
                      NameCase{"PolishCapitalsLowered", QString::fromUtf8("ŁĄCZNIK"), 0, true},
                      NameCase{"OwnNameInAnotherCase", QString::fromUtf8("ŁĄCZNIK"), 1, false},
                      NameCase{"OwnNameAsItIs", "Rezystor 1k", 0, false},
                      NameCase{"NoAccentFolding", "Lacznik", 0, false},
                      // A file holding one name twice: the first line is the kind shown.
                      NameCase{"OwnNameHeldTwiceByHand", "para", 2, false},
                      NameCase{"UnencodableNamesNoKind", QString::fromUtf8("Rezystor 1k✓"),
                               std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- price -----------------------------------------------------------------

struct PriceCase {
    const char* name;
    QString typed;
    // What the field shows after normalising. It may still be a text that is no price, in which
    // case stored is empty.
    QString field;
    std::optional<std::string> stored;
};

std::ostream& operator<<(std::ostream& out, const PriceCase& c) {
    return out << c.name;
}

class PriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, NormalisesThenReads) {
    const PriceCase& c = GetParam();
    const QString field = NormalisePrice(c.typed);
    EXPECT_EQ(field, c.field);
    // Reads the normalised field, not the typed text, so the comma is already the separator.
    EXPECT_EQ(StoredPrice(field), c.stored);
}

// Normalising only trims and swaps the separator, so " 007 " shows as 007, and reading it gives 7.
// In the same way 2.50 shows as 2,50 and is stored as 2,5. 1e400 is refused because it lies beyond
// the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Typed, PriceTest,
    ::testing::Values(PriceCase{"PeriodBecomesCommaTrailingZeroDropped", "2.50", "2,50", "2,5"},
                      PriceCase{"EmptyBecomesZero", "", "0", "0"},
                      PriceCase{"BlanksOnlyBecomeZero", " \t", "0", "0"},
                      PriceCase{"LeadingZerosDropped", " 007 ", "007", "7"},
                      PriceCase{"SmallPriceKept", "0,03", "0,03", "0,03"},
                      PriceCase{"TwoSeparatorsRefused", "1.2.3", "1,2,3", std::nullopt},
                      PriceCase{"LettersRefused", "abc", "abc", std::nullopt},
                      PriceCase{"ExponentRead", "1e3", "1e3", "1000"},
                      PriceCase{"NegativePastedKept", "-1.5", "-1,5", "-1,5"},
                      PriceCase{"OverflowRefused", "1e400", "1e400", std::nullopt},
                      PriceCase{"UnencodableNotTrimmedAway", QString::fromUtf8("2Ω"),
                                QString::fromUtf8("2Ω"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter is narrower than the reading of a price: the minus key is refused here, yet a text
// such as -1.5 is still read when it reaches the field another way.
TEST(PriceKeys, DigitsSeparatorsAndBackspacePass) {
    // The code is printed as a number because a backspace would not be visible in the message.
    for (const char c : std::string("0123456789.,\b"))
        EXPECT_TRUE(PriceKeyPasses(QChar(c))) << int(c);
    for (const QChar c :
         {QChar('a'), QChar('-'), QChar(' '), QChar('\r'), QChar(3), QChar(22), QChar(0x0105)})
        EXPECT_FALSE(PriceKeyPasses(c)) << int(c.unicode());
}

} // namespace
