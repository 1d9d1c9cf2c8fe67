// Lists that learn: the kinds offered for the lines no kind has, and the
// lines rewritten by the choice.
#include "catalogue/catalogue.h"
#include "stock/editlist_learn.h"
#include "store/tagged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;

namespace {

Catalogue Stock() {
    Catalogue stock;
    stock.assign({
        KindLine("Rezystor 4,7k 0,25W", "1", "0", "", "", "0"),             // 0
        KindLine("Rezystor 4,7k 1W", "1", "0", "", "", "0"),                // 1
        KindLine("Kondensator 100nF", "1", "0", "", "", "0"),               // 2
        KindLine("Cewka 0,1uH", "1", "0", "", "", "0"),                     // 3
        KindLine(Cp("Układ NE555 DIP8"), "1", "0", "", "", "0"),            // 4
        KindLine("Tranzystor BC547B", "1", "0", "", "", "0"),               // 5
        KindLine(Cp("Żarówka"), "1", "0", Cp("lampka, świecąca"), "", "0"), // 6
        KindLine("Uklad NE5555", "1", "0", "", "", "0"),                    // 7
    });
    return stock;
}

struct OfferCase {
    const char* line;
    std::vector<uint32_t> kinds; // in list order; none: not offered
};

TEST(EditListLearn, LinesMarkedLAreOfferedTheKindsTheirNamesStandFor) {
    const OfferCase cases[] = {
        // By value, every value with its unit where both name one.
        {"<L><i|1|i> <n|4k7|n>", {0, 1}},
        {"<L><i|1|i> <n|4k7 1W|n>", {1}},
        {"<L><i|1|i> <n|0,1uF|n>", {2}},
        {"<L><i|1|i> <n|100nH|n>", {3}},
        {"<L><i|1|i> <n|100n|n>", {3, 2}},
        // A whole word of the name, letter case ignored; not a piece of one.
        {"<L><i|1|i> <n|ne555|n>", {4}},
        {"<L><i|1|i> <n|BC547|n>", {}},
        // Without Polish letters, the name or a synonym.
        {"<L><i|1|i> <n|ZAROWKA|n>", {6}},
        {"<L><i|1|i> <n|swiecaca|n>", {6}},
        // Not marked: not offered, whatever fits.
        {"<i|1|i> <n|4k7|n>", {}},
        {"<L><i|1|i> <n|Conn_01x03|n>", {}},
    };
    Catalogue stock = Stock();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<NameOffer> offers = OffersFor({"<i|1|i> <n|other|n>", c.line}, stock);
        if (c.kinds.empty()) {
            EXPECT_TRUE(offers.empty());
            continue;
        }
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0].line, 1u);
        EXPECT_EQ(offers[0].name, TagValue(c.line, 'n'));
        EXPECT_EQ(offers[0].kinds, c.kinds);
    }
}

TEST(EditListLearn, TheLineTakesTheKindsNameAndTheKindTheLinesName) {
    EXPECT_EQ(WithName("<L><i|2|i> <N|4k7|N> tail", "Rezystor 4,7k"),
              "<L><i|2|i> <N|Rezystor 4,7k|N> tail");
    const struct {
        std::string line;
        const char* synonym;
        std::string learnt;
    } cases[] = {
        {KindLine("R", "1", "0", "", "", "0"), "4k7", KindLine("R", "1", "0", "4k7", "", "0")},
        {KindLine("R", "1", "0", "opornik", "", "0"), " 4k7 ",
         KindLine("R", "1", "0", "opornik, 4k7", "", "0")},
        // Held already, letter case ignored; a marker would break the line.
        {KindLine("R", "1", "0", "opornik, 4K7", "", "0"), "4k7",
         KindLine("R", "1", "0", "opornik, 4K7", "", "0")},
        {KindLine("R", "1", "0", "", "", "0"), "a|s>b", KindLine("R", "1", "0", "", "", "0")},
        // A hand-edited line with no synonyms field gets one.
        {"<n|R|n> <i|1|i> <u|0|u> <o||o> <c|0|c>", "4k7", KindLine("R", "1", "0", "4k7", "", "0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " + " + c.synonym);
        EXPECT_EQ(WithSynonym(c.line, c.synonym), c.learnt);
    }
}

TEST(EditListLearn, CodesCountedAndFoundAroundTheList) {
    const QStringList lines = {"<L>a", "b", "<B>c", "<L><N>d", "e"};
    EXPECT_EQ(CodeCounts(lines), "L: 2, N: 1, B: 1");
    EXPECT_EQ(CodeCounts({"a", "b"}), "");
    EXPECT_EQ(NextCodedLine(lines, 0, true), 2);
    EXPECT_EQ(NextCodedLine(lines, 3, true), 0);
    EXPECT_EQ(NextCodedLine(lines, 0, false), 3);
    EXPECT_EQ(NextCodedLine({"a"}, 0, true), -1);
    EXPECT_EQ(NextCodedLine({}, 0, true), -1);
}

} // namespace
