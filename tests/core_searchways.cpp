// The search's ways beyond the text as typed: Polish letters left out, and
// parts' values in their other forms; the settings that choose them.
#include "catalogue/polish.h"
#include "catalogue/values.h"
#include "search/filter.h"
#include "store/codepage.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;

#ifdef WARMELIO_SEARCH_IN_PLACE
// Built once more with every stock, however small, searched in its lines.
const bool SearchedInPlace = (SearchText::SetInPlaceFrom(0), true);
#endif

namespace {

// ---- Polish letters ----------------------------------------------------------

TEST(PolishLetters, EveryLetterOfEitherCaseFoldsToItsPlainLetter) {
    // Windows-1250 bytes: the small letter, the capital, the plain letter.
    const struct {
        // These bytes lie above 0x7F. Were the field a plain char, on a platform where that is
        // signed, the braces below would be a narrowing error.
        unsigned char small, capital;
        char plain;
    } letters[] = {{0xB9, 0xA5, 'a'}, {0xE6, 0xC6, 'c'}, {0xEA, 0xCA, 'e'},
                   {0xB3, 0xA3, 'l'}, {0xF1, 0xD1, 'n'}, {0xF3, 0xD3, 'o'},
                   {0x9C, 0x8C, 's'}, {0x9F, 0x8F, 'z'}, {0xBF, 0xAF, 'z'}};
    for (const auto& letter : letters) {
        // Both cases must give the same small letter: 0xB9 and 0xA5 each fold to "a". Folding
        // therefore lowers the text as well as taking the marks off.
        for (const unsigned char byte : {letter.small, letter.capital}) {
            const std::string text(1, static_cast<char>(byte));
            SCOPED_TRACE(ToUnicode(text).toStdString());
            EXPECT_EQ(FoldPolish(text), std::string(1, letter.plain));
            EXPECT_TRUE(HasPolishLetter(text));
        }
    }
    EXPECT_EQ(FoldPolish(Cp("Żarówka ŁĄCZNIK")), "zarowka lacznik");
    // Other letters of the code page keep their marks; plain ones are no
    // Polish letters.
    EXPECT_EQ(FoldPolish(Cp("čšř")), Cp("čšř"));
    // These letters lie above 0x7F in the code page too, so asking only whether a byte is outside
    // ASCII would give the wrong answer here.
    EXPECT_FALSE(HasPolishLetter(Cp("lacznik čš")));
}

// ---- Values ------------------------------------------------------------------

struct SameValueCase {
    const char* a;
    const char* b;
    bool same;
};

// Matching is looser than equality and must not be used to group values. "100n" matches "100nF"
// and, in the search below, finds "100nH" as well, yet "100nF" and "100nH" do not match each
// other.
TEST(Values, PairsMatchInAnyFormWithTheUnitWhereBothNameOne) {
    const SameValueCase cases[] = {
        // Kilo, with the prefix as point or suffix, comma or point, blanks.
        {"4k7", "4,7k", true},
        {"4k7", "4.7k", true},
        {"4k7", "4.7 k", true},
        {"4k7", "4700", true},
        {"4K7", "4k7", true},
        {"4k7", "4,7kOhm", true},
        {"4k7", "4.7kohm", true},
        {"4k7", "4,7 kom", true},
        {"4k7", "47k", false},
        {"4k7", "4,7", false},
        {"4k99", "4990", true},
        // Nano and micro, µ and u the same prefix.
        {"100n", "100nF", true},
        {"100n", "0,1u", true},
        {"100n",
         "0.1\xB5"
         "F",
         true},
        {"100n", "0,1uF", true},
        {"100nF", "100nH", false},
        {"100nF", "0,1uF", true},
        {"4u7", "4,7uF", true},
        {"10p", "10pF", true},
        {"33pF", "33p", true},
        {"3p3", "3,3pF", true},
        {"10p", "10n", false},
        // R as the decimal point of ohms, and as the unit.
        {"2R2", "2,2Ohm", true},
        {"2R2", "2.2R", true},
        {"2R2", "2,2", true},
        {"2R2", "2,2V", false},
        {"10R", "10 Ohm", true},
        {"0R", "0", true},
        // Mega and milli differ only in case.
        {"1M", "1M0", true},
        {"1M", "1000k", true},
        {"1m", "1M", false},
        {"1m", "0,001", true},
        {"1mA", "1000uA", true},
        {"1MHz", "1000kHz", true},
        {"16V", "16 V", true},
        {"0,25W", "250mW", true},
        {"1G", "1000M", true},
    };
    for (const SameValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto a = ReadValue(c.a);
        const auto b = ReadValue(c.b);
        // Both optionals are dereferenced below, so a text that does not read has to end the test
        // here.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Matches(*b), c.same);
        // Asked from both sides, since either value may be the one without a unit, and the answer
        // must not depend on which one is asked.
        EXPECT_EQ(b->Matches(*a), c.same);
    }
}

// The texts stand close to real values, and small differences decide. "4.7 k" reads in the table
// above, with a blank before its prefix, while "4k 7" and "10 m" do not; "2R2" reads and "2R2R"
// does not. A text refused here is still searched for as text: "1n4148" finds its diode in the
// search cases below.
TEST(Values, PartNumbersSizesAndCodesAreNoValues) {
    // Whole texts, as typed into the search.
    for (const char* text :
         {"NE555",       "2N3904", "2n3904", "1N4148", "1n4007", "BC547",   "74HC595", "LM358",
          "0805",        "0603",   "1206",   "2512",   "06",     "1234567", "5mm",     "2x5",
          "DIP8",        "R1",     "C12",    "M3",     "10%",    "4k7k",    "4.7.1",   "1,",
          ",5",          "",       "4k 7",   "10 m",   "IRF520", "TL431",   "X7R",     "k7",
          "1234567890k", "JQC-3F", "4k7x",   "2R2R"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadValue(text).has_value());
    }
}

struct NameValuesCase {
    const char* name;
    // Texts for ReadValue, in the order in which the values stand in the name.
    std::vector<const char*> values;
};

// A name is read less strictly than a typed text. "10 m" alone is no value, but "Kabel 10 m" holds
// 10: the number counts and the word after it is left out. In the same way "22 ma" gives 22 and
// "10 R 5 Ohm" gives 10 and then 5 ohms, while "4,7 nF" is joined across its blank. Sizes,
// percentages and part numbers such as 0805, 1% and 2N3904 give nothing.
TEST(Values, RealNamesHoldTheirValuesAndNoOthers) {
    const NameValuesCase cases[] = {
        {"Rezystor 4,7k 0,25W", {"4k7", "0,25W"}},
        {"R 4700 0,25W", {"4700", "0,25W"}},
        {"Rezystor 10 kOhm 1% 0805", {"10kOhm"}},
        {"Kondensator 100nF/50V X7R", {"100nF", "50V"}},
        {"Kondensator elektrolityczny 470uF 25V", {"470uF", "25V"}},
        {"Kondensator ceramiczny 4,7 nF", {"4,7nF"}},
        {"Układ scalony NE555 DIP8", {}},
        {"Tranzystor 2N3904 TO-92", {}},
        {"Dioda 1N4148", {}},
        {"Przekaźnik JQC-3F 12V", {"12V"}},
        {"Dioda Zenera 5,1 V 0,5W", {"5,1V", "0,5W"}},
        {"Gniazdo DC 2,1mm", {}},
        {"Kabel 10 m", {"10"}},
        {"Rezonator kwarcowy 16MHz", {"16MHz"}},
        {"Cewka 10 uH", {"10uH"}},
        {"Bezpiecznik 2A zwłoczny", {"2A"}},
        {"Rezystor SMD 1206 2R2", {"2R2"}},
        {"Złącze 2x5 pin", {}},
        {"Potencjometr 4k7 (liniowy)", {"4k7"}},
        {"Rezystor 4700 nr 2", {"4700", "2"}},
        {"Kondensator 10 na płytce, 22 ma 5%", {"10", "22"}},
        {"Rezystor 10 R 5 Ohm", {"10", "5Ohm"}},
    };
    for (const NameValuesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each name, so values found in one name cannot be counted for the next.
        std::vector<ElectricValue> found;
        ValuesIn(Cp(c.name), found);
        std::vector<ElectricValue> expected;
        // value() throws if an expected text does not read, so a mistyped entry in the table fails
        // the test instead of passing for a missing value.
        for (const char* value : c.values)
            expected.push_back(ReadValue(value).value());
        EXPECT_EQ(found, expected);
    }
}

// ---- The search --------------------------------------------------------------

Catalogue Stock() {
    Catalogue lines;
    lines.assign({
        KindLine("Rezystor 4,7k", "1", "0", "", "", "0"),
        KindLine("R 4700 0,25W", "1", "0", "", "", "0"),
        KindLine("Kondensator 0,1uF", "1", "0", "ceramiczny", "", "0"),
        KindLine("Cewka 100nH", "1", "0", "", "", "0"),
        KindLine(Cp("Łącznik"), "1", "0", Cp("przełącznik"), "", "0"),
        KindLine(Cp("Żarówka 12V"), "1", "0", "", "", "0"),
        KindLine("Dioda 1N4148", "1", "0", "", "", "0"),
        KindLine("Uklad 4k7 test", "1", "0", "", "", "0"),
    });
    return lines;
}

// Gives names in the order of the filtered rows, which is not that of the stock: "R 4700 0,25W"
// comes before "Rezystor 4,7k", though it is stored after it. Without a memory each call starts
// afresh.
std::vector<std::string> Found(Catalogue& lines, const QString& typed, SearchWays ways,
                               SearchMemory* memory = nullptr) {
    std::vector<std::string> names;
    for (const uint32_t row : FilterKindRows(lines, typed, memory, ways))
        names.push_back(ToUnicode(lines.Name(row)).toStdString());
    return names;
}

struct WaysCase {
    const char* name;
    // Unicode, so that a case can type letters which Windows-1250 has no byte for, such as the ohm
    // sign and the Greek mu.
    QString typed;
    SearchWays ways;
    std::vector<std::string> found;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const WaysCase& c) {
    return out << c.name;
}

class SearchWaysTest : public ::testing::TestWithParam<WaysCase> {};

TEST_P(SearchWaysTest, FindsWhatEachWayAdds) {
    const WaysCase& c = GetParam();
    Catalogue lines = Stock();
    EXPECT_EQ(Found(lines, c.typed, c.ways), c.found);
    // The same with a memory, typed letter by letter, and after a change.
    SearchMemory memory;
    // A longer text can find kinds that a shorter one did not. With values on, "4k7" finds "R 4700
    // 0,25W", which holds neither the text "4k" nor the value 4000, so a memory that only narrowed
    // its last answer would lose it. The last turn types the whole text, so the call after the
    // loop repeats a search already remembered.
    for (qsizetype i = 1; i <= c.typed.size(); ++i)
        Found(lines, c.typed.left(i), c.ways, &memory);
    EXPECT_EQ(Found(lines, c.typed, c.ways, &memory), c.found);
}

// The first flag leaves Polish letters out, the second reads values in their other forms.
constexpr SearchWays Off{false, false};
constexpr SearchWays Polish{true, false};
constexpr SearchWays Values{false, true};

// One Polish letter typed makes the marks count in the whole text: "łacznik" finds nothing,
// because its plain "a" no longer stands for "ą". The value way adds to the text search and does
// not replace it. Names must be unique and hold no blanks or signs, as GoogleTest builds the test
// names from them.
INSTANTIATE_TEST_SUITE_P(
    Ways, SearchWaysTest,
    ::testing::Values(
        WaysCase{"OffTheTextAsTyped", "4k7", Off, {"Uklad 4k7 test"}},
        WaysCase{"OffNoFolding", "lacznik", Off, {}},
        WaysCase{"FoldedFindsPolishNames", "lacznik", Polish, {"Łącznik"}},
        WaysCase{"FoldedCapitals", "ZAROWKA", Polish, {"Żarówka 12V"}},
        WaysCase{"PolishLetterTypedIsRequired", "łacznik", Polish, {}},
        WaysCase{"PolishTextAsTyped", "łącznik", Polish, {"Łącznik"}},
        WaysCase{"ValueInOtherForms",
                 "4k7",
                 Values,
                 {"R 4700 0,25W", "Rezystor 4,7k", "Uklad 4k7 test"}},
        WaysCase{"ValueWithoutUnitAnyUnit", "100n", Values, {"Cewka 100nH", "Kondensator 0,1uF"}},
        WaysCase{"ValueWithUnitThatUnit", "100nF", Values, {"Kondensator 0,1uF"}},
        WaysCase{"OhmSignTyped",
                 QString::fromUtf8("4,7kΩ"),
                 Values,
                 {"R 4700 0,25W", "Rezystor 4,7k", "Uklad 4k7 test"}},
        WaysCase{"GreekMuTyped", QString::fromUtf8("0,1μF"), Values, {"Kondensator 0,1uF"}},
        WaysCase{"PartNumberIsText", "1n4148", Values, {"Dioda 1N4148"}},
        WaysCase{"NoValueNoPolish", "zarowka", Values, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Kinds found by the same letters: "Żarówka" has no "lacznik" in it.
std::vector<std::string> WithPolish(std::vector<std::string> names) {
    // Takes UTF-8 through QString and back, ending in the same form as the names from Found. Plain
    // names come out unchanged.
    for (std::string& name : names)
        name = QString::fromUtf8(name.c_str()).toStdString();
    return names;
}

// One catalogue is searched, changed and searched again with no memory passed, so values read from
// a line must not outlive that line.
TEST(SearchWays, ValuesFollowEveryChangeOfTheStock) {
    Catalogue lines = Stock();
    const QString typed = "4k7";
    // "Rezystor 4,7k", "R 4700 0,25W" and "Uklad 4k7 test".
    EXPECT_EQ(Found(lines, typed, Values).size(), 3U);
    lines.append(KindLine("Nowy 4,7 kOhm", "1", "0", "", "", "0"));
    EXPECT_EQ(Found(lines, typed, Values).size(), 4U);
    lines.replace(0, KindLine("Rezystor 47k", "1", "0", "", "", "0"));
    lines.remove(1);
    EXPECT_EQ(Found(lines, typed, Values), WithPolish({"Nowy 4,7 kOhm", "Uklad 4k7 test"}));
    // A synonym added is a value found.
    lines.replace(0, KindLine("Rezystor 47k", "1", "0", "4k7", "", "0"));
    EXPECT_EQ(Found(lines, typed, Values),
              WithPolish({"Nowy 4,7 kOhm", "Rezystor 47k", "Uklad 4k7 test"}));
    // Many rewrites between two searches.
    for (size_t k = 0; k < lines.size(); ++k)
        lines.replace(k, KindLine("Rezystor 4700 nr " + std::to_string(k), "1", "0", "", "", "0"));
    // The number added after "nr" is a value of its own and must not hide the 4700 before it.
    EXPECT_EQ(Found(lines, typed, Values).size(), lines.size());
    lines.assign({KindLine("Inny", "1", "0", "", "", "0")});
    EXPECT_TRUE(Found(lines, typed, Values).empty());
}

// ---- Settings ----------------------------------------------------------------

TEST(SettingsLine, SearchWaysStandAfterTheSizeOnlyWhenOn) {
    // A way that is off is written as no field at all, not as a zero, so the default line comes
    // back byte for byte. With both on, d stands before v.
    const std::string before = std::string(DefaultSettingsLine);
    const struct {
        bool withoutPolish, values;
        std::string line;
    } cases[] = {
        {false, false, before},
        {true, false, before + "<d|1|d>"},
        {false, true, before + "<v|1|v>"},
        {true, true, before + "<d|1|d><v|1|v>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LineList lines;
        lines.assign({c.line});
        Settings s;
        ApplySettingsLine(lines, s);
        EXPECT_EQ(s.searchWithoutPolish, c.withoutPolish);
        EXPECT_EQ(s.recognizeValues, c.values);
        EXPECT_EQ(BuildSettingsLine(s), c.line);
        // Differs from s in a single flag, so SameChoices has to compare that flag to tell the two
        // apart.
        Settings other = s;
        other.recognizeValues = !other.recognizeValues;
        EXPECT_FALSE(SameChoices(s, other)) << "a changed way is a change to save";
    }
}

} // namespace
