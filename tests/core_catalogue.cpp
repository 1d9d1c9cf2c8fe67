// The catalogue keeps the order, the search text and the totals in step with
// the lines through every change; each is compared with a fresh computation
// over the lines as they stand.
#include "catalogue/catalogue.h"
#include "catalogue/kindorder.h"
#include "search/filter.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <bit>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace wm;
using wm::test::Cp;

namespace {

const bool NoSystemLanguage = (setenv("LC_ALL", "C", 1), true);

struct Fresh {
    KindTotals totals;
    bool thrown = false;
    std::vector<std::string_view> names;
};

// CollectKindList over a copy of the lines: the literal definition.
Fresh Collect(const LineList& lines, LineList& copy) {
    copy.assign(lines.packed());
    Fresh fresh;
    try {
        CollectKindList(copy, fresh.totals, fresh.names);
    } catch (const ConversionError&) {
        fresh.thrown = true;
    }
    return fresh;
}

void ExpectSameTotals(const KindTotals& a, const KindTotals& b, int step) {
    EXPECT_EQ(a.KindCount, b.KindCount) << "step " << step;
    EXPECT_EQ(a.TotalAvailable, b.TotalAvailable) << "step " << step;
    EXPECT_EQ(a.TotalUsed, b.TotalUsed) << "step " << step;
    EXPECT_EQ(a.withMinimum, b.withMinimum) << "step " << step;
    EXPECT_EQ(a.belowMinimum, b.belowMinimum) << "step " << step;
    // Bit for bit: the sums are folded in line order as one pass does.
    EXPECT_EQ(std::bit_cast<uint64_t>(a.ValueAvailable), std::bit_cast<uint64_t>(b.ValueAvailable))
        << "step " << step;
    EXPECT_EQ(std::bit_cast<uint64_t>(a.ValueUsed), std::bit_cast<uint64_t>(b.ValueUsed))
        << "step " << step;
}

// The kinds whose lower-cased name or synonyms contain the text, in the
// order of a fresh sort.
std::vector<std::string> ScanNames(const LineList& lines, const std::string& typed) {
    std::vector<std::string_view> names;
    for (const std::string_view line : lines.packed())
        names.push_back(TagValue(line, 'n'));
    const std::string wanted = Lower(Trim(typed));
    std::vector<std::string> found;
    for (const uint32_t index : CollationOrder(names)) {
        const std::string_view line = lines[index];
        if (Lower(TagValue(line, 'n')).find(wanted) != std::string::npos ||
            Lower(TagValue(line, 's')).find(wanted) != std::string::npos)
            found.emplace_back(TagValue(line, 'n'));
    }
    return found;
}

// A long random run of kinds added, renamed, requantified, repriced and
// deleted, some with minimums, through the catalogue and now and then behind its back through
// its lines, with the list refreshed at random moments. Names tie in letter
// case so that line order decides among them; quantities reach the ends of
// 32 bits so the totals wrap; a few values do not read. The search text is
// kept in either of its forms.
class CatalogueRandomChanges : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { SearchText::SetInPlaceFrom(GetParam() ? 0 : inPlaceFrom_); }
    void TearDown() override { SearchText::SetInPlaceFrom(inPlaceFrom_); }

private:
    size_t inPlaceFrom_ = SearchText::InPlaceFrom();
};

