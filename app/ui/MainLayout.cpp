// Column arithmetic, panel layout and the switching of the right column's views.
#include "app/layout.h"
#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"

#include <QFrame>

namespace wm {
namespace {

QRect ToRect(const Bounds& b) {
    return {b.left, b.top, b.width, b.height};
}

Bounds ToBounds(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Raises the panel to its minimums and places its children from its size.
void LayOutPanel(QWidget* panel, PanelId id) {
    const Extent size = PanelSizeAfterMinimum(id, {panel->width(), panel->height()});
    if (size != Extent{panel->width(), panel->height()}) panel->resize(size.width, size.height);
    for (const ChildRule& rule : PanelChildRules(id)) {
        auto* child =
            panel->findChild<QWidget*>(QLatin1StringView(rule.name), Qt::FindDirectChildrenOnly);
        if (child)
            child->setGeometry(ToRect(ApplyChildRule(rule, ToBounds(child->geometry()), size)));
    }
}

// Qt holds back the resize event of a widget that is not on screen until it
// is shown. Such a panel is laid out at once, so that its children are right
// whenever anyone looks, shown or not; the held-back event lays it out again
// when it is shown, to the same result.
template <class F> void PlacePanel(QWidget* panel, const Bounds& bounds, F&& layOut) {
    panel->setGeometry(ToRect(bounds));
    if (panel->testAttribute(Qt::WA_PendingResizeEvent)) layOut();
}

// The five switchable panels in the order the switches set them.
struct View {
    bool kindEditor, singleStock, editList, details, searchBar;
};
constexpr View DetailsView{false, false, false, true, true};

// Sets the panels of a view and fits the details panel to it. Visibility is
// the panels' own flag: the window itself may not be on screen yet.
void ShowView(TMainF& f, const View& v) {
    f.RodzajP->setVisible(v.kindEditor);
    f.EdytujPojStanP->setVisible(v.singleStock);
    f.EdytujStanyP->setVisible(v.editList);
    f.OpisP->setVisible(v.details);
    f.SzukajP->setVisible(v.searchBar);
    f.PlaceDetailsPanel();
}

} // namespace

void TMainF::ApplyLayout() {
    const MainBounds b =
        ComputeMainBounds({width(), height()}, Proportion, !EdytujPojStanP->isHidden());
    CzesciLB->setGeometry(ToRect(b.list));
    PlacePanel(OpisP, b.details, [this] { OpisPResize(); });
    PlacePanel(EdytujStanyP, b.editList, [this] { EdytujStanyPResize(); });
    PlacePanel(RodzajP, b.kindEditor, [this] { RodzajPResize(); });
    PlacePanel(GlownyP, b.buttonBar, [this] { GlownyPResize(); });
    PlacePanel(SzukajP, b.searchBar, [this] { SzukajPResize(); });
    PlacePanel(EdytujPojStanP, b.singleStock, [this] { EdytujPojStanPResize(); });
}

void TMainF::PlaceDetailsPanel() {
    Bounds details =
        ComputeMainBounds({width(), height()}, Proportion, !EdytujPojStanP->isHidden()).details;
    details.top = OpisP->y();
    PlacePanel(OpisP, details, [this] { OpisPResize(); });
}

void TMainF::FormResize() {
    const Extent client = ClampClientSize({width(), height()});
    if (client.width != width()) resize(client.width, height());
    if (client.height != height()) resize(width(), client.height);
    ApplyLayout();
}

void TMainF::OpisPResize() {
    LayOutPanel(OpisP, PanelId::Details);
}

void TMainF::SzukajPResize() {
    LayOutPanel(SzukajP, PanelId::Search);
}

void TMainF::GlownyPResize() {
    LayOutPanel(GlownyP, PanelId::ButtonBar);
}

void TMainF::EdytujStanyPResize() {
    LayOutPanel(EdytujStanyP, PanelId::EditList);
}

void TMainF::RodzajPResize() {
    LayOutPanel(RodzajP, PanelId::KindEditor);
}

void TMainF::EdytujPojStanPResize() {
    LayOutPanel(EdytujPojStanP, PanelId::SingleStock);
}

void TMainF::EdytujStanySBClick() {
    ShowView(*this,
             EdytujStanyP->isHidden() ? View{false, false, true, false, false} : DetailsView);
}

void TMainF::EdytujPojStanSBClick() {
    ShowView(*this,
             EdytujPojStanP->isHidden() ? View{false, true, false, true, false} : DetailsView);
}

void TMainF::PokazRodzajeSBClick() {
    ShowView(*this, RodzajP->isHidden() ? View{true, false, false, false, false} : DetailsView);
}

void TMainF::StanyOKClick() {
    ShowView(*this, DetailsView);
}

} // namespace wm
