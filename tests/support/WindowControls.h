#pragma once
// The main window's and the dialogs' controls for tests and benchmarks, found
// by the object names that accessibility sees, so that they drive the windows
// as a user does, through their controls, whichever panel holds them.
#include "widgets/KindListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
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
    QLabel* Label10 = nullptr;
    QLineEdit* LokalizacjaRodzajE = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* MinimumRodzajE = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* KartaRodzajE = nullptr;
    QToolButton* OtworzKarteSB = nullptr;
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
    QLineEdit* DoCzegoE = nullptr;
    QToolButton* StanDopasujSB = nullptr;
    QToolButton* StanUtworzSB = nullptr;
    QLabel* StanKodyL = nullptr;
    QToolButton* CofnijSB = nullptr;
    QToolButton* PonowSB = nullptr;
    QToolButton* HistoriaSB = nullptr;
    QToolButton* DoKupieniaSB = nullptr;
    QToolButton* EksportCsvSB = nullptr;
    QToolButton* ImportCsvSB = nullptr;
    QLineEdit* LiczbaPlytekE = nullptr;
    QLabel* LiczbaPlytekL = nullptr;
};

// The About dialog's controls.
struct AboutControls {
    QLabel* NazwaProgL = nullptr;
    QLabel* Logo = nullptr;
    QToolButton* StronaSB = nullptr;
    QToolButton* KontaktSB = nullptr;
    QToolButton* WersjaNowaSB = nullptr;
    QPlainTextEdit* OpisM = nullptr;
};

// The settings dialog's controls.
struct OptionsControls {
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* OPodpowiedziB = nullptr;
    QCheckBox* OKomIB = nullptr;
    QCheckBox* OKomBB = nullptr;
    QCheckBox* OKomPB = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QSlider* OProporcjeB = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* OSzukajDynB = nullptr;
    QCheckBox* OPokazStatB = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* OBezPolskichB = nullptr;
    QCheckBox* OWartosciB = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QComboBox* OCenyZamowienCB = nullptr;
    QToolButton* OpcjeOK = nullptr;
};

// The window's or the dialog's controls; fails the calling test (an
// exception) when one is missing or of another type. Found once per window
// and kept with it.
const WindowControls& Ui(QWidget& window);
const AboutControls& AboutUi(QWidget& dialog);
const OptionsControls& OptionsUi(QWidget& dialog);

// Where WARMELIO_SHOTS names a folder, the view is kept there as name.png,
// for the project's notes; otherwise nothing happens.
void KeepPicture(QWidget* view, const char* name);

// What a user's click and double click on the selected entry of the kind list
// raise.
void ClickSelected(QWidget& window);

// Where WARMELIO_SHOTS names a folder, the view is kept there as a picture
// named name.png, for the project's notes; otherwise nothing.
void Shot(QWidget* view, const char* name);
void DoubleClickSelected(QWidget& window);

} // namespace wm::test
