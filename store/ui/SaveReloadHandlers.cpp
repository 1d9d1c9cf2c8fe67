/*
 * Gives two click handlers of TMainF empty bodies, so neither does anything.
 */
#include "app/ui/MainForm.h"

namespace wm {

void TMainF::ZapiszSBClick() {}
void TMainF::PrzeladujListeSBClick() {}

} // namespace wm
