#include "app/ui/MainForm.h"

namespace wm {

void TMainF::ShowKindInfo() {}
void TMainF::CzesciLBClick() {}
void TMainF::InfoMClick() {}

} // namespace wm
