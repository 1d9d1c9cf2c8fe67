// The indexed FindKindIndex against the lookup's definition, a scan of every
// line, on random stocks edited at random: names that differ only in letter
// case (Polish capitals too), repeated names, blanks at the ends, lines
// without a name.
#include "store/codepage.h"
#include "store/stocklines.h"
#include "store/tagged.h"
#include "support/LargeStock.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>
#include <random>
#include <unordered_map>

using namespace wm;
using wm::test::ScanForKindIndex;

namespace {

// Few letters and short names, so names repeat and collide in letter case.
// Windows-1250: A5 Ą, B9 ą, A3 Ł, B3 ł, AF Ż, BF ż.
const std::string Letters = "aAbB \xA5\xB9\xA3\xB3\xAF\xBF";

class RandomStock {
public:
    explicit RandomStock(unsigned seed) : random_(seed) {}

    std::string Name() {
        std::string name;
        const int length = Pick(4);
        for (int i = 0; i < length; ++i)
            name += Letters[static_cast<size_t>(Pick(static_cast<int>(Letters.size()) - 1))];
        return name;
    }

    std::string Line() {
        switch (Pick(20)) {
        case 0:
            return "no name at all <i|1|i>";
        case 1:
            return "";
        default:
            return KindLine(Name(), std::to_string(Pick(9)), "0", Name(), "", "0");
        }
    }

    // A name as the user or the list might give it: stored, changed in
    // letter case, with blanks around, or never stored.
    std::string Query(const LineList& lines) {
        std::string name =
            lines.empty() || Pick(3) == 0
                ? Name()
                : std::string(TagValue(
                      lines[static_cast<size_t>(Pick(static_cast<int>(lines.size()) - 1))], 'n'));
        if (Pick(2) == 0)
            for (char& c : name)
                c = static_cast<char>(c ^ (std::isalpha(static_cast<unsigned char>(c)) ? 0x20 : 0));
        if (Pick(3) == 0) name = " \t" + name + "  ";
        return name;
    }

    // Edits the lines as the program does; lines that keep their name and
    // synonyms (a stock change) as often as others.
    void Edit(LineList& lines) {
        const size_t at =
            lines.empty() ? 0 : static_cast<size_t>(Pick(static_cast<int>(lines.size()) - 1));
        switch (lines.empty() ? 0 : Pick(9)) {
        case 0:
        case 1:
            lines.append(Line());
            break;
        case 2:
        case 3: {
            const std::string old(lines[at]);
            lines.replace(at, KindLine(TagValue(old, 'n'), std::to_string(Pick(9)), "1",
                                       TagValue(old, 's'), "", "0"));
            break;
        }
        case 4:
        case 5:
            lines.replace(at, Line());
            break;
        case 6:
            lines.remove(at);
            break;
        case 7:
            // A deleted kind put back, as an undo does, at or past the end.
            lines.insert(static_cast<size_t>(Pick(static_cast<int>(lines.size()))), Line());
            break;
        case 8: {
            std::vector<std::string> fresh;
            for (int i = Pick(30); i > 0; --i)
                fresh.push_back(Line());
            lines.assign(std::move(fresh));
            break;
        }
        default:
            lines.clear();
        }
    }

