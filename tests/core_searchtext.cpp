#include "catalogue/searchtext.h"
#include "store/codepage.h"
#include "store/stocklines.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace wm;
using wm::test::Cp;

namespace {

// The kinds among those given, in their order, whose name or synonyms,
// lower-cased, hold the text: the definition.
std::vector<uint32_t> Holding(const LineList& lines, const std::string& wanted,
                              const std::vector<uint32_t>& among) {
    if (wanted.find('\n') != std::string::npos) return {};
    std::vector<uint32_t> found;
    for (const uint32_t kind : among)
        if (Lower(TagValue(lines[kind], 'n')).find(wanted) != std::string::npos ||
            Lower(TagValue(lines[kind], 's')).find(wanted) != std::string::npos)
            found.push_back(kind);
    return found;
}

std::vector<uint32_t> Every(size_t count) {
    std::vector<uint32_t> kinds(count);
    std::iota(kinds.begin(), kinds.end(), 0U);
    return kinds;
}

// Two kinds in three, in no order of theirs.
std::vector<uint32_t> Shuffled(size_t count) {
    std::vector<uint32_t> among;
    for (uint32_t kind = 0; kind < count; ++kind)
        if (kind % 3 != 1) among.push_back(kind);
    std::shuffle(among.begin(), among.end(), std::mt19937(5));
    return among;
}

SearchText Built(const LineList& lines, bool inPlace) {
    const size_t from = SearchText::InPlaceFrom();
    SearchText::SetInPlaceFrom(inPlace ? 0 : lines.size() + 1);
    SearchText search;
    search.Build(lines);
    SearchText::SetInPlaceFrom(from);
    EXPECT_EQ(search.InPlace(), inPlace);
    return search;
}

// Names and synonyms of many sorts: Polish capitals, texts too far into their
// line or too long for a byte's place, a field left out, and texts that end
// their line, the last one ending all the bytes.
LineList MixedStock() {
    const std::string far(260, 'x');
    std::vector<std::string> stock;
    for (int i = 0; i < 320; ++i) {
        const std::string n = std::to_string(i);
        const std::string lines[] = {
            KindLine("Rezystor " + n, "1", "0", "opornik, R" + n, "", "0"),
            KindLine(Cp("Łącznik ") + n, "1", "0", Cp("złącze"), "", "0"),
            KindLine("Wzmacniacz " + n, "1", "0", i % 40 == 2 ? "LM358" : "", "", "0"),
            KindLine(far + "Needle" + n, "1", "0", "", "", "0"),
            KindLine(n, "1", "0", std::string(250, 'y') + " needle", "", "0"),
            "<n|DIODA " + n + "|n>",
            KindLine("Kondensator " + n + "nF", "1", "0", "C100n, ceramiczny", "", "0"),
            KindLine(Cp("ĄB ") + n, "1", "0", "e-l-d-e-e-n", "", "0"),
        };
        stock.push_back(lines[i % 8]);
    }
    stock.emplace_back("<s|needl|s><n|eedle|n>");
    stock.emplace_back("<n|Abc|n><s|x NEEDLE|s>");
    LineList lines;
    lines.assign(stock);
    return lines;
}

struct Wanted {
    std::string text;
    // Held by more than one kind in sixteen: all the lowered copy is scanned,
    // not the few kinds' texts one by one.
    bool many;
};

// Both forms find, of all kinds and of kinds given in any order, exactly the
// kinds the definition names, by each of the ways a search goes.
TEST(SearchTextFind, BothFormsFindWhatTheDefinitionFindsOfAllAndAmongAny) {
    const LineList lines = MixedStock();
    // A letter alone, whose marks are the answer; a byte sharing its mark
    // with others; a Polish letter, lowered from its capital too; texts held
    // by many kinds and by few; the empty text, held by every kind; and
    // texts never found, as they would join two fields.
    const std::vector<Wanted> table = {
        {"a", true},
        {",", true},
        {Cp("ą"), true},
        {"rez", true},
        {"needle", true},
        {"e-l-d", true},
        {Cp("łącz"), true},
        {std::string(20, 'x'), true},
        {std::string(70, 'y') + " needle", true},
        {"lm358", false},
        {"rezystor 24", false},
        {"qq", false},
        {"", true},
        {"\n", false},
        {"24\nopornik", false},
    };
    const std::vector<uint32_t> all = Every(lines.size());
    const std::vector<uint32_t> among = Shuffled(lines.size());
    for (const bool inPlace : {false, true}) {
        const SearchText search = Built(lines, inPlace);
        for (const Wanted& wanted : table) {
            SCOPED_TRACE((inPlace ? "in place, \"" : "lowered, \"") + wanted.text + '"');
            const std::vector<uint32_t> expected = Holding(lines, wanted.text, all);
            EXPECT_EQ(expected.size() * 16 > lines.size(), wanted.many);
            EXPECT_EQ(search.Find(wanted.text, lines.packed()), expected);
            EXPECT_EQ(search.Find(wanted.text, lines.packed(), &among),
                      Holding(lines, wanted.text, among));
        }
    }
}

// A stock large enough to be searched in place by several cores, on a machine
// that has them: each part's kinds come back in their order, of all kinds and
// of those given.
TEST(SearchTextFind, InPlaceSharedAmongCoresKeepsTheOrder) {
    std::vector<std::string> stock;
    for (int i = 0; i < 250000; ++i)
        stock.push_back(KindLine("Element " + std::to_string(i), "1", "0",
                                 i % 997 == 3 ? "Szukany" : "", "", "0"));
    LineList lines;
    lines.assign(stock);
    const SearchText inPlace = Built(lines, true);
    const SearchText lowered = Built(lines, false);
    const std::vector<uint32_t> all = Every(lines.size());
    const std::vector<uint32_t> among = Shuffled(lines.size());
    for (const char* wanted : {"szukany", "element 1", "element 12", "nt 2499"}) {
        SCOPED_TRACE(wanted);
        const std::vector<uint32_t> expected = Holding(lines, wanted, all);
        EXPECT_EQ(inPlace.Find(wanted, lines.packed()), expected);
        EXPECT_EQ(lowered.Find(wanted, lines.packed()), expected);
        const std::vector<uint32_t> expectedAmong = Holding(lines, wanted, among);
        EXPECT_EQ(inPlace.Find(wanted, lines.packed(), &among), expectedAmong);
        EXPECT_EQ(lowered.Find(wanted, lines.packed(), &among), expectedAmong);
    }
}

} // namespace
