#include "app/ui/MainForm.h"

namespace wm {

void TMainF::ZapiszSBClick() {
    SaveChanges();
}

bool TMainF::SaveChanges() {
    // The widget's own size is the client area: Qt draws no frame into it.
    return document_.Save(width(), height());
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
