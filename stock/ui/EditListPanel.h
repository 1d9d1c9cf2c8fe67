#pragma once
#include "widgets/Panel.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace wm {

// The edit list (EdytujStanyP): a memo of lines that name kinds and counts,
// analysed, added to the stock or taken from it as a whole.
class EditListPanel : public Panel {
    Q_OBJECT
public:
    EditListPanel(QWidget* parent, const PanelContext& context);

    // Appends a line for the kind selected in the list, while the panel shows.
    void InsertSelectedKind();

signals:
    void CloseRequested();

private:
    void StanAnalizujListeSBClick();
    void StanDodajListaSBClick();
    void StanZabierzListaSBClick();
    void StanZPlikuSBClick();
    // What the history says the list was for: the text typed into DoCzegoE,
    // else the name of the file it was loaded from.
    std::string Note() const;
    // The number of boards typed into LiczbaPlytekE, 1 to 10,000; an error
    // box and nothing for any other.
    std::optional<int32_t> Boards() const;

    PanelContext context_;
    QPlainTextEdit* StanIloscM;
    QFrame* Bevel3;
    QLabel* Label4;
    QToolButton* StanDodajListaSB;
    QToolButton* StanZabierzListaSB;
    QToolButton* StanAnalizujListeSB;
    QToolButton* StanZPlikuSB;
    QToolButton* StanuElementWstawSB;
    QToolButton* StanyOknoWyczyscSB;
    QToolButton* StanyOK;
    QLineEdit* DoCzegoE;
    QLabel* LiczbaPlytekL;
    QLineEdit* LiczbaPlytekE;
    QString loadedFrom_;
};

} // namespace wm