TEST_P(CatalogueRandomChanges, StayEqualToAFreshComputation) {
    const char* names[] = {"a", "A", "ą", "Ą", "b", "ł", "Ł", "z", "ż", "ab", "AB", "Lm358", ""};
    const char* synonyms[] = {"", "opornik", "LM358, wzmacniacz", "Ab z", "ŁĄCZE"};
    const char* quantities[] = {"0", "1", "7", "120", "2147483647", "-2147483648", "x"};
    const char* prices[] = {"0", "0,1", "0,2", "2,5", "1234567,89", "1e300", "cena"};
    const char* searched[] = {"a", "AB", "ł", " lm3 ", "z", "opornik", "q", ""};
    // Most kinds have no minimum; one that does not read counts as none.
    const char* minimums[] = {"", "", "", "0", "7", "120", "x"};
    std::mt19937 random(17);
    const auto pick = [&](size_t upTo) {
        return std::uniform_int_distribution<size_t>(0, upTo)(random);
    };
    // Unreadable values are rare, as in a hand-edited file.
    const auto quantity = [&] { return quantities[pick(30) == 0 ? 6 : pick(5)]; };
    const auto price = [&] { return prices[pick(30) == 0 ? 6 : pick(5)]; };
    const auto kind = [&](std::string_view name) {
        return KindLine(std::string(name), quantity(), quantity(),
                        Cp(synonyms[pick(std::size(synonyms) - 1)]), "", price(),
                        {"", minimums[pick(std::size(minimums) - 1)], ""});
    };
    const auto anyName = [&] { return Cp(names[pick(std::size(names) - 1)]); };

    Catalogue catalogue;
    LineList copy;
    std::vector<std::string_view> readSoFar;
    for (int step = 0; step < 1500; ++step) {
        const size_t at = catalogue.empty() ? 0 : pick(catalogue.size() - 1);
        const size_t what = catalogue.empty() ? 0 : pick(9);
        switch (what) {
        case 0:
        case 1:
            catalogue.append(kind(anyName()));
            break;
        case 2:
            catalogue.replace(at, kind(anyName()));
            break;
        case 3:
        case 4:
            // Quantities and price only: the names stay.
            catalogue.replace(at, kind(TagValue(catalogue[at], 'n')));
            break;
        case 5:
            catalogue.remove(at);
            break;
        case 6:
            // Behind the catalogue's back, as logic given the lines does.
            catalogue.lineList().replace(at, kind(TagValue(catalogue[at], 'n')));
            break;
        case 7:
            if (pick(3) == 0)
                catalogue.lineList().append(kind(anyName()));
            else
                catalogue.lineList().remove(at);
            break;
        case 8:
            if (pick(20) == 0) catalogue.assign(PackedLines(catalogue.packed()));
            break;
        case 9:
            // A deleted kind put back, as an undo does, anywhere up to the end.
            catalogue.insert(pick(catalogue.size()), kind(anyName()));
            break;
        default:
            break;
        }
        if (pick(2) != 0) continue; // several changes between refreshes

        const Fresh fresh = Collect(catalogue.lineList(), copy);
        // The totals follow the lines without a refresh, on every other step
        // before it, so that the refresh alone is run too.
        if (!fresh.thrown && step % 2 == 0)
            ExpectSameTotals(catalogue.Totals(), fresh.totals, step);
        bool thrown = false;
        try {
            catalogue.Refresh(readSoFar);
        } catch (const ConversionError&) {
            thrown = true;
        }
        ASSERT_EQ(thrown, fresh.thrown) << "step " << step;
        ExpectSameTotals(catalogue.Totals(), fresh.totals, step);
        if (thrown) {
            ASSERT_EQ(readSoFar.size(), fresh.names.size()) << "step " << step;
            for (size_t i = 0; i < readSoFar.size(); ++i)
                EXPECT_EQ(readSoFar[i], fresh.names[i]) << "step " << step;
        }

        std::vector<std::string_view> current;
        for (const std::string_view line : catalogue.packed())
            current.push_back(TagValue(line, 'n'));
        ASSERT_EQ(catalogue.Order(), CollationOrder(current)) << "step " << step;
        // The ranks are asked for now and then, so they are both built anew
        // and carried through changes.
        if (pick(3) == 0) {
            const std::vector<uint32_t>& ranks = catalogue.Ranks();
            const std::vector<uint32_t>& order = catalogue.Order();
            ASSERT_EQ(ranks.size(), order.size()) << "step " << step;
            for (size_t i = 0; i < order.size(); ++i)
                ASSERT_EQ(ranks[order[i]], i) << "step " << step << " position " << i;
        }

        const char* typed = searched[pick(std::size(searched) - 1)];
        EXPECT_EQ(test::FilterKindNames(catalogue, QString::fromUtf8(typed)),
                  ScanNames(catalogue.lineList(), Cp(typed)))
            << "step " << step << " typed " << typed;
    }
}

