#include "app/ui/MainForm.h"

namespace wm {

void TMainF::PojStanDodajSBClick() {}
void TMainF::PojStanZabierzSBClick() {}
void TMainF::PojStanIloscEKeyPress(QChar&) {}

} // namespace wm
