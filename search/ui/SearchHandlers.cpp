#include "app/ui/MainForm.h"

namespace wm {

void TMainF::FilterKindList() {}
void TMainF::SzukajEKeyPress(QChar&) {}
void TMainF::SzukajSBClick() {}
void TMainF::SzukajEChange() {}
void TMainF::CzesciLBKeyPress(QChar&) {}

} // namespace wm
