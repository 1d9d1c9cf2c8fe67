#pragma once
#include "widgets/Panel.h"

namespace wm {

// The main button bar (GlownyP); each button asks the window for its work.
class ButtonBar : public Panel {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent);

signals:
    void AboutRequested();
    void OptionsRequested();
    void ReloadRequested();
    void SingleChangeToggled();
    void EditListToggled();
    void KindEditorToggled();
    void SaveRequested();
    void CloseRequested();

private:
    QToolButton* OProgramieSB;
    QToolButton* OpcjeSB;
    QToolButton* PrzeladujListeSB;
    QToolButton* EdytujPojStanSB;
    QToolButton* EdytujStanySB;
    QToolButton* PokazRodzajeSB;
    QToolButton* ZapiszSB;
    QToolButton* ZamknijSB;
};

} // namespace wm
