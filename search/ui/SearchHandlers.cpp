/*
 * Refills the kind list with the kinds matching the search edit. The button and Enter in the edit
 * search at once, a text change only with DynamicSearch on; Enter in the list leads back to an
 * emptied edit.
 */
#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "search/filter.h"

#include <QFrame>
#include <QLineEdit>

namespace wm {

void TMainF::FilterKindList() {
    // No SearchMemory is passed, so every call searches anew.
    CzesciLB->SetSortedRows(StockLines, FilterKindRows(StockLines, SzukajE->text()));
    CzesciLB->SetItemIndex(0);
    ShowKindInfo();
}

void TMainF::SzukajEKeyPress(QChar& key) {
    if (key != QChar(13)) return;
    FilterKindList();
    CzesciLB->setFocus();
}

void TMainF::SzukajSBClick() {
    FilterKindList();
}

void TMainF::SzukajEChange() {
    if (DynamicSearch) FilterKindList();
}

void TMainF::CzesciLBKeyPress(QChar& key) {
    // The bar's own visibility, also while the window itself is not shown.
    if (key != QChar(13) || !SzukajP->isVisibleTo(this)) return;
    SzukajE->setFocus();
    SzukajE->setText(QString());
}

} // namespace wm
