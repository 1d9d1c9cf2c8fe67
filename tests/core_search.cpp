#include "search/filter.h"
#include "store/codepage.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace wm;
using wm::test::Cp;
using wm::test::FilterKindNames;

#ifdef WARMELIO_SEARCH_IN_PLACE
// Built once more with every stock, however small, searched in its lines.
const bool SearchedInPlace = (SearchText::SetInPlaceFrom(0), true);
#endif

namespace {

Catalogue SmallStock() {
    Catalogue lines;
    lines.assign({
        KindLine("Rezystor 1k", "1", "0", "opornik, R1k", "", "0,03"),
        KindLine("Kondensator 100nF", "1", "0", "C100n, ceramiczny", "", "0,1"),
        KindLine(Cp("ąb"), "1", "0", "", "", "0"),
        KindLine("REZONATOR kwarcowy", "1", "0", "kwarc", "", "2"),
        KindLine("Dioda", "1", "0", "Rezystancja zero", "", "0,2"),
        KindLine(Cp("Łącznik"), "1", "0", Cp("złącze"), "", "1"),
    });
    return lines;
}

struct SearchCase {
    const char* name;
    QString typed;
    std::vector<std::string> names;
};

std::ostream& operator<<(std::ostream& out, const SearchCase& c) {
    return out << c.name;
}

class FilterTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FilterTest, ListsMatchingNamesInListOrder) {
    Catalogue lines = SmallStock();
    EXPECT_EQ(FilterKindNames(lines, GetParam().typed), GetParam().names);
}

