// The three-way merge of the kind lines: each side's changes kept, conflicts
// resolved either way, theirs' order with what only I hold after it; kinds
// named in any letter case or on several lines; and what the user reads of a
// conflict.
#include "store/merge.h"
#include "store/tagged.h"
#include "support/LargeStock.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>

using namespace wm;
using wm::test::Cp;

namespace {

using Lines = std::vector<std::string>;

std::string Kind(const char* utf8Name, int onHand, int used = 0, const char* description = "") {
    return KindLine(Cp(utf8Name), std::to_string(onHand), std::to_string(used), "", Cp(description),
                    "0,03");
}

Lines Contents(const PackedLines& lines) {
    return {lines.begin(), lines.end()};
}

Lines ConflictNames(const StockMerge& merge) {
    Lines names;
    for (const MergeConflict& conflict : merge.Conflicts())
        names.push_back(conflict.name);
    return names;
}

const std::string A = Kind("Rezystor 1k", 5);
const std::string A1 = Kind("Rezystor 1k", 7, 1);
const std::string A2 = Kind("Rezystor 1k", 4, 2);
const std::string B = Kind("Kondensator", 10);
const std::string B1 = Kind("Kondensator", 9, 1);
const std::string C = Kind("NE555", 3);
const std::string C1 = Kind("NE555", 3, 0, "timer");
const std::string T = Kind("Tranzystor BC547", 20);
const std::string M = Kind("Dioda 1N4148", 50);
const std::string S = Kind("Stabilizator 7805", 2);
const std::string X1 = Kind("Przekaźnik", 1);
const std::string X2 = Kind("Przekaźnik", 2);
// Two lines of one name, the second in other letter case, as a hand-edited
// file may hold.
const std::string D5 = Kind("Łącznik", 5);
const std::string D6 = Kind("Łącznik", 6);
const std::string Dd7 = Kind("łącznik", 7);
const std::string Dd8 = Kind("łącznik", 8);
const std::string DOther = KindLine(Cp(" łĄCZNIK "), "5", "0", "", "", "0,03");

struct MergeRow {
    const char* what;
    Lines base, theirs, mine;
    Lines merged;                      // with conflicts resolved as mine
    std::optional<Lines> mergedTheirs; // with them resolved as theirs; nullopt: the same
    Lines conflicts;
    bool takesTheirs;
};
using test::ByWhat;
using test::operator<<;

class StockMergeTest : public ::testing::TestWithParam<MergeRow> {};

TEST_P(StockMergeTest, MergesEachKindByWhichSideChangedIt) {
    const MergeRow& row = GetParam();
    const std::vector<std::string_view> base(row.base.begin(), row.base.end());
    const PackedLines theirs(row.theirs);
    const PackedLines mine(row.mine);
    const StockMerge merge(base, theirs, mine);
    EXPECT_EQ(ConflictNames(merge), row.conflicts);
    EXPECT_EQ(Contents(merge.Result(ConflictChoice::Mine)), row.merged);
    EXPECT_EQ(Contents(merge.Result(ConflictChoice::Theirs)),
              row.mergedTheirs.value_or(row.merged));
    EXPECT_EQ(merge.TakesTheirs(), row.takesTheirs);
}

const Lines None;
const std::optional<Lines> Alike;
const bool Takes = true;
const bool Keeps = false;

// Each row: base, theirs, mine; the result with conflicts resolved as mine,
// and as theirs; the conflicts' names; whether the result takes theirs.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, StockMergeTest, ::testing::Values(
    MergeRow{"TheirDeletionBesideMyChange",
             {A, B, C}, {A, B}, {A1, B, C}, {A1, B}, Alike, None, Takes},
    MergeRow{"MyAdditionAndDeletionBesideTheirChange",
             {A, B, C}, {A, B, C1}, {A, C, M}, {A, C1, M}, Alike, None, Takes},
    MergeRow{"BothChangedOneKindDifferently",
             {A, B}, {A1, B}, {A2, B}, {A2, B}, Lines{A1, B}, {Cp("Rezystor 1k")}, Keeps},
    // Put back after theirs' kinds when it goes my way.
    MergeRow{"TheyDeletedWhatIChanged",
             {A, B, C}, {A, C}, {A, B1, C}, {A, C, B1}, Lines{A, C}, {Cp("Kondensator")}, Takes},
    MergeRow{"IDeletedWhatTheyChanged",
             {A, B, C}, {A, B1, C}, {A, C}, {A, C}, Lines{A, B1, C}, {Cp("Kondensator")}, Keeps},
    MergeRow{"TheSameChangeDeletionAndAdditionOnBothSides",
             {A, B, C}, {A1, C, T}, {A1, C, T}, {A1, C, T}, Alike, None, Keeps},
    MergeRow{"TheirOrderWithMyChange",
             {A, B, C}, {C, A, B}, {A, B1, C}, {C, A, B1}, Alike, None, Takes},
    MergeRow{"BothAddedOtherKindsAndOneAlike",
             {A}, {A, T, S}, {A, S, M}, {A, T, S, M}, Alike, None, Takes},
    MergeRow{"BothAddedOneNameDifferently",
             {A}, {A, X1}, {A, X2}, {A, X2}, Lines{A, X1}, {Cp("Przekaźnik")}, Keeps},
    // The n-th line of a name is the n-th on the other sides.
    MergeRow{"RepeatedNamesPairedInTheirTurn",
             {D5, B, Dd7}, {D5, B, Dd8}, {D6, B, Dd7, M}, {D6, B, Dd8, M}, Alike, None, Takes},
    // Their line is the same kind though its name is written otherwise.
    MergeRow{"OneKindInAnyLetterCaseAndBlanks",
             {D5, B}, {DOther, B}, {D6, B}, {D6, B}, Lines{DOther, B}, {Cp("Łącznik")}, Keeps},
    // My additions after theirs, the one we both added in its place there.
    MergeRow{"EmptyBase",
             None, {A, X1}, {X2, M}, {A, X2, M}, Lines{A, X1, M}, {Cp("Przekaźnik")}, Takes}),
    ByWhat);
