/*
 * Both stock buttons of the main form run one routine and differ only in the function they hand
 * it. That function works out a new line from the selected kind's line and the typed text, and
 * only a Done outcome is written back to StockLines.
 */
#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "stock/singlechange.h"
#include "store/codepage.h"

#include <QLineEdit>

namespace wm {
namespace {

void ChangeSelectedKind(TMainF& f, SingleChange (*change)(std::string_view, const QString&)) {
    const std::optional<TMainF::SelectedKind> selected = f.FindSelectedKind();
    if (!selected) return;
    SingleChange outcome = change(f.StockLines[selected->index], f.PojStanIloscE->text());
    switch (outcome.result) {
    case ChangeResult::NotANumber:
        f.ErrorMsg("Podana wartosc nie jest liczbą!");
        return;
    case ChangeResult::Shortage:
        f.ErrorMsg("Nie ma takiej ilosci elementu: " + ToUnicode(selected->entry),
                   "Brak elementów");
        return;
    case ChangeResult::OutOfRange:
        f.ErrorMsg("Ilość elementu wyszłaby poza zakres od -2147483648 do 2147483647!");
        return;
    case ChangeResult::Done:
        break;
    }
    // Reached only after Done: the line is stored first, so ShowKindInfo runs when StockLines
    // already holds the new one.
    f.StockLines.replace(selected->index, std::move(outcome.line));
    f.ShowKindInfo();
}

} // namespace

void TMainF::PojStanDodajSBClick() {
    ChangeSelectedKind(*this, &AddPieces);
}

void TMainF::PojStanZabierzSBClick() {
    ChangeSelectedKind(*this, &TakePieces);
}

void TMainF::PojStanIloscEKeyPress(QChar& key) {
    // The key is passed by reference, so a refused one is replaced with the null character.
    if (!QuantityKeyPasses(key)) key = QChar();
}

} // namespace wm