const std::vector<std::string> All = {
    Cp("ąb"), "Dioda", "Kondensator 100nF", Cp("Łącznik"), "REZONATOR kwarcowy", "Rezystor 1k"};

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterTest,
    ::testing::Values(
        SearchCase{"EmptyListsAll", "", All}, SearchCase{"BlanksOnlyListAll", " \t ", All},
        SearchCase{"NameOrSynonymsAnyCase", "rez", {"Dioda", "REZONATOR kwarcowy", "Rezystor 1k"}},
        SearchCase{"PolishCapitalsLowered", QString::fromUtf8("ĄB"), {Cp("ąb")}},
        SearchCase{"SynonymsListedUnderName", QString::fromUtf8("ZŁĄ"), {Cp("Łącznik")}},
        SearchCase{"AcrossTwoSynonymsWithSeparator", "100n, cer", {"Kondensator 100nF"}},
        SearchCase{"SearchTextTrimmed", " opornik\t", {"Rezystor 1k"}},
        SearchCase{"BlanksInsideCount", "r 1k", {"Rezystor 1k"}},
        SearchCase{"MatchingNameAndSynonymsListedOnce", "1K", {"Rezystor 1k"}},
        SearchCase{"OneLetterAnyCase",
                   "K",
                   {"Kondensator 100nF", Cp("Łącznik"), "REZONATOR kwarcowy", "Rezystor 1k"}},
        SearchCase{"OneDigit", "0", {"Kondensator 100nF"}},
        SearchCase{"OnePolishLetter", QString::fromUtf8("Ą"), {Cp("ąb"), Cp("Łącznik")}},
        SearchCase{"OneByteOfAFewSharingAMark", ",", {"Kondensator 100nF", "Rezystor 1k"}},
        SearchCase{"NothingFound", "xyz", {}},
        SearchCase{"NeverAcrossNameAndSynonyms", "1k\nop", {}},
        SearchCase{"UnencodableFindsNothing", QString::fromUtf8("Ω"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes other than letters and digits share their marks with a few others:
// "ą" with "ń" and "," with "ś" (Windows-1250). A kind holding only the other
// one is not found.
TEST(Filter, ByteSharingAMarkIsNotTakenForAnother) {
    Catalogue lines;
    lines.assign({KindLine(Cp("koń"), "1", "0", Cp("ślimak"), "", "0"),
                  KindLine(Cp("wąż"), "1", "0", "gad, zwierz", "", "0")});
    EXPECT_EQ(FilterKindNames(lines, QString::fromUtf8("ą")), std::vector<std::string>{Cp("wąż")});
    EXPECT_EQ(FilterKindNames(lines, ","), std::vector<std::string>{Cp("wąż")});
    EXPECT_EQ(FilterKindNames(lines, QString::fromUtf8("Ń")), std::vector<std::string>{Cp("koń")});
}

TEST(Filter, FollowsEveryChangeOfTheLines) {
    Catalogue lines = SmallStock();
    ASSERT_EQ(FilterKindNames(lines, "rezy"), (std::vector<std::string>{"Dioda", "Rezystor 1k"}));
    lines.replace(0, KindLine("Tranzystor", "1", "0", "", "", "0"));
    EXPECT_EQ(FilterKindNames(lines, "rezy"), (std::vector<std::string>{"Dioda"}));
    lines.append(KindLine("Aaa", "1", "0", "rezy", "", "0"));
    EXPECT_EQ(FilterKindNames(lines, "rezy"), (std::vector<std::string>{"Aaa", "Dioda"}));
    lines.remove(4);
    EXPECT_EQ(FilterKindNames(lines, "rezy"), (std::vector<std::string>{"Aaa"}));

    // Another list, searched in turn, is never mistaken for the first.
    Catalogue other;
    other.assign({KindLine("Rezystor 2k", "1", "0", "", "", "0")});
    EXPECT_EQ(FilterKindNames(other, "rezy"), (std::vector<std::string>{"Rezystor 2k"}));
    EXPECT_EQ(FilterKindNames(lines, "rezy"), (std::vector<std::string>{"Aaa"}));
    Catalogue empty;
    EXPECT_TRUE(FilterKindNames(empty, "").empty());
}

// The kinds whose name or synonyms, lower-cased, hold the text, in list order:
// the literal definition.
std::vector<std::string> Literally(Catalogue& lines, const std::string& wanted) {
    std::vector<std::string> found;
    for (const uint32_t index : lines.Order()) {
        const std::string_view line = lines[index];
        if (Lower(TagValue(line, 'n')).find(wanted) != std::string::npos ||
            Lower(TagValue(line, 's')).find(wanted) != std::string::npos)
            found.emplace_back(TagValue(line, 'n'));
    }
    return found;
}

struct Needle {
    const char* name;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const Needle& n) {
    return out << n.name;
}

class FilterAtEveryPlace : public ::testing::TestWithParam<Needle> {};

// The text found at every place of a long search text, next to near misses
// (the first and last byte right, one between them wrong), split across a
// name and its synonyms, and cut off at the very end of the text.
TEST_P(FilterAtEveryPlace, FindsWhatAPlainSearchFinds) {
    const std::string& needle = GetParam().text;
    std::string nearMiss = needle;
    if (nearMiss.size() >= 3) nearMiss[nearMiss.size() / 2] = '#';
    std::vector<std::string> stock;
    for (size_t at = 0; at < 90; ++at) {
        const std::string before(at, static_cast<char>('a' + at % 7));
        const std::string after(at % 13, 'b');
        const std::string number = std::to_string(at);
        std::string upper = needle;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (at % 3 == 0)
            stock.push_back(KindLine(before + upper + after + number, "1", "0", "", "", "0"));
        else if (at % 3 == 1)
            stock.push_back(KindLine(number, "1", "0", before + needle + after, "", "0"));
        else
            stock.push_back(KindLine(before + nearMiss + number, "1", "0", "", "", "0"));
        if (needle.size() >= 2)
            stock.push_back(KindLine(before + needle.substr(0, needle.size() / 2) + "-" + number,
                                     "1", "0", needle.substr(needle.size() / 2), "", "0"));
    }
    // The last kind's text ends with all but the last byte of the needle.
    stock.push_back(KindLine("zz", "1", "0", needle.substr(0, needle.size() - 1), "", "0"));
    Catalogue lines;
    lines.assign(stock);
    const std::vector<std::string> expected = Literally(lines, needle);
    EXPECT_EQ(expected.size(), needle.size() >= 3 ? 60u : 90u);
    EXPECT_EQ(FilterKindNames(lines, QString::fromLatin1(needle.data(), needle.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, FilterAtEveryPlace,
                         ::testing::Values(Needle{"OneByte", "q"}, Needle{"TwoBytes", "qz"},
                                           Needle{"FirstAndLastAlike", "qxq"},
                                           Needle{"LongerThanABlock", "qwertyuiop1234567"},
                                           Needle{"LongerThanFourBlocks", std::string(70, 'q')}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stock changes leave names and synonyms as they were but may move them
// within their lines: one kind at a time, and several at once through the
// lines.
TEST(Filter, FollowsStockChangesThatMoveTheTexts) {
    Catalogue lines = SmallStock();
    ASSERT_EQ(FilterKindNames(lines, "a zer"), std::vector<std::string>{"Dioda"});
    lines.replace(4, KindLine("Dioda", "123456", "0", "Rezystancja zero", "", "0,2"));
    EXPECT_EQ(FilterKindNames(lines, "a zer"), std::vector<std::string>{"Dioda"});
    LineList& raw = lines.lineList();
    raw.replace(0, KindLine("Rezystor 1k", "7", "0", "opornik, R1k", "", "0,03"));
    raw.replace(4, KindLine("Dioda", "1", "0", "Rezystancja zero", "", "0,2"));
    raw.replace(5, KindLine(Cp("Łącznik"), "99999", "0", Cp("złącze"), "", "1"));
    for (const char* typed : {"a zer", "rez", "pornik", "ze"})
        EXPECT_EQ(FilterKindNames(lines, typed), Literally(lines, typed)) << typed;
    EXPECT_EQ(FilterKindNames(lines, QString::fromUtf8("ZŁĄ")),
              std::vector<std::string>{Cp("Łącznik")});
}

// Names and synonyms too far into their lines or too long for a byte's place,
// texts that end their line (the last one ending the file's bytes, so that a
// read past it is caught), and the text only in other fields.
TEST(Filter, FarLongAndLineEndingTextsAreFoundWhereTheyStand) {
    const std::string far(260, 'x');
    const std::string text =
        KindLine(far + "Needle", "1", "0", "", "", "0") + "\r\n" +
        KindLine(std::string(250, 'y'), "1", "0", "a needle", "", "0") + "\r\n" +
        KindLine("Zwykly", "1", "0", far + " e-l-d-e-e-n", "needle", "0") + "\r\n" +
        "<s|needl|s><n|eedle|n>\r\n" + "<n|koniec NEEDLE|n>\r\n" + "<n|Abc|n><s|x NEEDLE|s>";
    Catalogue lines;
    lines.assign(SplitStockText(text));
    for (const char* typed : {"NEEDLE", "e", "x n", "y", "needle|"}) {
        const std::vector<std::string> expected = Literally(lines, Lower(typed));
        EXPECT_EQ(FilterKindNames(lines, typed), expected) << typed;
    }
    EXPECT_EQ(
        Literally(lines, "needle"),
        (std::vector<std::string>{"Abc", "koniec NEEDLE", far + "Needle", std::string(250, 'y')}));
}

// Among many kinds, a few hold every byte of the text, some of them not in
// its order: only the texts of those few are read, and only the real matches
// are found, in list order.
TEST(Filter, FewHoldingAllTheBytesAreFoundOnlyWhereTheTextStands) {
    std::vector<std::string> stock;
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string(1000 + i);
        const char* const synonyms[] = {"", "LM358", "853ml", "lm35 8", "xlm358x"};
        stock.push_back(KindLine("Wzmacniacz " + number, "1", "0",
                                 i % 20 == 0 ? synonyms[i / 20 % 5] : "", "", "0"));
    }
    Catalogue lines;
    lines.assign(stock);
    const std::vector<std::string> found = FilterKindNames(lines, "lm358");
    EXPECT_EQ(found, Literally(lines, "lm358"));
    EXPECT_EQ(found,
              (std::vector<std::string>{"Wzmacniacz 1020", "Wzmacniacz 1080", "Wzmacniacz 1120",
                                        "Wzmacniacz 1180", "Wzmacniacz 1220", "Wzmacniacz 1280"}));
}

// A search that finds few kinds among many sorts only those by their places
// in the list; the places follow each change of names as the list does.
TEST(Filter, FewFoundAmongManyComeInListOrderThroughChanges) {
    Catalogue lines;
    std::vector<std::string> stock;
    // Lines in the reverse of the list's order, the sought ones among them.
    for (int i = 99; i >= 0; --i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        stock.push_back(
            KindLine("Element " + number, "1", "0", i % 40 == 7 ? "szukany" : "", "", "0"));
    }
    lines.assign(stock);
    const auto sought = [&] { return FilterKindNames(lines, "SZUKANY"); };
    EXPECT_EQ(sought(), (std::vector<std::string>{"Element 07", "Element 47", "Element 87"}));
    // Many found: the walk down the list gives the same order.
    EXPECT_EQ(FilterKindNames(lines, "element 0").size(), 10u);
    EXPECT_EQ(FilterKindNames(lines, "element 0").front(), "Element 00");

    lines.append(KindLine("A szukany", "1", "0", "", "", "0"));
    // A second Element 50, the first one not sought.
    lines.append(KindLine("Element 50", "1", "0", "szukany", "", "0"));
    EXPECT_EQ(sought(), (std::vector<std::string>{"A szukany", "Element 07", "Element 47",
                                                  "Element 50", "Element 87"}));
    lines.remove(92);                                               // Element 07
    lines.replace(0, KindLine("B szukany", "1", "0", "", "", "0")); // Element 99
    EXPECT_EQ(sought(), (std::vector<std::string>{"A szukany", "B szukany", "Element 47",
                                                  "Element 50", "Element 87"}));
}

// Typing and erasing with a memory of earlier searches, while kinds are
// added, renamed, requantified and removed in between: every keystroke finds
// exactly what a search without memory finds. Names share short pieces, so
// longer texts find few kinds and are looked for among an earlier text's.
TEST(Filter, MemoryFindsWhatAFreshSearchFindsThroughTypingAndChanges) {
    std::mt19937 random(23);
    const auto pick = [&](size_t upTo) {
        return std::uniform_int_distribution<size_t>(0, upTo)(random);
    };
    const std::string pieces[] = {"ab", "ba", "c", "ac", "bb", "a", "Cb"};
    const auto text = [&] {
        std::string t;
        for (size_t n = 1 + pick(4); n > 0; --n)
            t += pieces[pick(std::size(pieces) - 1)];
        return t;
    };
    const auto line = [&](const std::string& name) {
        return KindLine(name, std::to_string(pick(5)), "0", pick(3) == 0 ? text() : "", "", "0");
    };
    std::vector<std::string> stock;
    for (int i = 0; i < 600; ++i)
        stock.push_back(line(text()));
    Catalogue lines;
    lines.assign(stock);
    SearchMemory memory;
    std::string typed;
    int narrowed = 0;
    for (int step = 0; step < 3000; ++step) {
        switch (pick(9)) {
        case 0:
            lines.append(line(text()));
            break;
        case 1:
            lines.replace(pick(lines.size() - 1), line(text()));
            break;
        case 2: {
            // The same name and synonyms, other pieces on hand.
            const size_t at = pick(lines.size() - 1);
            const std::string old(lines[at]);
            lines.replace(at, KindLine(std::string(TagValue(old, 'n')), std::to_string(pick(9)),
                                       "0", std::string(TagValue(old, 's')), "", "0"));
            break;
        }
        case 3:
            if (lines.size() > 1) lines.remove(pick(lines.size() - 1));
            break;
        case 4:
        case 5:
            if (!typed.empty()) typed.pop_back();
            break;
        default:
            typed += "abcC"[pick(3)];
        }
        const QString shown = QString::fromLatin1(typed);
        const std::vector<uint32_t> remembered = FilterKindRows(lines, shown, &memory);
        ASSERT_EQ(remembered, FilterKindRows(lines, shown))
            << "step " << step << " \"" << typed << '"';
        narrowed += !typed.empty() && remembered.size() * 16 < lines.size() ? 1 : 0;
    }
    // The run reached the texts that are looked for among an earlier text's.
    EXPECT_GT(narrowed, 100);
}

// A large stock's search text is built on a thread of its own once the stock
// is shown. A change, a search or a move made meanwhile waits for it, and
// every search then finds what the plain search finds.
TEST(Filter, TextBuiltBesideIsWaitedForByChangesSearchesAndMoves) {
    std::vector<std::string> stock;
    for (int i = 0; i < 100000; ++i)
        stock.push_back(KindLine("Element " + std::to_string(i), "1", "0",
                                 i % 1000 == 7 ? "szukany" : "", "", "0"));
    const auto expectPlain = [](Catalogue& lines, const std::string& text) {
        EXPECT_EQ(FilterKindNames(lines, QString::fromStdString(text)), Literally(lines, text))
            << text;
    };
    Catalogue lines;
    lines.assign(stock);
    lines.prepareSearch();
    expectPlain(lines, "szukany");
    lines.assign(stock);
    lines.prepareSearch();
    // Long enough for the thread to have read the old line: a change that
    // did not wait would leave its text behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lines.replace(7, KindLine("Zmieniony", "1", "0", "", "", "0"));
    expectPlain(lines, "szukany");
    expectPlain(lines, "zmieniony");
    lines.prepareSearch();
    lines.remove(1007);
    expectPlain(lines, "szukany");
    lines.assign(stock);
    lines.prepareSearch();
    Catalogue moved = std::move(lines);
    moved.append(KindLine("Nowy", "1", "0", "szukany", "", "0"));
    expectPlain(moved, "szukany");
    EXPECT_EQ(FilterKindNames(moved, "szukany").size(), 101u);
}

} // namespace
