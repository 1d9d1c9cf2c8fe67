#include "settings/ui/OpcjeForm.h"

#include "app/ui/MainForm.h"

namespace wm {

TOpcjeF::TOpcjeF(TMainF& mainF, QWidget* parent) : QDialog(parent), MainF(mainF) {
    setObjectName("OpcjeF");
    setWindowTitle("Ustawienia");
}

void TMainF::OpcjeSBClick() {}

} // namespace wm
