// Where the list and the panels go, and the switching of the right column's views.
#include "app/ui/ButtonBar.h"
#include "app/ui/MainForm.h"
#include "kinds/ui/DetailsPanel.h"
#include "kinds/ui/KindEditorPanel.h"
#include "layout/layout.h"
#include "search/ui/SearchBar.h"
#include "stock/ui/EditListPanel.h"
#include "stock/ui/SingleChangePanel.h"
#include "widgets/KindListBox.h"

namespace wm {
namespace {

QRect ToRect(const Bounds& b) {
    return {b.left, b.top, b.width, b.height};
}

// Qt holds back the resize event of a widget that is not on screen until it
// is shown. Such a panel is laid out at once, so that its children are right
// whenever anyone looks, shown or not; the held-back event lays it out again
// when it is shown, to the same result.
void PlacePanel(Panel* panel, const Bounds& bounds) {
    panel->setGeometry(ToRect(bounds));
    if (panel->testAttribute(Qt::WA_PendingResizeEvent)) panel->LayOut();
}

} // namespace

// The five switchable panels in the order the switches set them.
struct TMainF::View {
    bool kindEditor, singleStock, editList, details, searchBar;
};

void TMainF::ApplyLayout() {
    const MainBounds b =
        ComputeMainBounds({width(), height()}, ShownProportion(document_.Options().Proportion),
                          !EdytujPojStanP->isHidden());
    CzesciLB->setGeometry(ToRect(b.list));
    PlacePanel(OpisP, b.details);
    PlacePanel(EdytujStanyP, b.editList);
    PlacePanel(RodzajP, b.kindEditor);
    PlacePanel(GlownyP, b.buttonBar);
    PlacePanel(SzukajP, b.searchBar);
    PlacePanel(EdytujPojStanP, b.singleStock);
    PlaceStepButtons(b.editList);
}

void TMainF::PlaceDetailsPanel() {
    Bounds details =
        ComputeMainBounds({width(), height()}, ShownProportion(document_.Options().Proportion),
                          !EdytujPojStanP->isHidden())
            .details;
    details.top = OpisP->y();
    PlacePanel(OpisP, details);
}

void TMainF::FormResize() {
    const Extent client = ClampClientSize({width(), height()});
    if (client.width != width()) resize(client.width, height());
    if (client.height != height()) resize(width(), client.height);
    ApplyLayout();
}

TMainF::View TMainF::DetailsView() {
    return {false, false, false, true, true};
}

// Sets the panels of a view and fits the details panel to it. Visibility is
// the panels' own flag: the window itself may not be on screen yet.
void TMainF::ShowView(const View& v) {
    RodzajP->setVisible(v.kindEditor);
    EdytujPojStanP->setVisible(v.singleStock);
    EdytujStanyP->setVisible(v.editList);
    OpisP->setVisible(v.details);
    SzukajP->setVisible(v.searchBar);
    PlaceDetailsPanel();
}

void TMainF::EdytujStanySBClick() {
    ShowView(EdytujStanyP->isHidden() ? View{false, false, true, false, false} : DetailsView());
}

void TMainF::EdytujPojStanSBClick() {
    ShowView(EdytujPojStanP->isHidden() ? View{false, true, false, true, false} : DetailsView());
}

void TMainF::PokazRodzajeSBClick() {
    ShowView(RodzajP->isHidden() ? View{true, false, false, false, false} : DetailsView());
}

void TMainF::StanyOKClick() {
    ShowView(DetailsView());
}

// The search field lies in the details view: from an editing view the window
// goes back to it, as the panel's close button does, keeping what was typed.
void TMainF::GoToSearchField() {
    if (SzukajP->isHidden()) StanyOKClick();
    SzukajP->FocusSearchField();
}

} // namespace wm
