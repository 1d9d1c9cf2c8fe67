#pragma once
#include "stock/ui/DopasujDialog.h"
#include "store/packedlines.h"
#include "widgets/Panel.h"

#include <QString>
#include <cstdint>
#include <functional>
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
    // What loading a shop's order needs beyond the stock: the journal that
    // tells which orders were added, and where the rate typed is kept.
    void SetOrderSupport(QString journalPath, std::function<void(const std::string&)> keepRate);

signals:
    void CloseRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void StanAnalizujListeSBClick();
    void StanDodajListaSBClick();
    void StanZabierzListaSBClick();
    void StanZPlikuSBClick();
    // An order file's list in the memo, after asking whether to load one
    // already added and the rate of one in another currency.
    void LoadOrderFile(const QString& path, const PackedLines& fileLines, const QStringList& lines);
    // Learning the names of the lines marked <L>, the codes' counts, F8.
    void StanDopasujSBClick();
    void ShowCodeCounts();
    // New kinds made from the lines marked <L>, one step.
    void StanUtworzSBClick();
    void PlaceCodeCounts();
    void GoToCodedLine(bool forward);
    // The chosen kinds keep the lines' names as synonyms: one step.
    void LearnNames(const std::vector<NameOffer>& offers,
                    const std::vector<DopasujDialog::Choice>& choices);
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
    QToolButton* StanDopasujSB;
    QToolButton* StanUtworzSB;
    QLabel* StanKodyL;
    QLabel* LiczbaPlytekL;
    QLineEdit* LiczbaPlytekE;
    QString loadedFrom_;
    // The hash of the order file whose list the memo holds; empty for any
    // other list.
    std::string orderHash_;
    QString journalPath_;
    std::function<void(const std::string&)> keepRate_;
};

} // namespace wm