    int Pick(int upTo) { return std::uniform_int_distribution<int>(0, upTo)(random_); }

private:
    std::mt19937 random_;
};

class KindIndexTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(KindIndexTest, FindsTheSameLineAsAScanThroughRandomEdits) {
    RandomStock random(GetParam());
    LineList lines;
    for (int i = 0; i < 40; ++i)
        lines.append(random.Line());
    for (int step = 0; step < 2000; ++step) {
        random.Edit(lines);
        for (int q = 0; q < 5; ++q) {
            const std::string name = random.Query(lines);
            ASSERT_EQ(FindKindIndex(lines, name), ScanForKindIndex(lines, name))
                << "step " << step << ", name '" << name << "', " << lines.size() << " lines";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KindIndexTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

std::string R(int i) {
    std::string name = "R";
    name += std::to_string(i);
    return name;
}

// Many names sharing few slots: the index grows and removes entries from the
// middle of long runs of its table.
TEST(KindIndex, KeepsFirstLinesThroughGrowthAndRemovals) {
    LineList lines;
    for (int i = 0; i < 3000; ++i)
        lines.append(KindLine(R(i % 1000), "1", "0", "", "", "0"));
    EXPECT_EQ(FindKindIndex(lines, "r999"), 999);
    for (int i = 0; i < 1000; i += 3)
        lines.remove(static_cast<size_t>(i - i / 3));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(FindKindIndex(lines, R(i)), ScanForKindIndex(lines, R(i))) << i;
    EXPECT_EQ(FindKindIndex(lines, "R0"), 666) << "the next line of the same name";
}

TEST(KindIndex, NamesVersionStaysWhenOnlyQuantitiesChange) {
    LineList lines;
    lines.append(KindLine("R1", "1", "0", "opornik", "", "0"));
    lines.append(KindLine("R2", "1", "0", "", "", "0"));
    const uint64_t names = lines.namesVersion();
    lines.replace(0, KindLine("R1", "5", "2", "opornik", "opis", "0,5"));
    EXPECT_EQ(lines.namesVersion(), names);
    EXPECT_NE(lines.version(), names);
    lines.replace(0, KindLine("R1", "5", "2", "rezystor", "opis", "0,5"));
    EXPECT_NE(lines.namesVersion(), names) << "synonyms changed";
    const LineList::NamesChange& change = lines.lastNamesChange();
    EXPECT_EQ(change.from, names);
    EXPECT_EQ(change.to, lines.namesVersion());
    EXPECT_EQ(change.kind, LineList::NamesChange::Replace);
    EXPECT_EQ(change.index, 0u);
    lines.remove(1);
    EXPECT_EQ(lines.lastNamesChange().kind, LineList::NamesChange::Remove);
    EXPECT_EQ(lines.lastNamesChange().index, 1u);
}

// A stock of a million kinds, as large as the index is built for: names that
// repeat in other letter case and lines without a name, built at once and
// then edited. Every line's name, changed in case and padded, is looked up
// against a first-line table made by one plain walk; a sample, and every
// edit, against the scan. Under the sanitizers, which slow everything many
// times over, a fifth of the kinds.
constexpr int ManyKinds = static_cast<int>(wm::test::LargeStockKinds);

TEST(KindIndex, MillionKindsFindTheSameLinesAsAScan) {
    RandomStock random(99);
    std::vector<std::string> fresh;
    fresh.reserve(ManyKinds);
    for (int i = 0; i < ManyKinds; ++i)
        fresh.push_back(
            random.Pick(30) == 0
                ? "no name <i|1|i>"
                : KindLine(random.Name() + R(random.Pick(ManyKinds / 2)), "1", "0", "", "", "0"));
    LineList lines;
    lines.assign(std::move(fresh));
    const auto firstLines = [&] {
        std::unordered_map<std::string, int> first;
        for (size_t i = 0; i < lines.size(); ++i)
            first.emplace(Lower(TagValue(lines[i], 'n')), static_cast<int>(i));
        return first;
    };
    const std::unordered_map<std::string, int> first = firstLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string name = random.Query(lines);
        const auto it = first.find(Lower(Trim(name)));
        ASSERT_EQ(FindKindIndex(lines, name), it == first.end() ? -1 : it->second)
            << "name '" << name << "'";
    }
    for (int step = 0; step < 12; ++step) {
        const std::string name = random.Query(lines);
        ASSERT_EQ(FindKindIndex(lines, name), ScanForKindIndex(lines, name)) << "name " << name;
        const size_t at = static_cast<size_t>(random.Pick(static_cast<int>(lines.size()) - 1));
        const std::string old(lines[at]);
        switch (step % 3) {
        case 0:
            lines.append(random.Line());
            break;
        case 1:
            lines.replace(at, random.Line());
            break;
        default:
            lines.remove(at);
        }
        // The old name moves on to its next line, if any.
        const std::string oldName(TagValue(old, 'n'));
        ASSERT_EQ(FindKindIndex(lines, oldName), ScanForKindIndex(lines, oldName))
            << "step " << step;
    }
}

} // namespace
