#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"

namespace wm {

void TMainF::RefreshKindList() {
    CzesciLB->Clear();
    std::vector<std::string_view> names;
    try {
        StockLines.Refresh(names);
    } catch (...) {
        // The entries read so far stay, in their sorted places, with no selection.
        CzesciLB->SetEntries(std::vector<std::string>(names.begin(), names.end()));
        throw;
    }
    CzesciLB->SetSortedRows(StockLines, StockLines.Order());
    CzesciLB->SetItemIndex(0);
}

} // namespace wm
