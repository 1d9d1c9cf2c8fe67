/*
 * Checks the window geometry as plain numbers, with no window opened: how a client size and a
 * percentage become columns, how sizes and positions are held within limits, and where the panels
 * and their children land. The steps build on each other: the columns give the horizontal places
 * that the main bounds use, and a panel's resulting size is what its child rules work from.
 * Expected values are written out in pixels for small fixed sizes, mostly the 680 x 430 minimum,
 * and the parameterised tables hold one case per row. The tests share no mutable state, so they
 * can run in any order.
 */
#include "layout/layout.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace wm {
// Lets GoogleTest print a rectangle as "(5, 5, 332 x 420)" when a comparison fails, instead of its
// raw bytes. The operators sit in namespace wm so that argument-dependent lookup finds them from
// inside the test library's own templates.
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}
std::ostream& operator<<(std::ostream& out, const Extent& e) {
    return out << e.width << " x " << e.height;
}
} // namespace wm

using namespace wm;

namespace {

// ---- Columns -----------------------------------------------------------

struct ColumnCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores, which is why 47.6 is spelled 47_6.
    const char* name;
    int clientWidth;
    // Percentage of the client width that is taken from the list and given to the right column.
    int proportion;
    // Filled by position in the rows: offset, list width, left edge of the right column, right
    // width.
    Columns expected;
};

class ColumnsTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnsTest, OffsetListAndRightColumn) {
    const ColumnCase& c = GetParam();
    const Columns got = ComputeColumns(c.clientWidth, c.proportion);
    // The offset is the percentage of the whole client width, cut to whole pixels: 680 at 7 % is
    // 47.6, so 47. It is not taken from the width left after the margins.
    EXPECT_EQ(got.offset, c.expected.offset);
    // The three margins leave 680 - 15 = 665 pixels. Half of that, cut down, is 332, and the
    // offset comes off it: 332 - 47 = 285. The right column gets the rest, 665 - 285 = 380, so a
    // pixel lost in halving goes there.
    EXPECT_EQ(got.listWidth, c.expected.listWidth);
    // The left margin, the list and the gap come before the right column: 5 + 285 + 5 = 295.
    EXPECT_EQ(got.rightLeft, c.expected.rightLeft);
    EXPECT_EQ(got.rightWidth, c.expected.rightWidth);
    // The margins hold whatever the numbers: 5 + L + 5 + R + 5 = CW.
    EXPECT_EQ(5 + got.listWidth + 5 + got.rightWidth + 5, c.clientWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ColumnsTest,
    ::testing::Values(ColumnCase{"HalvesAtTheMinimum", 680, 0, {0, 332, 342, 333}},
                      ColumnCase{"OddPixelGoesRight", 682, 0, {0, 333, 343, 334}},
                      ColumnCase{"EvenSplitWhenUsableWidthIsEven", 681, 0, {0, 333, 343, 333}},
                      ColumnCase{"SevenPercentTruncates47_6", 680, 7, {47, 285, 295, 380}},
                      ColumnCase{"ThirtyPercent", 680, 30, {204, 128, 138, 537}},
                      ColumnCase{"FivePercentOfAWholeProduct", 680, 5, {34, 298, 308, 367}},
                      ColumnCase{"WideWindow", 1280, 10, {128, 504, 514, 761}},
                      // A hand-edited negative proportion gives the list the extra width;
                      // -7 % of 680 is -47.6, truncated toward zero to -47.
                      ColumnCase{
                          "NegativeProportionTruncatesTowardZero", 680, -7, {-47, 379, 389, 286}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ClientSizeIsHeldAtTheMinimumDimensionByDimension) {
    EXPECT_EQ(ClampClientSize({500, 300}), (Extent{680, 430}));
    EXPECT_EQ(ClampClientSize({500, 900}), (Extent{680, 900}));
    EXPECT_EQ(ClampClientSize({900, 300}), (Extent{900, 430}));
    EXPECT_EQ(ClampClientSize({680, 430}), (Extent{680, 430}));
    EXPECT_EQ(ClampClientSize({1024, 768}), (Extent{1024, 768}));
}

// A hand-edited size is shown within the room the screen leaves, never below
// the minimum; each dimension on its own.
TEST(Layout, StoredSizeFittedToTheRoomAboveTheMinimum) {
    // Wider and taller than the minimum, so the upper limit can be seen apart from the lower one.
    const Extent room{1900, 1000};
    EXPECT_EQ(FitClientSize({900, 600}, room), (Extent{900, 600}));
    EXPECT_EQ(FitClientSize({100000, 600}, room), (Extent{1900, 600}));
    EXPECT_EQ(FitClientSize({900, 80000}, room), (Extent{900, 1000}));
    // The largest int in both dimensions has to come down to the room; arithmetic that added to
    // the size before limiting it would overflow here.
    EXPECT_EQ(FitClientSize({2147483647, 2147483647}, room), room);
    EXPECT_EQ(FitClientSize({-5, 0}, room), MinClientSize);
    // The order of the two limits matters when the room is smaller than the minimum: 1000 x 800 is
    // first cut to 600 x 400, then raised to 680 x 430. The other way round it would end at 600 x
    // 400.
    EXPECT_EQ(FitClientSize({1000, 800}, {600, 400}), MinClientSize) << "the minimum wins";
}

TEST(Layout, WindowCentredAndKeptInsideTheArea) {
    // The area starts at y = 30, so a result that forgot to add the area's origin would be 30
    // pixels too high. Its right edge is 1920 and its bottom edge 1080.
    const Bounds area{0, 30, 1920, 1050};
    // Half the spare space goes before the window: (1920 - 700) / 2 = 610 across, and 30 + (1050 -
    // 480) / 2 = 315 down.
    EXPECT_EQ(CentreIn({700, 480}, area), (Bounds{610, 315, 700, 480}));
    EXPECT_EQ(CentreIn({2000, 1200}, area), (Bounds{0, 30, 2000, 1200}))
        << "too large: its top left corner inside";
    // Only the position changes, never the size. The window would end at 2200 and 1380, so it
    // moves back to 1920 - 700 = 1220 and 1080 - 480 = 600.
    EXPECT_EQ(KeepInside({1500, 900, 700, 480}, area), (Bounds{1220, 600, 700, 480}));
    EXPECT_EQ(KeepInside({-300, 0, 700, 480}, area), (Bounds{0, 30, 700, 480}));
    EXPECT_EQ(KeepInside({100, 100, 700, 480}, area), (Bounds{100, 100, 700, 480}));
    // A window larger than the area cannot fit at both ends; the top left corner takes precedence
    // and the excess runs off to the right and below.
    EXPECT_EQ(KeepInside({500, 500, 2500, 1100}, area), (Bounds{0, 30, 2500, 1100}));
}

// Limits the number to 0..30, while ComputeColumns takes a proportion as given, even a negative
// one.
TEST(Layout, ShownProportionHeldToTheSettingsRange) {
    EXPECT_EQ(ShownProportion(0), 0);
    EXPECT_EQ(ShownProportion(17), 17);
    EXPECT_EQ(ShownProportion(30), 30);
    EXPECT_EQ(ShownProportion(31), 30);
    EXPECT_EQ(ShownProportion(200), 30);
    EXPECT_EQ(ShownProportion(-7), 0);
    EXPECT_EQ(ShownProportion(INT32_MIN), 0);
    EXPECT_EQ(ShownProportion(INT32_MAX), 30);
}

// ---- Where ApplyLayout puts the list and the panels --------------------

TEST(Layout, MainBoundsAtTheMinimumSize) {
    // Heights are worked out from the bottom edge. The button bar starts at 430 - 5 - 50 = 375,
    // and 10 pixels above it, at 365, end the search bar, both editors and the stock panel. The
    // details panel stops 5 pixels above the search bar: 315 - 5 - 5 = 305 high.
    const MainBounds b = ComputeMainBounds({680, 430}, 0, false);
    EXPECT_EQ(b.list, (Bounds{5, 5, 332, 420}));
    EXPECT_EQ(b.details, (Bounds{342, 5, 333, 305}));
    EXPECT_EQ(b.editList, (Bounds{342, 5, 333, 360}));
    EXPECT_EQ(b.kindEditor, (Bounds{342, 5, 333, 360}));
    EXPECT_EQ(b.buttonBar, (Bounds{342, 375, 333, 50}));
    EXPECT_EQ(b.searchBar, (Bounds{342, 315, 333, 50}));
    EXPECT_EQ(b.singleStock, (Bounds{342, 250, 333, 115}));
}

TEST(Layout, DetailsPanelMakesRoomForTheSingleStockPanel) {
    const MainBounds shown = ComputeMainBounds({680, 430}, 0, true);
    EXPECT_EQ(shown.details, (Bounds{342, 5, 333, 240}));
    // Ends 5 pixels above the stock panel, which ends 10 above the button bar.
    EXPECT_EQ(shown.details.top + shown.details.height + 5, shown.singleStock.top);
    EXPECT_EQ(shown.singleStock.top + shown.singleStock.height + 10, shown.buttonBar.top);
    const MainBounds hidden = ComputeMainBounds({680, 430}, 0, false);
    // The stock panel is 115 high against the search bar's 50 and both end at the same height, so
    // the details panel gives up the difference, 65.
    EXPECT_EQ(hidden.details.height - shown.details.height, 65);
    EXPECT_EQ(hidden.details.top + hidden.details.height + 5, hidden.searchBar.top);
}

TEST(Layout, RightColumnFollowsTheProportionAndBandsTheHeight) {
    const MainBounds b = ComputeMainBounds({1000, 700}, 30, false);
    // Both functions must agree on the columns, so the panels are compared with ComputeColumns
    // rather than with fixed numbers.
    const Columns c = ComputeColumns(1000, 30);
    for (const Bounds& panel :
         {b.details, b.editList, b.kindEditor, b.buttonBar, b.searchBar, b.singleStock}) {
        EXPECT_EQ(panel.left, c.rightLeft) << panel;
        EXPECT_EQ(panel.width, c.rightWidth) << panel;
    }
    EXPECT_EQ(b.list, (Bounds{5, 5, c.listWidth, 690}));
    EXPECT_EQ(b.buttonBar.top + b.buttonBar.height, 695);
    // The editors end 10 pixels above the bar: 695 - 50 - 10 = 635.
    EXPECT_EQ(b.editList.top + b.editList.height, 635);
}

// ---- Panels: minimums and children --------------------------------------

TEST(Layout, PanelMinimumsRaiseOnlyWhatIsTooSmall) {
    // Each dimension is raised on its own, and one already large enough stays as it is, such as
    // the 400 in the next case.
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::Details, {200, 50}), (Extent{310, 100}));
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::EditList, {400, 299}), (Extent{400, 300}));
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::KindEditor, {309, 500}), (Extent{310, 500}));
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::KindEditor, {100, 100}), (Extent{310, 320}));
    // The bars and the stock panel have a width minimum only.
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::Search, {100, 20}), (Extent{310, 20}));
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::ButtonBar, {100, 20}), (Extent{310, 20}));
    EXPECT_EQ(PanelSizeAfterMinimum(PanelId::SingleStock, {100, 20}), (Extent{310, 20}));
}

