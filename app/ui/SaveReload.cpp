#include "app/ui/MainForm.h"
#include "widgets/KindListBox.h"

#include <string>

namespace wm {

void TMainF::ZapiszSBClick() {
    SaveChanges();
}

bool TMainF::SaveChanges() {
    // A merge with another program's changes replaces the lines: the window
    // then shows the merged stock, the selected kind kept where it still is.
    const uint64_t before = document_.Stock().version();
    const std::string selected =
        CzesciLB->ItemIndex() >= 0 ? CzesciLB->Item(CzesciLB->ItemIndex()) : std::string();
    const auto showMerged = [&] {
        if (document_.Stock().version() == before) return;
        RefreshKindList();
        const int kind = FindKindIndex(document_.Stock(), selected);
        if (kind >= 0) CzesciLB->SetItemIndex(static_cast<int>(document_.Stock().Ranks()[kind]));
        ShowKindInfo();
    };
    try {
        // The widget's own size is the client area: Qt draws no frame into it.
        const bool saved = document_.Save(width(), height());
        showMerged();
        return saved;
    } catch (...) {
        // A write that fails after the merge leaves the merged stock.
        showMerged();
        throw;
    }
}

void TMainF::PrzeladujListeSBClick() {
    if (!Confirm("Wczytanie na nowo listy elementów powoduje anulowanie wszystkich zmian "
                 "wykonanych od ostatniego zapisu oraz anulowanie ostatnio zmienionych ustawień "
                 "programu. Czy chcesz przeładowac listę magazynową i ustawienia programu?",
                 "Przywracanie"))
        return;
    // A file that does not read leaves memory and the window as they were.
    LoadOrCreateStockFile();
    ApplyHints();
    ApplyStoredSize();
    RefreshKindList();
    ShowKindInfo();
    document_.StockShown();
}

} // namespace wm
