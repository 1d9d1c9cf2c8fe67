/*
 * Gives tests typed pointers to the controls of the main window and its dialogs, looked up by
 * object name. The first call for a window finds the whole set and stores it in a child object of
 * that window; later calls return the stored set. A missing control throws at that first call,
 * whichever control the test wanted. The click helpers emit the list's signals through these
 * pointers, and the picture helpers save a widget as PNG when an environment variable names a
 * folder.
 */
#include "support/WindowControls.h"

#include <QPixmap>
#include <stdexcept>
#include <string>

namespace wm::test {
namespace {

// W is deduced from the field that receives the pointer, so findChild has to match both the object
// name and the class. It searches all levels below the window, hidden widgets included, and gives
// null when either differs.
template <class W> void Find(QWidget& window, const char* name, W*& found) {
    found = window.findChild<W*>(QString::fromLatin1(name));
    if (!found) throw std::logic_error(std::string("the window has no control ") + name);
}

// Kept as a child of the window, so it goes with it.
template <class Controls> class Holder : public QObject {
public:
    // Qt deletes the holder with its parent window, and the references Kept hands out end then
    // too.
    Holder(QWidget& window, const Controls& controls) : QObject(&window), controls(controls) {
        setObjectName(Name);
    }
    static constexpr const char* Name = "test-window-controls";
    const Controls controls;
};

// The search is made once per window, so the controls must exist by the first call and live as
// long as the window.
template <class Controls> const Controls& Kept(QWidget& window, Controls (*findAll)(QWidget&)) {
    using Kind = Holder<Controls>;
    // Holders of different control sets share one object name, and the dynamic_cast tells them
    // apart; qobject_cast would need Q_OBJECT, which a class template cannot have.
    Kind* holder = nullptr;
    // A dialog parented to the window may carry a holder of its own, which a deeper search would
    // also return.
    for (QObject* child : window.findChildren<QObject*>(Kind::Name, Qt::FindDirectChildrenOnly))
        if (!holder) holder = dynamic_cast<Kind*>(child);
    // When findAll throws, no holder is attached, and the next call searches again.
    if (!holder) holder = new Kind(window, findAll(window));
    return holder->controls;
}

WindowControls FindAll(QWidget& window) {
    WindowControls c;
    // Each string must equal the widget's object name letter for letter; the compiler checks only
    // the field. A new control needs a field in the struct and a line here.
    Find(window, "CzesciLB", c.CzesciLB);
    Find(window, "OpisP", c.OpisP);
    Find(window, "Bevel1", c.Bevel1);
    Find(window, "Label6", c.Label6);
    Find(window, "InfoM", c.InfoM);
    Find(window, "SzukajP", c.SzukajP);
    Find(window, "SzukajE", c.SzukajE);
    Find(window, "SzukajSB", c.SzukajSB);
    Find(window, "GlownyP", c.GlownyP);
    Find(window, "OProgramieSB", c.OProgramieSB);
    Find(window, "OpcjeSB", c.OpcjeSB);
    Find(window, "PrzeladujListeSB", c.PrzeladujListeSB);
    Find(window, "EdytujPojStanSB", c.EdytujPojStanSB);
    Find(window, "EdytujStanySB", c.EdytujStanySB);
    Find(window, "PokazRodzajeSB", c.PokazRodzajeSB);
    Find(window, "ZapiszSB", c.ZapiszSB);
    Find(window, "ZamknijSB", c.ZamknijSB);
    Find(window, "RodzajP", c.RodzajP);
    Find(window, "Bevel2", c.Bevel2);
    Find(window, "Label3", c.Label3);
    Find(window, "Label1", c.Label1);
    Find(window, "NazwaRodzajE", c.NazwaRodzajE);
    Find(window, "Label2", c.Label2);
    Find(window, "SynonimyRodzajE", c.SynonimyRodzajE);
    Find(window, "Label9", c.Label9);
    Find(window, "CenaJE", c.CenaJE);
    Find(window, "Label10", c.Label10);
    Find(window, "LokalizacjaRodzajE", c.LokalizacjaRodzajE);
    Find(window, "Label11", c.Label11);
    Find(window, "MinimumRodzajE", c.MinimumRodzajE);
    Find(window, "Label12", c.Label12);
    Find(window, "KartaRodzajE", c.KartaRodzajE);
    Find(window, "OtworzKarteSB", c.OtworzKarteSB);
    Find(window, "Label7", c.Label7);
    Find(window, "OpisRodzajM", c.OpisRodzajM);
    Find(window, "NowyRodzajSB", c.NowyRodzajSB);
    Find(window, "UsunRodzajSB", c.UsunRodzajSB);
    Find(window, "EdytujRodzajSB", c.EdytujRodzajSB);
    Find(window, "WyczyscPolaRadzajeSB", c.WyczyscPolaRadzajeSB);
    Find(window, "RodzajOK", c.RodzajOK);
    Find(window, "EdytujPojStanP", c.EdytujPojStanP);
    Find(window, "Bevel4", c.Bevel4);
    Find(window, "Label8", c.Label8);
    Find(window, "Label5", c.Label5);
    Find(window, "PojStanIloscE", c.PojStanIloscE);
    Find(window, "PojStanDodajSB", c.PojStanDodajSB);
    Find(window, "PojStanZabierzSB", c.PojStanZabierzSB);
    Find(window, "PojStanOK", c.PojStanOK);
    Find(window, "EdytujStanyP", c.EdytujStanyP);
    Find(window, "Bevel3", c.Bevel3);
    Find(window, "Label4", c.Label4);
    Find(window, "StanIloscM", c.StanIloscM);
    Find(window, "DoCzegoE", c.DoCzegoE);
    Find(window, "StanDopasujSB", c.StanDopasujSB);
    Find(window, "StanUtworzSB", c.StanUtworzSB);
    Find(window, "StanKodyL", c.StanKodyL);
    Find(window, "CofnijSB", c.CofnijSB);
    Find(window, "PonowSB", c.PonowSB);
    Find(window, "HistoriaSB", c.HistoriaSB);
    Find(window, "DoKupieniaSB", c.DoKupieniaSB);
    Find(window, "EksportCsvSB", c.EksportCsvSB);
    Find(window, "ImportCsvSB", c.ImportCsvSB);
    Find(window, "LiczbaPlytekE", c.LiczbaPlytekE);
    Find(window, "LiczbaPlytekL", c.LiczbaPlytekL);
    Find(window, "StanDodajListaSB", c.StanDodajListaSB);
    Find(window, "StanZabierzListaSB", c.StanZabierzListaSB);
    Find(window, "StanAnalizujListeSB", c.StanAnalizujListeSB);
    Find(window, "StanZPlikuSB", c.StanZPlikuSB);
    Find(window, "StanuElementWstawSB", c.StanuElementWstawSB);
    Find(window, "StanyOknoWyczyscSB", c.StanyOknoWyczyscSB);
    Find(window, "StanyOK", c.StanyOK);
    return c;
}

AboutControls FindAbout(QWidget& dialog) {
    AboutControls c;
    Find(dialog, "NazwaProgL", c.NazwaProgL);
    Find(dialog, "Logo", c.Logo);
    Find(dialog, "StronaSB", c.StronaSB);
    Find(dialog, "KontaktSB", c.KontaktSB);
    Find(dialog, "WersjaNowaSB", c.WersjaNowaSB);
    Find(dialog, "OpisM", c.OpisM);
    return c;
}

OptionsControls FindOptions(QWidget& dialog) {
    OptionsControls c;
    Find(dialog, "GroupBox1", c.GroupBox1);
    Find(dialog, "OPodpowiedziB", c.OPodpowiedziB);
    Find(dialog, "OKomIB", c.OKomIB);
    Find(dialog, "OKomBB", c.OKomBB);
    Find(dialog, "OKomPB", c.OKomPB);
    Find(dialog, "GroupBox2", c.GroupBox2);
    Find(dialog, "OProporcjeB", c.OProporcjeB);
    Find(dialog, "GroupBox3", c.GroupBox3);
    Find(dialog, "OSzukajDynB", c.OSzukajDynB);
    Find(dialog, "OPokazStatB", c.OPokazStatB);
    Find(dialog, "GroupBox4", c.GroupBox4);
    Find(dialog, "OBezPolskichB", c.OBezPolskichB);
    Find(dialog, "OWartosciB", c.OWartosciB);
    Find(dialog, "GroupBox5", c.GroupBox5);
    Find(dialog, "OCenyZamowienCB", c.OCenyZamowienCB);
    Find(dialog, "OpcjeOK", c.OpcjeOK);
    return c;
}

} // namespace

const WindowControls& Ui(QWidget& window) {
    return Kept(window, FindAll);
}

// The set belongs to this dialog object; a dialog opened anew is searched again.
const AboutControls& AboutUi(QWidget& dialog) {
    return Kept(dialog, FindAbout);
}

const OptionsControls& OptionsUi(QWidget& dialog) {
    return Kept(dialog, FindOptions);
}

// With WARMELIO_SHOTS set to /tmp/shots and the name "main", the picture goes to
// /tmp/shots/main.png, replacing an earlier one. When it is unset or empty, nothing is drawn. The
// folder must exist, since save does not create it.
void Shot(QWidget* view, const char* name) {
    const QString folder = qEnvironmentVariable("WARMELIO_SHOTS");
    if (!folder.isEmpty()) view->grab().save(folder + "/" + name + ".png");
}

// Emits the signal itself without a mouse event, so the selection stays as it was: set the item
// index first.
void ClickSelected(QWidget& window) {
    emit Ui(window).CzesciLB->Clicked();
}

void DoubleClickSelected(QWidget& window) {
    emit Ui(window).CzesciLB->DoubleClicked();
}

// Builds its path just as Shot does, so equal names share one file.
void KeepPicture(QWidget* view, const char* name) {
    const QString folder = qEnvironmentVariable("WARMELIO_SHOTS");
    if (!folder.isEmpty()) view->grab().save(folder + "/" + name + ".png");
}

} // namespace wm::test
