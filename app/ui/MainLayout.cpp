// Column arithmetic, panel layout and the switching of the right column's views.
#include "app/ui/MainForm.h"

namespace wm {

void TMainF::ApplyLayout() {}
void TMainF::PlaceDetailsPanel() {}
void TMainF::FormResize() {}
void TMainF::OpisPResize() {}
void TMainF::SzukajPResize() {}
void TMainF::GlownyPResize() {}
void TMainF::EdytujStanyPResize() {}
void TMainF::RodzajPResize() {}
void TMainF::EdytujPojStanPResize() {}
void TMainF::EdytujStanySBClick() {}
void TMainF::EdytujPojStanSBClick() {}
void TMainF::PokazRodzajeSBClick() {}
void TMainF::StanyOKClick() {}

} // namespace wm
