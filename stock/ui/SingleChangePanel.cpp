/*
 * Adds the typed number of pieces to the selected kind or takes them from it. Both buttons run
 * ChangeSelectedKind, which works out a new line from the kind's present one and the typed text,
 * then acts on the result. Only a Done result reaches the stock, as one replaced line; the others
 * end in an error box and change nothing.
 */
#include "stock/ui/SingleChangePanel.h"

#include "catalogue/stockchanges.h"
#include "stock/singlechange.h"
#include "store/codepage.h"
#include "store/tagged.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace wm {

SingleChangePanel::SingleChangePanel(QWidget* parent, const PanelContext& context)
    : Panel(parent, "EdytujPojStanP", 115, true, PanelId::SingleStock), context_(context),
      Bevel4(Bevel(this, "Bevel4")),
      Label8(Label(this, "Label8", "Edycja ilosci Aktualnego Elementu", 15, 12, 278, 16, true)),
      Label5(Label(this, "Label5", "Ilosc (szt.): ", 12, 43, 80, 16)),
      PojStanIloscE(Edit<QLineEdit>(this, "PojStanIloscE", 96, 40, 208, 24)),
      PojStanDodajSB(
          Button(this, "PojStanDodajSB", "Dodaje do magazynu żądaną ilość elementów.", 5, 75)),
      PojStanZabierzSB(
          Button(this, "PojStanZabierzSB", "Zabiera z magazynu żądaną ilość elementów.", 45, 75)),
      PojStanOK(Button(this, "PojStanOK", "Zamyka pole edycji", 270, 75)) {
    Label5->adjustSize();
    NameByLabel(PojStanIloscE, Label5);
    PojStanIloscE->setText("1");
    OnClick(PojStanDodajSB, [this] { ChangeSelectedKind(true); });
    OnClick(PojStanZabierzSB, [this] { ChangeSelectedKind(false); });
    OnClick(PojStanOK, [this] { emit CloseRequested(); });
    // The handler gets the key by reference and can alter it.
    OnTypedKey(PojStanIloscE, [this](QChar& key) { PojStanIloscEKeyPress(key); });
}

void SingleChangePanel::ChangeSelectedKind(bool add) {
    const std::optional<SelectedKind> selected = FindSelectedKind(context_.list, context_.stock);
    // With no kind selected the click does nothing, and no message is shown.
    if (!selected) return;
    // A view, not a copy, so the new line is worked out in full before Replace touches the stock.
    const std::string_view line = context_.stock[selected->index];
    SingleChange outcome = ReadingKind(line, selected->index, [&] {
        return add ? AddPieces(line, PojStanIloscE->text())
                   : TakePieces(line, PojStanIloscE->text());
    });
    switch (outcome.result) {
    case ChangeResult::NotANumber:
        context_.boxes.ErrorMsg("Podana wartosc nie jest liczbą!");
        return;
    case ChangeResult::Shortage:
        context_.boxes.ErrorMsg("Nie ma takiej ilosci elementu: " + ToUnicode(selected->entry),
                                "Brak elementów");
        return;
    case ChangeResult::OutOfRange:
        context_.boxes.ErrorMsg(
            "Ilość elementu wyszłaby poza zakres od -2147483648 do 2147483647!");
        return;
    case ChangeResult::Done:
        break;
    }
    // Reached only with Done, since every other result has returned. The panel's kind information
    // is refreshed after the change so that it shows the new count.
    context_.changes.Begin().Replace(selected->index, outcome.line);
    context_.view.ShowKindInfo();
}

// A refused key becomes the null character. Keys are judged one at a time here; whether the whole
// text is a number is decided only when a button is clicked.
void SingleChangePanel::PojStanIloscEKeyPress(QChar& key) {
    if (!QuantityKeyPasses(key)) key = QChar();
}

} // namespace wm
