/*
 * Builds the settings dialog at fixed pixel positions and carries values between its controls and
 * the Settings it refers to. Each showing by the program copies the settings into the controls,
 * and done copies them back before the dialog closes. Between the two, a change in a control does
 * not touch the settings, and no way of closing discards it.
 */
#include "settings/ui/OpcjeForm.h"

#include "settings/options.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"
#include "widgets/Platform.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace wm {
namespace {

// FormClose shows these as tooltips only while hints are switched on. OpcjeOKHint and
// OCenyZamowienHint also serve as accessible texts, which stay whatever that switch says.
const QString OpcjeOKHint = "Zamyka opcje";
const QString OBezPolskichHint = "Tekst bez polskich liter znajduje też nazwy z nimi";
const QString OWartosciHint = "Wartość elementu (4k7, 100nF) znajduje ją w każdym zapisie";
const QString OCenyZamowienHint =
    "Co dodanie listy wczytanej z zamówienia sklepu robi z cenami rodzajów: zostawia je, "
    "bierze cenę z zamówienia albo średnią ważoną sztukami w magazynie i dodanymi";

// Places the group in the left column, 8 pixels in and 217 wide; a group of the right column gets
// its geometry set again by the caller. The parent owns and deletes it.
QGroupBox* Group(QWidget* parent, const char* name, const QString& caption, int top, int height) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setGeometry(8, top, 217, height);
    return group;
}

// The top counts from the group's own edge, not the dialog's. The width leaves 8 pixels on either
// side: 217 - 2 * 8 = 201.
QCheckBox* Box(QGroupBox* group, const char* name, const QString& caption, int top) {
    auto* box = new QCheckBox(caption, group);
    box->setObjectName(name);
    box->setGeometry(8, top, 201, 17);
    return box;
}

} // namespace

// Only a reference is kept, so the settings must outlive the dialog. The controls hold no settings
// until FormShow fills them.
TOpcjeF::TOpcjeF(Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName("OpcjeF");
    setWindowTitle("Ustawienia");
    BuildControls();
}

void TOpcjeF::BuildControls() {
    // CustomizeWindowHint drops the default title bar set, so just the buttons listed here are
    // asked for. Maximizing is left out, in keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Wider than the first seven controls need: the search's later ways
    // stand in a column of their own, so those keep their places.
    setFixedSize(482, 358);
    setFont(MainFont(false));
    setWindowIcon(ButtonPicture("OpcjeIcon"));

    GroupBox1 = Group(this, "GroupBox1", "  Podpowiedzi i Komunikaty  ", 8, 121);
    OPodpowiedziB = Box(GroupBox1, "OPodpowiedziB", "Pokazuj Podpowiedzi", 24);
    OKomIB = Box(GroupBox1, "OKomIB", "Wyświetlaj Informacje", 48);
    OKomBB = Box(GroupBox1, "OKomBB", "Wyświetlaj Błędy", 72);
    OKomPB = Box(GroupBox1, "OKomPB", "Pytaj o Potwierdzenie", 96);

    GroupBox2 = Group(this, "GroupBox2", "  Wygląd i Proporcje  ", 136, 65);
    OProporcjeB = new QSlider(Qt::Horizontal, GroupBox2);
    OProporcjeB->setObjectName("OProporcjeB");
    OProporcjeB->setGeometry(8, 24, 201, 33);
    // Set before any value, because a slider holds its value to the range it has at that moment.
    OProporcjeB->setRange(0, ProportionSliderMax);
    OProporcjeB->setTickPosition(QSlider::TicksBelow);
    OProporcjeB->setTickInterval(1);
    OProporcjeB->setValue(7); // replaced at every showing
    // The slider's only label is its group's title.
    OProporcjeB->setAccessibleName(AccessibleCaption(GroupBox2->title()));

    GroupBox3 = Group(this, "GroupBox3", "  Wyszukiwanie i Statystyka  ", 216, 81);
    OSzukajDynB = Box(GroupBox3, "OSzukajDynB", "Szukaj Dynamicznie", 24);
    OPokazStatB = Box(GroupBox3, "OPokazStatB", "Pokazuj Statystyki w Opisie", 48);

    // The right column starts at 8 + 217 + 8 = 233, and its width of 241 leaves 8 pixels before
    // the dialog's edge at 482. The boxes inside are widened to 241 - 2 * 8 = 225 to match.
    GroupBox4 = Group(this, "GroupBox4", "  Wyszukiwanie rozszerzone  ", 216, 81);
    // Wide enough for the longer captions.
    GroupBox4->setGeometry(233, 216, 241, 81);
    OBezPolskichB = Box(GroupBox4, "OBezPolskichB", "Szukaj bez polskich znaków", 24);
    OWartosciB = Box(GroupBox4, "OWartosciB", "Rozpoznawaj wartości elementów", 48);
    for (QCheckBox* box : {OBezPolskichB, OWartosciB}) {
        box->resize(225, box->height());
        box->setAccessibleName(box->text());
    }

    // In the room right of the first two groups, which the others leave.
    GroupBox5 = Group(this, "GroupBox5", "  Ceny z zamówień  ", 8, 57);
    GroupBox5->setGeometry(233, 8, 241, 57);
    OCenyZamowienCB = new QComboBox(GroupBox5);
    OCenyZamowienCB->setObjectName("OCenyZamowienCB");
    OCenyZamowienCB->setGeometry(8, 24, 225, 22);
    // In the order of PriceUpdate's values.
    OCenyZamowienCB->addItems({"nie zmieniaj", "ostatnia cena", "średnia ważona"});
    OCenyZamowienCB->setAccessibleName(AccessibleCaption(GroupBox5->title()));
    OCenyZamowienCB->setAccessibleDescription(OCenyZamowienHint);
    // Its list of choices is read as a list of its own.
    OCenyZamowienCB->view()->setAccessibleName(OCenyZamowienCB->accessibleName());

    OpcjeOK = new QToolButton(this);
    OpcjeOK->setObjectName("OpcjeOK");
    OpcjeOK->setGeometry(187, 315, 36, 36);
    OpcjeOK->setAutoRaise(true);
    OpcjeOK->setFocusPolicy(Qt::NoFocus);
    OpcjeOK->setIcon(ButtonPicture("OpcjeOK"));
    OpcjeOK->setIconSize(QSize(24, 24));
    OpcjeOK->setAccessibleName(OpcjeOKHint);
    // The hint is not kept in the "hint" property: the main window's tooltip
    // switch would reach this button too, and it follows only this dialog.
    connect(OpcjeOK, &QToolButton::clicked, this,
            [this] { Guarded(this, [&] { OpcjeOKClick(); }); });

    QWidget* const order[] = {OPodpowiedziB, OKomIB,         OKomBB,      OKomPB,
                              OProporcjeB,   OSzukajDynB,    OPokazStatB, OBezPolskichB,
                              OWartosciB,    OCenyZamowienCB};
    // Each call moves the second control to just after the first, so the pairs have to be linked
    // from front to back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// A spontaneous event comes from the window system, as when a minimized dialog is restored.
// Filling the controls again then would lose the choices made since the dialog was opened.
void TOpcjeF::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) Guarded(this, [&] { FormShow(); });
    QDialog::showEvent(event);
}

