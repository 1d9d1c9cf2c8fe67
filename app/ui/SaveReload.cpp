#include "app/ui/MainForm.h"
#include "store/errors.h"
#include "store/saving.h"
#include "store/stockfile.h"

namespace wm {

void TMainF::ZapiszSBClick() {
    SaveChanges();
}

bool TMainF::SaveChanges() {
    if (!StockFileRead)
        throw FileError(QString("Nie zapisano pliku „%1”: nie udało się go wczytać, a zapis "
                                "zastąpiłby jego nieodczytaną treść. Wczytaj go ponownie, zanim "
                                "zapiszesz zmiany")
                            .arg(ShownPath(StockFile))
                            .toStdString());
    // Another window of this program, a sync tool or a hand edit may have
    // written the file since it was read; their work is not replaced unasked.
    // The question guards data, so AskConfirm does not gate it.
    if (StockFileChanged(StockFile, StockStamp) &&
        CurrentPlatform().QuestionBox(this,
                                      "Plik magazynu został zmieniony przez inny program od czasu "
                                      "jego wczytania. Zastąpić go zmianami z tego okna?",
                                      "Zapisywanie") != Answer::Yes)
        return false;
    // The widget's own size is the client area: Qt draws no frame into it.
    // A save not known to be on the disk is not done, but the file is the
    // one this window wrote: its next save asks nothing.
    try {
        StockStamp = SaveStock(StockLines, *this, width(), height(), StockFile);
    } catch (const SaveUnconfirmed& error) {
        StockStamp = error.stamp;
        throw;
    }
    MarkSaved();
    return true;
}

void TMainF::PrzeladujListeSBClick() {
    if (!Confirm("Wczytanie na nowo listy elementów powoduje anulowanie wszystkich zmian "
                 "wykonanych od ostatniego zapisu oraz anulowanie ostatnio zmienionych ustawień "
                 "programu. Czy chcesz przeładowac listę magazynową i ustawienia programu?",
                 "Przywracanie"))
        return;
    // A file that exists but does not read leaves memory as it was, so the
    // list goes on showing exactly the kinds memory holds. The settings need
    // no copy: they are read only after the file. The lines are moved aside,
    // not copied: a million kinds would take a third of a second to copy.
    const bool stockWasSaved = !StockChanged();
    PackedLines previous = StockLines.release();
    try {
        LoadOrCreateStockFile();
    } catch (...) {
        StockLines.assign(std::move(previous));
        if (stockWasSaved) savedVersion_ = StockLines.version();
        throw;
    }
    ApplySettingsLine();
    MarkSaved();
    ApplyHints();
    ApplyStoredSize();
    RefreshKindList();
    ShowKindInfo();
    StockLines.prepareSearch();
}

} // namespace wm
