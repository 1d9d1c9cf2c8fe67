#include "app/ui/MainForm.h"

namespace wm {

void TMainF::NowyRodzajSBClick() {}
void TMainF::EdytujRodzajSBClick() {}
void TMainF::UsunRodzajSBClick() {}
void TMainF::WyczyscPolaRadzajeSBClick() {}
void TMainF::CenaJEKeyPress(QChar&) {}

} // namespace wm
