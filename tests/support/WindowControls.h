#pragma once
// The main window's controls for tests and benchmarks, found by the object
// names that accessibility sees, so that they drive the window as a user
// does, through its controls, whichever panel holds them.
#include "widgets/KindListBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace wm::test {

struct WindowControls {
    KindListBox* CzesciLB = nullptr;
    QFrame* OpisP = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* InfoM = nullptr;
    QFrame* SzukajP = nullptr;
    QLineEdit* SzukajE = nullptr;
    QToolButton* SzukajSB = nullptr;
    QFrame* GlownyP = nullptr;
    QToolButton* OProgramieSB = nullptr;
    QToolButton* OpcjeSB = nullptr;
    QToolButton* PrzeladujListeSB = nullptr;
    QToolButton* EdytujPojStanSB = nullptr;
    QToolButton* EdytujStanySB = nullptr;
    QToolButton* PokazRodzajeSB = nullptr;
    QToolButton* ZapiszSB = nullptr;
    QToolButton* ZamknijSB = nullptr;
    QFrame* RodzajP = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* NazwaRodzajE = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* SynonimyRodzajE = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* CenaJE = nullptr;
    QLabel* Label7 = nullptr;
    QPlainTextEdit* OpisRodzajM = nullptr;
    QToolButton* NowyRodzajSB = nullptr;
    QToolButton* UsunRodzajSB = nullptr;
    QToolButton* EdytujRodzajSB = nullptr;
    QToolButton* WyczyscPolaRadzajeSB = nullptr;
    QToolButton* RodzajOK = nullptr;
    QFrame* EdytujPojStanP = nullptr;
    QFrame* Bevel4 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* PojStanIloscE = nullptr;
    QToolButton* PojStanDodajSB = nullptr;
    QToolButton* PojStanZabierzSB = nullptr;
    QToolButton* PojStanOK = nullptr;
    QFrame* EdytujStanyP = nullptr;
    QFrame* Bevel3 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* StanIloscM = nullptr;
    QToolButton* StanDodajListaSB = nullptr;
    QToolButton* StanZabierzListaSB = nullptr;
    QToolButton* StanAnalizujListeSB = nullptr;
    QToolButton* StanZPlikuSB = nullptr;
    QToolButton* StanuElementWstawSB = nullptr;
    QToolButton* StanyOknoWyczyscSB = nullptr;
    QToolButton* StanyOK = nullptr;
};

// The window's controls; fails the calling test (an exception) when one is
// missing or of another type. Found once per window and kept with it.
const WindowControls& Ui(QWidget& window);

// What a user's click and double click on the selected entry of the kind list
// raise.
void ClickSelected(QWidget& window);
void DoubleClickSelected(QWidget& window);

} // namespace wm::test
