#include "app/kindlist.h"
#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"

namespace wm {

void TMainF::RefreshKindList() {
    CzesciLB->Clear();
    std::vector<std::string> names;
    try {
        CollectKindList(StockLines, *this, names);
    } catch (...) {
        // The entries read so far stay, with no selection.
        CzesciLB->SetEntries(std::move(names));
        throw;
    }
    CzesciLB->SetEntries(std::move(names));
    CzesciLB->SetItemIndex(0);
}

} // namespace wm
