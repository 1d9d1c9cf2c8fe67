/*
 * Lets the user edit proposed kinds in a table and turns the ticked rows into kind lines. The
 * constructor makes one row for each proposal in the same order, and ShowPrices relies on that
 * pairing when it writes prices back by index. Edits live only in the cells until UtworzBClick
 * collects them through Rows and has them checked against the stock's lines. A refusal leaves the
 * dialog open with the edits in place; otherwise the finished lines are stored and the dialog
 * accepts. The stock itself is only read here.
 */
#include "stock/ui/NewKindsDialog.h"

#include "catalogue/catalogue.h"
#include "widgets/Boxes.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace wm {
namespace {

// In the order of the Column enum, which also numbers the cells: a column added or moved in one
// must be changed in the other.
const QStringList Headers = {"Utwórz", "Nazwa", "Synonimy", "Cena (PLN)", "Opis", "Lokalizacja"};

// The flags replace the default ones, which would also allow dragging, dropping and ticking. The
// item has no owner until setItem hands it to the table.
QTableWidgetItem* TextItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    return item;
}

} // namespace

// The row count is taken from proposals_, not from the parameter, which has been moved from by
// then; this needs proposals_ declared before table_. The stock and the boxes are kept as
// references and must outlive the dialog.
TUtworzBrakujaceF::TUtworzBrakujaceF(std::vector<NewKindProposal> proposals, const Catalogue& stock,
                                     const Boxes& boxes, bool gross, QWidget* parent)
    : QDialog(parent), proposals_(std::move(proposals)), stock_(stock), boxes_(boxes),
      table_(new QTableWidget(static_cast<int>(proposals_.size()), Columns, this)),
      gross_(new QCheckBox("Ceny brutto (z 23% VAT)", this)) {
    setObjectName("TUtworzBrakujaceF");
    setWindowTitle("Utwórz brakujące");
    setFont(MainFont(false));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Linie oznaczone <L> jako nowe rodzaje elementów (0 szt. w "
                             "magazynie); każde pole można zmienić:");
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    table_->setObjectName("NoweRodzajeTW");
    table_->setAccessibleName("Nowe rodzaje elementów");
    table_->setHorizontalHeaderLabels(Headers);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const NewKindProposal& proposal = proposals_[static_cast<size_t>(row)];
        auto* create = new QTableWidgetItem;
        // Without ItemIsEditable, a double click or a typed key opens no text editor over the tick
        // box.
        create->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        create->setCheckState(Qt::Checked);
        // The box has no text of its own for a screen reader to read.
        create->setData(Qt::AccessibleTextRole, QString("Utwórz „%1”").arg(proposal.name));
        table_->setItem(row, CreateColumn, create);
        table_->setItem(row, NameColumn, TextItem(proposal.name));
        table_->setItem(row, SynonymsColumn, TextItem(proposal.synonyms));
        table_->setItem(row, PriceColumn, TextItem(QString()));
        table_->setItem(row, DescriptionColumn, TextItem(proposal.description));
        table_->setItem(row, LocationColumn, TextItem(QString()));
    }
    table_->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    table_->resizeColumnsToContents();
    // Empty at first, it is where most will be typed.
    table_->setColumnWidth(LocationColumn, std::max(table_->columnWidth(LocationColumn), 160));
    layout->addWidget(table_);

    gross_->setObjectName("CenyBruttoCB");
    gross_->setAccessibleName(gross_->text());
    gross_->setToolTip("Ceny z zamówienia (netto) z doliczonym 23% VAT");
    gross_->setChecked(gross);
    // Connected after setChecked, so the starting state sets off no toggled signal. The direct
    // call of ShowPrices below fills the cells in either case, as setting an unticked box to
    // unticked would signal nothing.
    connect(gross_, &QCheckBox::toggled, this, [this] { ShowPrices(); });
    layout->addWidget(gross_);
    ShowPrices();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* create = buttons->addButton("Utwórz", QDialogButtonBox::AcceptRole);
    create->setObjectName("UtworzB");
    create->setAccessibleName(create->text());
    QPushButton* cancel = buttons->addButton("Anuluj", QDialogButtonBox::RejectRole);
    cancel->setObjectName("AnulujB");
    cancel->setAccessibleName(cancel->text());
    // The button goes to UtworzBClick and not straight to accept, so that refused rows can keep
    // the dialog open.
    connect(create, &QPushButton::clicked, this, [this] { UtworzBClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Grows by 30 pixels a row up to a limit: 5 rows give a height of 300, 12 give 510, and 13 or
    // more stay at 520.
    resize(820, std::min(150 + 30 * table_->rowCount(), 520));
}

bool TUtworzBrakujaceF::Gross() const {
    return gross_->isChecked();
}

// From the lines' netto prices, over whatever was typed: a row without one
// keeps its cell.
void TUtworzBrakujaceF::ShowPrices() {
    for (size_t k = 0; k < proposals_.size(); ++k)
        if (proposals_[k].netto)
            table_->item(static_cast<int>(k), PriceColumn)
                ->setText(ProposedPrice(proposals_[k], gross_->isChecked()));
}

// Returns unticked rows too, with their state, so that an index into the result is also the
// table's row number; UtworzBClick uses this to select a refused row. No cell is null, since the
// constructor puts an item in each column.
std::vector<NewKindRow> TUtworzBrakujaceF::Rows() const {
    std::vector<NewKindRow> rows;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto text = [&](int column) { return table_->item(row, column)->text(); };
        rows.push_back({table_->item(row, CreateColumn)->checkState() == Qt::Checked,
                        text(NameColumn), text(SynonymsColumn), text(PriceColumn),
                        text(DescriptionColumn), text(LocationColumn)});
    }
    return rows;
}

void TUtworzBrakujaceF::UtworzBClick() {
    const std::vector<NewKindRow> rows = Rows();
    NewKindLines made = NewKindLinesOf(stock_.lineList(), rows);
    if (!made.refusals.empty()) {
        // The first refused row is where the user goes on.
        table_->setCurrentCell(static_cast<int>(made.refusals.front().row), NameColumn);
        boxes_.ErrorMsg(RefusalsText(rows, made.refusals));
        return;
    }
    // Stored before accept, so the lines are there once the dialog reports success. After a
    // refusal or a cancel lines_ stays empty.
    lines_ = std::move(made.lines);
    accept();
}

} // namespace wm
