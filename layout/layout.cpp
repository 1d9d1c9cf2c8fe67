#include "layout/layout.h"

#include <algorithm>

namespace wm {
namespace {

constexpr int MinPanelWidth = 310;

// Where a window's edge goes along one axis to lie inside the area's span.
int InsideSpan(int start, int length, int areaStart, int areaLength) {
    // The outer max wins, so a window longer than the area starts at the area's start and runs
    // over the far end. With start 50, length 900 and an area from 0 to 800, min gives -100 and
    // max gives 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// The values after the name go by position: left from the right edge, top from the bottom edge,
// width less, height less. An empty one leaves that measure as it is.
ChildRule Width(std::string_view name, int less) {
    return {name, {}, {}, less, {}};
}

ChildRule Left(std::string_view name, int fromRight) {
    return {name, fromRight, {}, {}, {}};
}

ChildRule Top(std::string_view name, int fromBottom) {
    return {name, {}, fromBottom, {}, {}};
}

// The framed title every panel but the bars has: a bevel and a centred label.
void Title(std::vector<ChildRule>& rules, std::string_view bevel, std::string_view label) {
    // In a panel 310 wide the bevel becomes 300 and the label 278.
    rules.push_back(Width(bevel, 10));
    rules.push_back(Width(label, 32));
}

// A row of buttons along the bottom edge, the close button at its right end.
void BottomButtons(std::vector<ChildRule>& rules, std::initializer_list<std::string_view> buttons,
                   std::string_view close) {
    // In the kind editor's starting height of 364 this gives a top of 323, the place where its
    // constructor puts the buttons.
    for (const std::string_view button : buttons)
        rules.push_back(Top(button, 41));
    rules.push_back({close, 41, 41, {}, {}});
}

std::vector<ChildRule> DetailsRules() {
    std::vector<ChildRule> rules;
    Title(rules, "Bevel1", "Label6");
    // A panel of 310 by 305 gives the memo 300 by 259, its size at construction.
    rules.push_back({"InfoM", {}, {}, 10, 46});
    return rules;
}

std::vector<ChildRule> SearchRules() {
    return {Width("SzukajE", 51), Left("SzukajSB", 41)};
}

std::vector<ChildRule> ButtonBarRules() {
    // The first two buttons stay at the left end; the other six stay flush
    // with the right end, 40 pixels apart.
    return {Left("PrzeladujListeSB", 241), Left("EdytujPojStanSB", 201), Left("EdytujStanySB", 161),
            Left("PokazRodzajeSB", 121),   Left("ZapiszSB", 81),         Left("ZamknijSB", 41)};
}

std::vector<ChildRule> EditListRules() {
    std::vector<ChildRule> rules;
    Title(rules, "Bevel3", "Label4");
    rules.push_back({"StanIloscM", {}, {}, 10, 90});
    BottomButtons(rules,
                  {"StanDodajListaSB", "StanZabierzListaSB", "StanAnalizujListeSB", "StanZPlikuSB",
                   "StanuElementWstawSB", "StanyOknoWyczyscSB"},
                  "StanyOK");
    // After the buttons, a smaller one: matching names; the note of the
    // history fills the room left before StanyOK.
    rules.push_back(Top("StanDopasujSB", 34));
    rules.push_back({"DoCzegoE", {}, 34, 316, {}});
    // In the title's frame between the centred caption and the window's step
    // buttons, where an 18-pixel button fits at the least width.
    rules.push_back(Left("StanUtworzSB", 92));
    return rules;
}

std::vector<ChildRule> KindEditorRules() {
    std::vector<ChildRule> rules;
    Title(rules, "Bevel2", "Label3");
    rules.push_back(Width("NazwaRodzajE", 69));
    rules.push_back(Width("SynonimyRodzajE", 93));
    rules.push_back(Width("CenaJE", 149));
    rules.push_back(Width("LokalizacjaRodzajE", 93));
    rules.push_back(Width("MinimumRodzajE", 125));
    rules.push_back(Width("KartaRodzajE", 177));
    rules.push_back(Left("OtworzKarteSB", 29));
    // Below the fields of where the kind lies, its minimum and datasheet.
    rules.push_back({"OpisRodzajM", {}, {}, 10, 283});
    BottomButtons(rules, {"NowyRodzajSB", "UsunRodzajSB", "EdytujRodzajSB", "WyczyscPolaRadzajeSB"},
                  "RodzajOK");
    return rules;
}

std::vector<ChildRule> SingleStockRules() {
    std::vector<ChildRule> rules;
    Title(rules, "Bevel4", "Label8");
    rules.push_back(Width("PojStanIloscE", 102));
    rules.push_back(Left("PojStanOK", 41));
    return rules;
}

} // namespace

Extent ClampClientSize(Extent client) {
    return {std::max(client.width, MinClientSize.width),
            std::max(client.height, MinClientSize.height)};
}

Extent FitClientSize(Extent stored, Extent room) {
    // The minimum is applied last and wins: in a room smaller than MinClientSize the result is
    // larger than the room.
    return ClampClientSize(
        {std::min(stored.width, room.width), std::min(stored.height, room.height)});
}

Bounds CentreIn(Extent window, const Bounds& area) {
    // A window larger than the area would get a start before the area's own: 1200 in 1000 gives
    // -100. KeepInside moves it back to the area's start.
    return KeepInside({area.left + (area.width - window.width) / 2,
                       area.top + (area.height - window.height) / 2, window.width, window.height},
                      area);
}

Bounds KeepInside(Bounds window, const Bounds& area) {
    // Only the position changes; a window that is too large keeps its size.
    window.left = InsideSpan(window.left, window.width, area.left, area.width);
    window.top = InsideSpan(window.top, window.height, area.top, area.height);
    return window;
}

int ShownProportion(int32_t proportion) {
    return std::clamp<int32_t>(proportion, 0, MaxProportion);
}

Columns ComputeColumns(int clientWidth, int proportion) {
    Columns c;
    // Floating point truncated toward zero: 7 % of 680 is 47.6, so 47.
    c.offset = static_cast<int>(clientWidth * (proportion * 0.01));
    // The 15 pixels are three gaps of 5: before the list, between the columns and after the right
    // one. For a width of 680 and 7 % the list gets 332 - 47 = 285, the right column starts at 295
    // and is 380 wide, ending at 675.
    c.listWidth = (clientWidth - 15) / 2 - c.offset;
    c.rightLeft = c.listWidth + 10;
    c.rightWidth = clientWidth - c.listWidth - 15;
    return c;
}

MainBounds ComputeMainBounds(Extent client, int proportion, bool singleStockShown) {
    const Columns c = ComputeColumns(client.width, proportion);
    const int ch = client.height;
    const int x = c.rightLeft;
    const int r = c.rightWidth;
    MainBounds b;
    b.list = {5, 5, c.listWidth, ch - 10};
    // Leaves five pixels above the next panel down. At a client height of 600 the details end at
    // 480 over the search bar's 485, or at 415 over the single stock panel's 420.
    b.details = {x, 5, r, singleStockShown ? ch - 190 : ch - 125};
    // Both editors start where the details do and reach over the search bar's place, down to ten
    // pixels above the button bar.
    b.editList = {x, 5, r, ch - 70};
    b.kindEditor = {x, 5, r, ch - 70};
    b.buttonBar = {x, ch - 55, r, ButtonBarHeight};
    b.searchBar = {x, ch - 115, r, SearchBarHeight};
    b.singleStock = {x, ch - 180, r, SingleStockHeight};
    return b;
}

Extent PanelSizeAfterMinimum(PanelId panel, Extent size) {
    // The heights leave the memos room after their rules: 100 less 46 is 54, 300 less 90 is 210,
    // and 320 less 203 is 117. The other panels have no least height of their own.
    int minHeight = 0;
    switch (panel) {
    case PanelId::Details:
        minHeight = 100;
        break;
    case PanelId::EditList:
        minHeight = 300;
        break;
    case PanelId::KindEditor:
        minHeight = 320;
        break;
    case PanelId::Search:
    case PanelId::ButtonBar:
    case PanelId::SingleStock:
        break;
    }
    return {std::max(size.width, MinPanelWidth), std::max(size.height, minHeight)};
}

const std::vector<ChildRule>& PanelChildRules(PanelId panel) {
    // Static, so the returned references stay valid and the tables are built only on the first
    // call.
    static const std::vector<ChildRule> details = DetailsRules();
    static const std::vector<ChildRule> search = SearchRules();
    static const std::vector<ChildRule> buttonBar = ButtonBarRules();
    static const std::vector<ChildRule> editList = EditListRules();
    static const std::vector<ChildRule> kindEditor = KindEditorRules();
    static const std::vector<ChildRule> singleStock = SingleStockRules();
    switch (panel) {
    case PanelId::Details:
        return details;
    case PanelId::Search:
        return search;
    case PanelId::ButtonBar:
        return buttonBar;
    case PanelId::EditList:
        return editList;
    case PanelId::KindEditor:
        return kindEditor;
    case PanelId::SingleStock:
        break;
    }
    return singleStock;
}

Bounds ApplyChildRule(const ChildRule& rule, Bounds current, Extent panel) {
    if (rule.leftFromRight) current.left = panel.width - *rule.leftFromRight;
    if (rule.topFromBottom) current.top = panel.height - *rule.topFromBottom;
    // A control that fills what others leave has none left in a narrow panel.
    if (rule.widthLess) current.width = std::max(0, panel.width - *rule.widthLess);
    if (rule.heightLess) current.height = panel.height - *rule.heightLess;
    return current;
}

} // namespace wm
