#pragma once
#include "widgets/Panel.h"

class QLabel;
class QLineEdit;

namespace wm {

// The single-kind stock change (EdytujPojStanP): adds or takes pieces of the
// selected kind.
class SingleChangePanel : public Panel {
    Q_OBJECT
public:
    SingleChangePanel(QWidget* parent, const PanelContext& context);

signals:
    void CloseRequested();

private:
    void ChangeSelectedKind(bool add);
    void PojStanIloscEKeyPress(QChar& key);

    PanelContext context_;
    QFrame* Bevel4;
    QLabel* Label8;
    QLabel* Label5;
    QLineEdit* PojStanIloscE;
    QToolButton* PojStanDodajSB;
    QToolButton* PojStanZabierzSB;
    QToolButton* PojStanOK;
};

} // namespace wm
