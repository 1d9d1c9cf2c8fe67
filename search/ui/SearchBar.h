#pragma once
#include "search/filter.h"
#include "widgets/Panel.h"

class QLineEdit;

namespace wm {

// The search bar (SzukajP): narrows the kind list to the kinds whose name or
// synonyms contain the typed text.
class SearchBar : public Panel {
    Q_OBJECT
public:
    SearchBar(QWidget* parent, const PanelContext& context);

    // Puts the keyboard focus in the search field with its text selected, so
    // that typing replaces it.
    void FocusSearchField();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FilterKindList();
    void SzukajEKeyPress(QChar& key);
    void SzukajEChange();
    void CzesciLBKeyPress(QChar& key);

    PanelContext context_;
    SearchMemory searched_;
    QLineEdit* SzukajE;
    QToolButton* SzukajSB;
};

} // namespace wm