INSTANTIATE_TEST_SUITE_P(SearchForms, CatalogueRandomChanges, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InPlace" : "Lowered"; });

// A large stock's values are read in parts, one a core: the totals come out
// bit for bit as one pass gives them, wrapping included, and a value that
// does not read in the last part still stops the refresh where one pass does.
TEST(Catalogue, LargeStockReadInPartsTotalsAsOnePass) {
    std::vector<std::string> stock;
    for (int i = 0; i < 150000; ++i)
        stock.push_back(KindLine("Element " + std::to_string(i),
                                 i % 7 == 0 ? "2147483647" : std::to_string(i % 100),
                                 std::to_string(i % 13), "", "", i % 3 == 0 ? "0,1" : "2,35"));
    Catalogue lines;
    lines.assign(stock);
    std::vector<std::string_view> names;
    lines.Refresh(names);
    LineList copy;
    Fresh fresh = Collect(lines.lineList(), copy);
    ASSERT_FALSE(fresh.thrown);
    ExpectSameTotals(lines.Totals(), fresh.totals, 0);

    stock[149000] = KindLine("Zły", "x", "0", "", "", "1");
    lines.assign(stock);
    EXPECT_THROW(lines.Refresh(names), ConversionError);
    fresh = Collect(lines.lineList(), copy);
    ASSERT_TRUE(fresh.thrown);
    ExpectSameTotals(lines.Totals(), fresh.totals, 1);
    EXPECT_EQ(names.size(), fresh.names.size());
}

// The totals the details show are the stock's as it is: a change through the
// catalogue or behind its back shows at once, with no refresh. While a value
// does not read, they stay the partial sums the failed refresh reported.
TEST(Catalogue, TotalsFollowTheLinesWithoutARefresh) {
    Catalogue catalogue;
    catalogue.assign({KindLine("a", "2", "1", "", "", "0,5")});
    std::vector<std::string_view> readSoFar;
    catalogue.Refresh(readSoFar);
    catalogue.append(KindLine("b", "10", "0", "", "", "1"));
    EXPECT_EQ(catalogue.Totals().KindCount, 2);
    EXPECT_EQ(catalogue.Totals().TotalAvailable, 12);
    EXPECT_EQ(catalogue.Totals().ValueAvailable, 11);
    catalogue.replace(1, KindLine("b", "300", "4", "", "", "1"));
    EXPECT_EQ(catalogue.Totals().TotalAvailable, 302);
    EXPECT_EQ(catalogue.Totals().TotalUsed, 5);
    EXPECT_EQ(catalogue.Totals().ValueUsed, 4.5);
    catalogue.lineList().replace(0, KindLine("a", "4", "1", "", "", "0,5"));
    EXPECT_EQ(catalogue.Totals().TotalAvailable, 304);
    EXPECT_EQ(catalogue.Totals().ValueAvailable, 302);

    catalogue.append(KindLine("c", "x", "0", "", "", "1"));
    EXPECT_THROW(catalogue.Refresh(readSoFar), ConversionError);
    const KindTotals partial = catalogue.Totals();
    EXPECT_EQ(partial.KindCount, 3);
    EXPECT_EQ(partial.TotalAvailable, 304);
    catalogue.replace(0, KindLine("a", "5", "1", "", "", "0,5"));
    EXPECT_EQ(catalogue.Totals().TotalAvailable, 304) << "no totals while a value does not read";
    catalogue.replace(2, KindLine("c", "1", "0", "", "", "1"));
    EXPECT_EQ(catalogue.Totals().KindCount, 3);
    EXPECT_EQ(catalogue.Totals().TotalAvailable, 306);
}

// A list still showing the lines of an emptied stock asks for names past them.
TEST(Catalogue, NameOfALineNoLongerThereIsEmpty) {
    Catalogue catalogue;
    catalogue.assign({KindLine("a", "2", "1", "", "", "0,5")});
    EXPECT_EQ(catalogue.Name(0), "a");
    catalogue.release();
    EXPECT_EQ(catalogue.Name(0), "");
}

} // namespace