// The settings are written before the base class hides the dialog and reports the result, so
// whoever waits for it to finish finds the new values.
void TOpcjeF::done(int result) {
    Guarded(this, [&] { FormClose(); });
    QDialog::done(result);
}

void TOpcjeF::FormShow() {
    OPodpowiedziB->setChecked(settings_.ShowHints);
    OKomIB->setChecked(settings_.ShowInfo);
    OKomBB->setChecked(settings_.ShowErrors);
    OKomPB->setChecked(settings_.AskConfirm);
    // The slider runs backwards: a Proportion of 7 stands at 30 - 7 = 23. One of 40 is shown at 0
    // and comes back from FormClose as 30, so merely opening and closing the dialog brings a
    // stored value into range.
    OProporcjeB->setValue(ProportionSliderPosition(settings_.Proportion));
    OSzukajDynB->setChecked(settings_.DynamicSearch);
    OPokazStatB->setChecked(settings_.ShowStats);
    OBezPolskichB->setChecked(settings_.searchWithoutPolish);
    OWartosciB->setChecked(settings_.recognizeValues);
    // The enum's value is used as the list index, so the choices and PriceUpdate must keep the
    // same order.
    OCenyZamowienCB->setCurrentIndex(static_cast<int>(settings_.priceUpdate));
}

void TOpcjeF::FormClose() {
    settings_.ShowHints = OPodpowiedziB->isChecked();
    settings_.ShowInfo = OKomIB->isChecked();
    settings_.ShowErrors = OKomBB->isChecked();
    settings_.AskConfirm = OKomPB->isChecked();
    settings_.Proportion = ProportionAtSlider(OProporcjeB->value());
    settings_.DynamicSearch = OSzukajDynB->isChecked();
    settings_.ShowStats = OPokazStatB->isChecked();
    settings_.searchWithoutPolish = OBezPolskichB->isChecked();
    settings_.recognizeValues = OWartosciB->isChecked();
    // A combo box with nothing selected gives -1, which the clamp turns into 0, the first choice.
    // The upper limit of 2 has to grow with the list of choices.
    settings_.priceUpdate =
        static_cast<PriceUpdate>(std::clamp(OCenyZamowienCB->currentIndex(), 0, 2));
    // The tooltips follow the switch only here, so ticking it does not change them while the
    // dialog stays open. An empty string takes a tooltip away.
    const bool hints = OPodpowiedziB->isChecked();
    OpcjeOK->setToolTip(hints ? OpcjeOKHint : QString());
    OBezPolskichB->setToolTip(hints ? OBezPolskichHint : QString());
    OWartosciB->setToolTip(hints ? OWartosciHint : QString());
    OCenyZamowienCB->setToolTip(hints ? OCenyZamowienHint : QString());
}

// Closing a visible dialog goes through reject to done, which saves the controls. The result is
// therefore Rejected even for this button, and cannot tell a caller whether the settings were
// kept.
void TOpcjeF::OpcjeOKClick() {
    close();
}

} // namespace wm