// Places every ruled child of the panel at the panel size, starting from
// bounds the child does not keep (so a missing rule shows as unchanged).
std::map<std::string, Bounds> Place(PanelId panel, Extent size) {
    std::map<std::string, Bounds> placed;
    // Every rule starts again from 1, 2, 3, 4, so results do not build up. The map is keyed by
    // child name: a second rule for the same child would replace the first result.
    for (const ChildRule& rule : PanelChildRules(panel))
        placed[std::string(rule.name)] = ApplyChildRule(rule, {1, 2, 3, 4}, size);
    return placed;
}

struct ChildCase {
    const char* name;
    PanelId panel;
    Extent size;
    const char* child;
    // Most numbers are the panel's size less a fixed distance: in a panel 333 wide, a memo is 333
    // - 10 = 323 wide and a button at the right starts at 333 - 41 = 292.
    Bounds expected; // 1, 2, 3, 4 where the coordinate has no rule
};

class ChildRuleTest : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildRuleTest, ChildFollowsThePanel) {
    const ChildCase& c = GetParam();
    const auto placed = Place(c.panel, c.size);
    const auto it = placed.find(c.child);
    // Has to stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(it, placed.end()) << c.child << " has no rule";
    EXPECT_EQ(it->second, c.expected) << c.child;
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ChildRuleTest,
    ::testing::Values(
        ChildCase{
            "DetailsMemoFillsBelowTitle", PanelId::Details, {333, 305}, "InfoM", {1, 2, 323, 259}},
        ChildCase{"DetailsTitleLabel", PanelId::Details, {333, 305}, "Label6", {1, 2, 301, 4}},
        ChildCase{"DetailsBevel", PanelId::Details, {400, 305}, "Bevel1", {1, 2, 390, 4}},
        ChildCase{"SearchEdit", PanelId::Search, {333, 50}, "SzukajE", {1, 2, 282, 4}},
        ChildCase{"SearchButtonAtRight", PanelId::Search, {333, 50}, "SzukajSB", {292, 2, 3, 4}},
        ChildCase{
            "BarReloadButton", PanelId::ButtonBar, {333, 50}, "PrzeladujListeSB", {92, 2, 3, 4}},
        ChildCase{"BarSaveButton", PanelId::ButtonBar, {333, 50}, "ZapiszSB", {252, 2, 3, 4}},
        ChildCase{
            "BarCloseButtonFlushRight", PanelId::ButtonBar, {537, 50}, "ZamknijSB", {496, 2, 3, 4}},
        ChildCase{"EditListMemo", PanelId::EditList, {333, 360}, "StanIloscM", {1, 2, 323, 270}},
        ChildCase{"EditListButtonsAtBottom",
                  PanelId::EditList,
                  {333, 360},
                  "StanZPlikuSB",
                  {1, 319, 3, 4}},
        ChildCase{"EditListCloseAtBottomRight",
                  PanelId::EditList,
                  {333, 360},
                  "StanyOK",
                  {292, 319, 3, 4}},
        ChildCase{"EditorName", PanelId::KindEditor, {333, 360}, "NazwaRodzajE", {1, 2, 264, 4}},
        ChildCase{
            "EditorSynonyms", PanelId::KindEditor, {333, 360}, "SynonimyRodzajE", {1, 2, 240, 4}},
        ChildCase{"EditorPrice", PanelId::KindEditor, {333, 360}, "CenaJE", {1, 2, 184, 4}},
        ChildCase{
            "EditorDescription", PanelId::KindEditor, {333, 360}, "OpisRodzajM", {1, 2, 323, 77}},
        ChildCase{"EditorLocation",
                  PanelId::KindEditor,
                  {333, 360},
                  "LokalizacjaRodzajE",
                  {1, 2, 240, 4}},
        ChildCase{
            "EditorMinimum", PanelId::KindEditor, {333, 360}, "MinimumRodzajE", {1, 2, 208, 4}},
        ChildCase{
            "EditorDatasheet", PanelId::KindEditor, {333, 360}, "KartaRodzajE", {1, 2, 156, 4}},
        ChildCase{"EditorDatasheetOpens",
                  PanelId::KindEditor,
                  {333, 360},
                  "OtworzKarteSB",
                  {304, 2, 3, 4}},
        ChildCase{"EditorTitle", PanelId::KindEditor, {333, 360}, "Label3", {1, 2, 301, 4}},
        ChildCase{"EditorButtonsAtBottom",
                  PanelId::KindEditor,
                  {333, 360},
                  "WyczyscPolaRadzajeSB",
                  {1, 319, 3, 4}},
        ChildCase{"EditorCloseAtBottomRight",
                  PanelId::KindEditor,
                  {333, 360},
                  "RodzajOK",
                  {292, 319, 3, 4}},
        ChildCase{
            "StockQuantityEdit", PanelId::SingleStock, {333, 115}, "PojStanIloscE", {1, 2, 231, 4}},
        ChildCase{
            "StockCloseAtRight", PanelId::SingleStock, {333, 115}, "PojStanOK", {292, 2, 3, 4}},
        ChildCase{"StockBevel", PanelId::SingleStock, {333, 115}, "Bevel4", {1, 2, 323, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ChildrenWithoutRulesKeepTheirBounds) {
    // The two left buttons of the bar, the labels of the editor, the stock
    // panel's two action buttons: nothing moves them.
    for (const auto& [panel, child] :
         {std::pair{PanelId::ButtonBar, "OProgramieSB"}, std::pair{PanelId::ButtonBar, "OpcjeSB"},
          std::pair{PanelId::KindEditor, "Label1"}, std::pair{PanelId::KindEditor, "Label9"},
          std::pair{PanelId::SingleStock, "PojStanDodajSB"},
          std::pair{PanelId::SingleStock, "PojStanZabierzSB"},
          std::pair{PanelId::SingleStock, "Label5"}}) {
        for (const ChildRule& rule : PanelChildRules(panel))
            EXPECT_NE(rule.name, child) << child << " should keep its initial bounds";
    }
}

TEST(Layout, BarButtonsKeepTheirSpacingAtAnyWidth) {
    // Starts at the panel's minimum width, where the first button stands at 310 - 241 = 69 and the
    // last at 69 + 5 * 40 = 269.
    for (const int width : {310, 333, 537, 1000}) {
        const auto placed = Place(PanelId::ButtonBar, {width, 50});
        // Counts the children that have rules; a button gaining or losing its rule shows here,
        // before the lookups below, which throw on a missing name.
        ASSERT_EQ(placed.size(), 6u);
        const char* order[] = {"PrzeladujListeSB", "EdytujPojStanSB", "EdytujStanySB",
                               "PokazRodzajeSB",   "ZapiszSB",        "ZamknijSB"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(placed.at(order[i]).left, width - 241 + 40 * i)
                << order[i] << " at " << width;
    }
}

} // namespace