// clang-format on

// One name on every line: kinds are paired by their turn within the name in
// a single pass, not by a search through the lines of that name.
TEST(StockMerge, ManyLinesOfOneNameMergeInOnePass) {
    const size_t count = test::LargeStockKinds;
    std::vector<std::string> baseLines;
    baseLines.reserve(count);
    for (size_t k = 0; k < count; ++k)
        baseLines.push_back(KindLine("R", std::to_string(k), "0", "", "", "0"));
    std::vector<std::string> theirsLines = baseLines;
    std::vector<std::string> mineLines = baseLines;
    theirsLines.front() = KindLine("R", "t", "0", "", "", "0");
    mineLines.back() = KindLine("R", "m", "0", "", "", "0");
    mineLines.push_back(KindLine("r", "new", "0", "", "", "0"));
    const std::vector<std::string_view> base(baseLines.begin(), baseLines.end());
    const PackedLines theirs(theirsLines);
    const PackedLines mine(mineLines);

    const StockMerge merge(base, theirs, mine);
    EXPECT_TRUE(merge.Conflicts().empty());
    std::vector<std::string> expected = std::move(mineLines);
    expected.front() = theirsLines.front();
    EXPECT_TRUE(Contents(merge.Result(ConflictChoice::Mine)) == expected);
}

TEST(DescribeConflict, NamesTheValuesThatDifferAndADeletedSide) {
    const std::vector<std::string_view> base{A, D5};
    const PackedLines theirs{A1};
    const std::string changedD = Kind("Łącznik", 5, 0, "nowy");
    const PackedLines mine{A2, changedD};
    const StockMerge merge(base, theirs, mine);
    ASSERT_EQ(merge.Conflicts().size(), 2U);

    const MergeConflict& deleted = merge.Conflicts()[1];
    EXPECT_EQ(deleted.base, D5);
    EXPECT_EQ(deleted.mine, changedD);
    EXPECT_EQ(deleted.theirs, std::nullopt);
    EXPECT_EQ(
        DescribeConflict(merge.Conflicts()[0]),
        QStringLiteral(u"Rezystor 1k — w tym oknie: stan 4, użyte 2; w pliku: stan 7, użyte 1"));
    EXPECT_EQ(DescribeConflict(deleted),
              QStringLiteral(u"Łącznik — w tym oknie: opis „nowy”; w pliku: usunięty"));
}

} // namespace
