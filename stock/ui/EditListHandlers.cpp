#include "app/ui/MainForm.h"

namespace wm {

void TMainF::StanAnalizujListeSBClick() {}
void TMainF::StanDodajListaSBClick() {}
void TMainF::StanZabierzListaSBClick() {}
void TMainF::StanZPlikuSBClick() {}
void TMainF::CzesciLBDblClick() {}
void TMainF::StanyOknoWyczyscSBClick() {}

} // namespace wm
