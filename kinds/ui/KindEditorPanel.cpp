/*
 * Lets the user type a kind's values, checks them and writes them to the stock as one line.
 * Selecting and storing run in opposite directions: ShowKind splits a stored line into the fields,
 * while the add and modify buttons read the fields back through ReadTypedKind and CheckPrice and
 * join them with KindLine. Every refusal shows a box and leaves the stock as it was, because
 * context_.changes.Begin() is reached only after the last check. After a change the view is told
 * to refresh its list and then its details.
 */
#include "kinds/ui/KindEditorPanel.h"

#include "catalogue/stockchanges.h"
#include "kinds/kindeditor.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"
#include "widgets/Memo.h"
#include "widgets/Platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <optional>

namespace wm {

// Values in their stored form, not as typed. The header only declares this type, so ReadTypedKind
// can be used in this source file alone.
struct KindEditorPanel::TypedKind {
    std::string name;
    std::string synonyms;
    std::string description;
    std::string location;
    std::string minimum;
    std::string datasheet;

    // Filled by position: the order here has to follow that of KindExtras.
    KindExtras Extras() const { return {location, minimum, datasheet}; }
};

// Created in the focus order of the panel.
KindEditorPanel::KindEditorPanel(QWidget* parent, const PanelContext& context)
    : Panel(parent, "RodzajP", 364, true, PanelId::KindEditor), context_(context),
      Bevel2(Bevel(this, "Bevel2")),
      Label3(Label(this, "Label3", "Edycja Rodzajów Elementów", 12, 12, 285, 16, true)),
      Label1(Label(this, "Label1", "Nazwa:", 8, 43, 57, 16)),
      Label2(Label(this, "Label2", "Synonimy:", 8, 73, 73, 16)),
      Label9(Label(this, "Label9", "Cena jednostkowa:", 8, 105, 137, 16)),
      Label10(Label(this, "Label10", "Lokalizacja:", 8, 133, 81, 16)),
      Label11(Label(this, "Label11", "Minimum (szt.):", 8, 161, 113, 16)),
      Label12(Label(this, "Label12", "Karta katalogowa:", 8, 189, 137, 16)),
      Label7(Label(this, "Label7", "Opis:", 8, 214, 297, 16)),
      NazwaRodzajE(Edit<QLineEdit>(this, "NazwaRodzajE", 64, 39, 241, 24)),
      SynonimyRodzajE(Edit<QLineEdit>(this, "SynonimyRodzajE", 88, 69, 217, 24)),
      OpisRodzajM(Edit<QPlainTextEdit>(this, "OpisRodzajM", 5, 232, 300, 81)),
      CenaJE(Edit<QLineEdit>(this, "CenaJE", 144, 101, 161, 24)),
      LokalizacjaRodzajE(Edit<QLineEdit>(this, "LokalizacjaRodzajE", 88, 129, 217, 24)),
      MinimumRodzajE(Edit<QLineEdit>(this, "MinimumRodzajE", 120, 157, 185, 24)),
      KartaRodzajE(Edit<QLineEdit>(this, "KartaRodzajE", 144, 185, 133, 24)),
      OtworzKarteSB(
          Button(this, "OtworzKarteSB", "Otwiera kartę katalogową wpisaną w polu obok", 281, 185)),
      NowyRodzajSB(Button(this, "NowyRodzajSB",
                          "Dodaje nowy rodzaj elementów o parametrach wpisanych w pola edycyjne", 5,
                          323)),
      UsunRodzajSB(Button(this, "UsunRodzajSB",
                          "Usuwa rodzaj elementu zaznaczony na liście magazynowej", 45, 323)),
      EdytujRodzajSB(
          Button(this, "EdytujRodzajSB",
                 "Zamienia rodzaj elementu zaznaczony na liście magazynowej na aktualnie wpisany",
                 85, 323)),
      WyczyscPolaRadzajeSB(
          Button(this, "WyczyscPolaRadzajeSB", "Kasuje zawartość pól edycyjnych", 125, 323)),
      RodzajOK(Button(this, "RodzajOK", "Zamyka pole edycji", 270, 323)) {
    // Members are initialised in the order the header declares them, whatever the order of the
    // list above. The focus order is therefore changed in the header: there the description comes
    // before the price. The scroll bar is always on so that the width left for the text does not
    // jump as the description grows.
    OpisRodzajM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NameByLabel(NazwaRodzajE, Label1);
    NameByLabel(SynonimyRodzajE, Label2);
    NameByLabel(CenaJE, Label9);
    NameByLabel(OpisRodzajM, Label7);
    NameByLabel(LokalizacjaRodzajE, Label10);
    NameByLabel(MinimumRodzajE, Label11);
    NameByLabel(KartaRodzajE, Label12);
    // The hints of the fields are switched with the buttons' (the property).
    const auto hint = [](QWidget* field, const QString& text) {
        field->setToolTip(text);
        field->setProperty("hint", text);
    };
    hint(LokalizacjaRodzajE, "Miejsce, w którym leżą elementy (np. Szafa A/Szuflada 3)");
    hint(MinimumRodzajE, "Stan, poniżej którego rodzaj elementu trzeba dokupić");
    hint(KartaRodzajE, "Adres strony albo ścieżka pliku karty katalogowej (względna od folderu "
                       "pliku magazynu)");
    // A small button beside its field, as tall as the field.
    OtworzKarteSB->resize(24, 24);
    // The positions given above agree with the rules in the layout for a panel 310 wide and 364
    // high: this button's left is 310 - 29 = 281, its field's width 310 - 177 = 133, and the
    // bottom buttons' top 364 - 41 = 323. A control moved in one place has to be moved in the
    // other.
    OtworzKarteSB->setIconSize(QSize(16, 16));
    OnClick(OtworzKarteSB, [this] { OtworzKarteSBClick(); });
    OnClick(NowyRodzajSB, [this] { NowyRodzajSBClick(); });
    OnClick(UsunRodzajSB, [this] { UsunRodzajSBClick(); });
    OnClick(EdytujRodzajSB, [this] { EdytujRodzajSBClick(); });
    OnClick(WyczyscPolaRadzajeSB, [this] { WyczyscPolaRadzajeSBClick(); });
    // The panel does not hide itself; whoever is connected to the signal decides what closing
    // means.
    OnClick(RodzajOK, [this] { emit CloseRequested(); });
    OnTypedKey(CenaJE, [this](QChar& key) { CenaJEKeyPress(key); });
    // Filters single keys only. Text set by ShowKind does not pass here, so ReadTypedKind still
    // checks the whole value with StoredMinimum.
    OnTypedKey(MinimumRodzajE, [](QChar& key) {
        if (!WholeKeyPasses(key.unicode())) key = QChar();
    });
}

// Overwrites whatever was typed. The counts under tags 'i' and 'u' have no field here, which is
// why EdytujRodzajSBClick takes them from the stored line.
void KindEditorPanel::ShowKind(std::string_view line, const QString& description) {
    NazwaRodzajE->setText(ToUnicode(TagValue(line, 'n')));
    SynonimyRodzajE->setText(ToUnicode(TagValue(line, 's')));
    CenaJE->setText(ToUnicode(TagValue(line, 'c')));
    const KindExtras extras = KindExtrasOf(line);
    LokalizacjaRodzajE->setText(ToUnicode(extras.location));
    MinimumRodzajE->setText(ToUnicode(extras.minimum));
    KartaRodzajE->setText(ToUnicode(extras.datasheet));
    OpisRodzajM->clear();
    // The value followed by one line break: one line, also when it is empty.
    SetMemoLinesWhenShown(OpisRodzajM, {description, QString()});
}

// The name, synonyms, description and extras as the line will hold them;
// nothing after the box that refuses an empty name or a value the line cannot
// hold.
std::optional<KindEditorPanel::TypedKind> KindEditorPanel::ReadTypedKind() const {
    // The emptiness test looks at the stored form and comes first, so with an empty name and an
    // unreadable minimum only the name is reported. The loop below likewise stops at its first
    // refusal: one click shows one box.
    const EditorValue name = EditorText("Nazwa", NazwaRodzajE->text());
    if (name.stored.empty()) {
        context_.boxes.ErrorMsg("Nie wpisano nazwy elementu!");
        return std::nullopt;
    }
    const EditorValue synonyms = EditorText("Synonimy", SynonimyRodzajE->text());
    const EditorValue description = EditorDescription(MemoText(OpisRodzajM));
    const EditorValue location = EditorText("Lokalizacja", LokalizacjaRodzajE->text());
    const EditorValue datasheet = EditorText("Karta katalogowa", KartaRodzajE->text());
    for (const EditorValue* value : {&name, &synonyms, &description, &location, &datasheet}) {
        if (!value->refusal.isEmpty()) {
            context_.boxes.ErrorMsg(value->refusal);
            return std::nullopt;
        }
    }
    std::optional<std::string> minimum = StoredMinimum(MinimumRodzajE->text());
    if (!minimum) {
        context_.boxes.ErrorMsg("Minimum nie jest liczbą całkowitą nieujemną!");
        return std::nullopt;
    }
    // All six members are strings, so two swapped here would compile and land in the wrong fields.
    return TypedKind{name.stored,     synonyms.stored,     description.stored,
                     location.stored, std::move(*minimum), datasheet.stored};
}

// The name typed is another kind's: said (while errors are shown), and true.
// A name the code page cannot hold is refused later, by ReadTypedKind.
bool KindEditorPanel::RefuseNameOfAnotherKind(std::optional<size_t> own) const {
    // own is the index of the kind being modified, or nullopt for a new one. With "R1" at 0 and
    // "R2" at 1, modifying 1 may keep "R2" but not take "R1".
    const Catalogue& stock = context_.stock;
    if (!NameOfAnotherKind(stock.lineList(), NazwaRodzajE->text(), own)) return false;
    context_.boxes.ErrorMsg("Element o takiej nazwie istnieje już na liscie!");
    return true;
}

// The price check: the field shows the normalised text whether or not it reads.
std::optional<std::string> KindEditorPanel::CheckPrice() {
    // Written back before it is read, so the price stored is the one the user sees. The new text
    // stays in the field even if the user then declines the change.
    CenaJE->setText(NormalisePrice(CenaJE->text()));
    std::optional<std::string> price = StoredPrice(CenaJE->text());
    if (!price) context_.boxes.ErrorMsg("Cena nie jest liczbą!");
    return price;
}

// A new kind starts with both counts at "0", the second and third arguments of KindLine.
void KindEditorPanel::NowyRodzajSBClick() {
    if (RefuseNameOfAnotherKind(std::nullopt)) return;
    const std::optional<TypedKind> kind = ReadTypedKind();
    if (!kind) return;
    const std::optional<std::string> price = CheckPrice();
    if (!price) return;
    context_.changes.Begin().Append(
        KindLine(kind->name, "0", "0", kind->synonyms, kind->description, *price, kind->Extras()));
    context_.view.RefreshKindList();
    context_.view.ShowKindInfo();
}

void KindEditorPanel::EdytujRodzajSBClick() {
    const std::optional<SelectedKind> selected = FindSelectedKind(context_.list, context_.stock);
    if (!selected) return;
    // Two kinds of one name could no longer be told apart: the second could
    // not be shown or changed.
    if (RefuseNameOfAnotherKind(selected->index)) return;
    const std::optional<TypedKind> kind = ReadTypedKind();
    if (!kind) return;
    const std::string_view old = context_.stock[selected->index];
    // Copied out of the old line, since the view into it must not be relied on once the line is
    // replaced. A kind with 12 under 'i' and 3 under 'u' keeps both when only its name changes.
    const std::string onHand(TagValue(old, 'i'));
    const std::string used(TagValue(old, 'u'));
    const std::optional<std::string> price = CheckPrice();
    if (!price) return;
    // Asked last, so the user confirms only values that can be stored. The box names the entry
    // selected in the list, not the name just typed.
    if (!context_.boxes.Confirm("Czy napewno chcesz zmodyfikowac element o nazwie: " +
                                    ToUnicode(selected->entry),
                                "Modyfikacja"))
        return;
    context_.changes.Begin().Replace(selected->index,
                                     KindLine(kind->name, onHand, used, kind->synonyms,
                                              kind->description, *price, kind->Extras()));
    context_.view.RefreshKindList();
    context_.view.ShowKindInfo();
}

// Reads no field, so values that could not be stored do not stop a removal.
void KindEditorPanel::UsunRodzajSBClick() {
    const std::optional<SelectedKind> selected = FindSelectedKind(context_.list, context_.stock);
    if (!selected) return;
    if (!context_.boxes.Confirm("Czy napewno chcesz usunac element o nazwie: " +
                                    ToUnicode(selected->entry),
                                "Usuwanie"))
        return;
    context_.changes.Begin().Remove(selected->index);
    context_.view.RefreshKindList();
    context_.view.ShowKindInfo();
}

// Empties the fields only; the stock and the selection in the list stay as they are.
void KindEditorPanel::WyczyscPolaRadzajeSBClick() {
    NazwaRodzajE->setText(QString());
    SynonimyRodzajE->setText(QString());
    CenaJE->setText(QString());
    LokalizacjaRodzajE->setText(QString());
    MinimumRodzajE->setText(QString());
    KartaRodzajE->setText(QString());
    OpisRodzajM->clear();
}

// A refused key is handed back through the reference as the null character; one that passes is
// left unchanged.
void KindEditorPanel::CenaJEKeyPress(QChar& key) {
    if (!PriceKeyPasses(key)) key = QChar();
}

// Works from the text in the field, not from the stored line, so a datasheet can be tried before
// the kind is saved. A field of blanks counts as empty. A relative path is taken from
// stockFolder_, so SetStockFolder has to be called whenever the stock file's folder changes.
void KindEditorPanel::OtworzKarteSBClick() {
    if (KartaRodzajE->text().trimmed().isEmpty()) {
        context_.boxes.ErrorMsg("Nie wpisano karty katalogowej!");
        return;
    }
    const DatasheetTarget target = DatasheetTargetOf(KartaRodzajE->text(), stockFolder_);
    if (!target.missingFile.isEmpty()) {
        context_.boxes.ErrorMsg("Nie ma pliku karty katalogowej: " + target.missingFile);
        return;
    }
    CurrentPlatform().OpenUrl(target.url);
}

} // namespace wm
