#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The main window's geometry as plain arithmetic: the two columns from the
// client size and Proportion, where ApplyLayout puts the list and the panels,
// and how each panel places its children from its own size.
namespace wm {

// A control's bounds relative to its parent.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

inline constexpr Extent MinClientSize{680, 430};

// The client size FormResize holds the window to.
Extent ClampClientSize(Extent client);

// The client size a stored one is shown at: no larger than room, the client
// area the screen's available area leaves inside the window's frame, so that
// a hand-edited size cannot put the window's edges and buttons off the
// screen; never below the minimum, which wins on a screen too small for it.
Extent FitClientSize(Extent stored, Extent room);
// A window of this outer size (frame included) centred in the area; when it
// is larger than the area, its top left corner stays inside.
Bounds CentreIn(Extent window, const Bounds& area);
// The window's outer bounds moved as little as puts them inside the area;
// when larger than the area, to its top left corner.
Bounds KeepInside(Bounds window, const Bounds& area);

// The Proportion the columns are laid out with: held to the settings
// dialog's range, since a hand-edited file may hold any whole number, and one
// beyond it would push the right column out of the window.
inline constexpr int MaxProportion = 30;
int ShownProportion(int32_t proportion);

// The list runs from x = 5 to 5 + listWidth, the right column from rightLeft,
// rightWidth wide: 5-pixel margins at both edges and between the columns.
struct Columns {
    int offset = 0;
    int listWidth = 0;
    int rightLeft = 0;
    int rightWidth = 0;
    friend bool operator==(const Columns&, const Columns&) = default;
};
Columns ComputeColumns(int clientWidth, int proportion);

// Where ApplyLayout puts the list and the six panels.
struct MainBounds {
    Bounds list;        // CzesciLB
    Bounds details;     // OpisP
    Bounds editList;    // EdytujStanyP
    Bounds kindEditor;  // RodzajP
    Bounds buttonBar;   // GlownyP
    Bounds searchBar;   // SzukajP
    Bounds singleStock; // EdytujPojStanP
};
// The details panel is shorter while the single-kind stock panel is shown
// under it.
MainBounds ComputeMainBounds(Extent client, int proportion, bool singleStockShown);

enum class PanelId { Details, Search, ButtonBar, EditList, KindEditor, SingleStock };

// The heights of the panels that keep theirs whatever the client size.
inline constexpr int SearchBarHeight = 50;
inline constexpr int ButtonBarHeight = 50;
inline constexpr int SingleStockHeight = 115;

// A panel's size raised to its minimums: width 310, and a height of its own
// where it has one.
Extent PanelSizeAfterMinimum(PanelId panel, Extent size);

// How one child follows its panel's width W and height H. A coordinate with
// no rule keeps the child's initial value.
struct ChildRule {
    std::string_view name;            // the child's object name
    std::optional<int> leftFromRight; // left = W - value
    std::optional<int> topFromBottom; // top = H - value
    std::optional<int> widthLess;     // width = W - value
    std::optional<int> heightLess;    // height = H - value
};
const std::vector<ChildRule>& PanelChildRules(PanelId panel);
Bounds ApplyChildRule(const ChildRule& rule, Bounds current, Extent panel);

} // namespace wm
