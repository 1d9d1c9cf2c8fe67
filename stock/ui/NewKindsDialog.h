#pragma once
#include "kinds/newkinds.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QTableWidget;

namespace wm {

class Boxes;
class Catalogue;

// The lines marked "<L>" as kinds to be made (TUtworzBrakujaceF): a row for
// each, every cell editable, each row left out by unticking it. Accepting
// checks every ticked row as the kind editor checks a new kind, and closes
// only when all pass.
class TUtworzBrakujaceF : public QDialog {
    Q_OBJECT
public:
    TUtworzBrakujaceF(std::vector<NewKindProposal> proposals, const Catalogue& stock,
                      const Boxes& boxes, bool gross, QWidget* parent);

    // The kind lines of the ticked rows, once accepted.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Whether the prices were shown with VAT when the dialog closed.
    bool Gross() const;
    // The proposals shown, and the rows as they were edited, row k for proposal k.
    const std::vector<NewKindProposal>& Proposals() const { return proposals_; }
    std::vector<NewKindRow> Rows() const;

    enum Column {
        CreateColumn,
        NameColumn,
        SynonymsColumn,
        PriceColumn,
        DescriptionColumn,
        LocationColumn,
        Columns
    };

private:
    void ShowPrices();
    void UtworzBClick();

    std::vector<NewKindProposal> proposals_;
    const Catalogue& stock_;
    const Boxes& boxes_;
    QTableWidget* table_;
    QCheckBox* gross_;
    std::vector<std::string> lines_;
};

} // namespace wm
