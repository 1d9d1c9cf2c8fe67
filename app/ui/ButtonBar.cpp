/*
 * Builds the main window's row of buttons and passes each click on to a member of the bar. It
 * carries out no command itself, so what a button does is decided by whoever answers those
 * members.
 */
#include "app/ui/ButtonBar.h"

#include "widgets/Controls.h"

#include <QToolButton>

namespace wm {

// The Panel base is complete before the buttons are made, so they can take the bar as their
// parent. Each button's object name repeats its member's name.
ButtonBar::ButtonBar(QWidget* parent)
    : Panel(parent, "GlownyP", 50, false, PanelId::ButtonBar),
      OProgramieSB(Button(this, "OProgramieSB", "Wyświetla okno informacji o programie", 5, 7)),
      OpcjeSB(Button(this, "OpcjeSB", "Wyświetla opcje programu", 45, 6)),
      PrzeladujListeSB(
          Button(this, "PrzeladujListeSB", "Wczytuje ponownie bazę elementów z pliku.", 69, 7)),
      EdytujPojStanSB(Button(this, "EdytujPojStanSB",
                             "Edytuje ilość w magazynie pojedyńczego zaznaczonego elementu.", 109,
                             7)),
      EdytujStanySB(Button(this, "EdytujStanySB",
                           "Edytuje ilość w magazynie całej sekwencji elementów.", 149, 7)),
      PokazRodzajeSB(Button(this, "PokazRodzajeSB",
                            "Edytuje rodzaje elementów będących w magazynie.", 189, 7)),
      ZapiszSB(Button(this, "ZapiszSB", "Zapisuje zmiany do pliku", 229, 7)),
      ZamknijSB(Button(this, "ZamknijSB", "Zamyka program", 269, 7)) {
    connect(OProgramieSB, &QToolButton::clicked, this, &ButtonBar::AboutRequested);
    connect(OpcjeSB, &QToolButton::clicked, this, &ButtonBar::OptionsRequested);
    connect(PrzeladujListeSB, &QToolButton::clicked, this, &ButtonBar::ReloadRequested);
    // The three Toggled members hang on clicked, not on Qt's toggled: a click reaches them, but
    // setting a button's checked state from code does not.
    connect(EdytujPojStanSB, &QToolButton::clicked, this, &ButtonBar::SingleChangeToggled);
    connect(EdytujStanySB, &QToolButton::clicked, this, &ButtonBar::EditListToggled);
    connect(PokazRodzajeSB, &QToolButton::clicked, this, &ButtonBar::KindEditorToggled);
    connect(ZapiszSB, &QToolButton::clicked, this, &ButtonBar::SaveRequested);
    connect(ZamknijSB, &QToolButton::clicked, this, &ButtonBar::CloseRequested);
}

} // namespace wm
