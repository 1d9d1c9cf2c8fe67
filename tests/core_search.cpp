#include "search/filter.h"
#include "store/tagged.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FilterKindNames;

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
        SearchCase{"NothingFound", "xyz", {}},
        SearchCase{"NeverAcrossNameAndSynonyms", "1k\nop", {}},
        SearchCase{"UnencodableFindsNothing", QString::fromUtf8("Ω"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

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

} // namespace
