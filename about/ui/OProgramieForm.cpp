#include "about/ui/OProgramieForm.h"

#include "app/ui/MainForm.h"

namespace wm {

TOProgramieF::TOProgramieF(TMainF& mainF, QWidget* parent) : QDialog(parent), MainF(mainF) {
    setObjectName("OProgramieF");
    setWindowTitle("O Programie....");
}

void TMainF::OProgramieSBClick() {}

} // namespace wm
