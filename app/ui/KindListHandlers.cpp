#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "catalogue/kindlist.h"
#include "catalogue/kindorder.h"

namespace wm {

void TMainF::RefreshKindList() {
    CzesciLB->Clear();
    // Views into the lines: the list copies the names into its own buffer.
    std::vector<std::string_view> names;
    try {
        CollectKindList(StockLines, *this, names);
    } catch (...) {
        // The entries read so far stay, in their sorted places, with no selection.
        CzesciLB->SetEntries(std::vector<std::string>(names.begin(), names.end()));
        throw;
    }
    // The order is kept per stock version, so a search after this refresh
    // refills the list without sorting again.
    const std::vector<uint32_t>& order = KindListOrder(StockLines);
    std::vector<std::string_view> sorted;
    sorted.reserve(order.size());
    for (const uint32_t index : order)
        sorted.push_back(names[index]);
    CzesciLB->SetSortedNames(sorted);
    CzesciLB->SetItemIndex(0);
}

} // namespace wm
