#include "search/ui/SearchBar.h"

#include "search/filter.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

namespace wm {

SearchBar::SearchBar(QWidget* parent, const PanelContext& context)
    : Panel(parent, "SzukajP", 50, true, PanelId::Search), context_(context),
      SzukajE(Edit<QLineEdit>(this, "SzukajE", 5, 13, 259, 24)),
      SzukajSB(Button(this, "SzukajSB", "Szuka elementów w magazynie", 268, 7)) {
    // The bar has no label; its edit is named by what its button does.
    SzukajE->setAccessibleName(SzukajSB->accessibleName());
    OnClick(SzukajSB, [this] { FilterKindList(); });
    connect(SzukajE, &QLineEdit::textChanged, this, [this] { Run([&] { SzukajEChange(); }); });
    OnTypedKey(SzukajE, [this](QChar& key) { SzukajEKeyPress(key); });
    // Enter in the list starts a new search.
    OnTypedKey(&context_.list, [this](QChar& key) { CzesciLBKeyPress(key); });
}

void SearchBar::showEvent(QShowEvent* event) {
    // Shown with the window, just before the stock's search text is built
    // beside the list: the values are built with it when they are wanted.
    if (context_.settings.recognizeValues) context_.stock.WantValues();
    Panel::showEvent(event);
}

void SearchBar::FocusSearchField() {
    SzukajE->setFocus(Qt::ShortcutFocusReason);
    SzukajE->selectAll();
}

void SearchBar::FilterKindList() {
    KindListBox& list = context_.list;
    list.SetSortedRows(context_.stock, FilterKindRows(context_.stock, SzukajE->text(), &searched_,
                                                      SearchWaysOf(context_.settings)));
    list.SetItemIndex(0);
    context_.view.ShowKindInfo();
}

void SearchBar::SzukajEKeyPress(QChar& key) {
    if (key != QChar(13)) return;
    FilterKindList();
    context_.list.setFocus();
}

void SearchBar::SzukajEChange() {
    if (context_.settings.DynamicSearch) FilterKindList();
}

void SearchBar::CzesciLBKeyPress(QChar& key) {
    // The bar's own visibility, also while the window itself is not shown.
    if (key != QChar(13) || !isVisibleTo(parentWidget())) return;
    SzukajE->setFocus();
    SzukajE->setText(QString());
}

} // namespace wm
