#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"

namespace wm {

void TMainF::RefreshKindList() {}

} // namespace wm
