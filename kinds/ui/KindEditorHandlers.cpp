#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "kinds/kindeditor.h"
#include "store/codepage.h"
#include "store/tagged.h"
#include "widgets/Memo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

namespace wm {
namespace {

struct TypedKind {
    std::string name;
    std::string synonyms;
    std::string description;
};

// The name, synonyms and description as the line will hold them; nothing
// after the box that refuses an empty name or a value the line cannot hold.
std::optional<TypedKind> ReadTypedKind(TMainF& f) {
    const EditorValue name = EditorText("Nazwa", f.NazwaRodzajE->text());
    if (name.stored.empty()) {
        f.ErrorMsg("Nie wpisano nazwy elementu!");
        return std::nullopt;
    }
    const EditorValue synonyms = EditorText("Synonimy", f.SynonimyRodzajE->text());
    const EditorValue description = EditorDescription(MemoText(f.OpisRodzajM));
    for (const EditorValue* value : {&name, &synonyms, &description}) {
        if (!value->refusal.isEmpty()) {
            f.ErrorMsg(value->refusal);
            return std::nullopt;
        }
    }
    return TypedKind{name.stored, synonyms.stored, description.stored};
}

// The price check: the field shows the normalised text whether or not it reads.
std::optional<std::string> CheckPrice(TMainF& f) {
    f.CenaJE->setText(NormalisePrice(f.CenaJE->text()));
    std::optional<std::string> price = StoredPrice(f.CenaJE->text());
    if (!price) f.ErrorMsg("Cena nie jest liczbą!");
    return price;
}

} // namespace

void TMainF::NowyRodzajSBClick() {
    // A name the code page cannot hold names no stored kind; its 0x1A would
    // be trimmed away and might find one. It is refused below.
    bool lossy = false;
    const std::string typedName = FromUnicode(NazwaRodzajE->text(), &lossy);
    if (!lossy && FindKindIndex(StockLines, typedName) >= 0) {
        ErrorMsg("Element o takiej nazwie istnieje już na liscie!");
        return;
    }
    const std::optional<TypedKind> kind = ReadTypedKind(*this);
    if (!kind) return;
    const std::optional<std::string> price = CheckPrice(*this);
    if (!price) return;
    StockLines.append(KindLine(kind->name, "0", "0", kind->synonyms, kind->description, *price));
    RefreshKindList();
    ShowKindInfo();
}

void TMainF::EdytujRodzajSBClick() {
    const std::optional<SelectedKind> selected = FindSelectedKind();
    if (!selected) return;
    const std::optional<TypedKind> kind = ReadTypedKind(*this);
    if (!kind) return;
    const std::string& old = StockLines[selected->index];
    const std::string onHand(TagValue(old, 'i'));
    const std::string used(TagValue(old, 'u'));
    const std::optional<std::string> price = CheckPrice(*this);
    if (!price) return;
    if (!Confirm("Czy napewno chcesz zmodyfikowac element o nazwie: " + ToUnicode(selected->entry),
                 "Modyfikacja"))
        return;
    StockLines.replace(selected->index, KindLine(kind->name, onHand, used, kind->synonyms,
                                                 kind->description, *price));
    RefreshKindList();
    ShowKindInfo();
}

void TMainF::UsunRodzajSBClick() {
    const std::optional<SelectedKind> selected = FindSelectedKind();
    if (!selected) return;
    if (!Confirm("Czy napewno chcesz usunac element o nazwie: " + ToUnicode(selected->entry),
                 "Usuwanie"))
        return;
    StockLines.remove(selected->index);
    RefreshKindList();
    ShowKindInfo();
}

void TMainF::WyczyscPolaRadzajeSBClick() {
    NazwaRodzajE->setText(QString());
    SynonimyRodzajE->setText(QString());
    CenaJE->setText(QString());
    OpisRodzajM->clear();
}

void TMainF::CenaJEKeyPress(QChar& key) {
    if (!PriceKeyPasses(key)) key = QChar();
}

} // namespace wm
