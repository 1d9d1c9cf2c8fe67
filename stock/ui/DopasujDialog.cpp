/*
 * Lets the user pick a stock kind for each unmatched name and say whether that name is to be
 * remembered. The constructor lays out one row per offer and stores its two controls in rows_, in
 * the same order as offers_. After the dialog is accepted the caller asks Choices, which reads the
 * controls and pairs them with the offers by index; nothing is changed in the stock here.
 */
#include "stock/ui/DopasujDialog.h"

#include "catalogue/catalogue.h"
#include "store/codepage.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wm {
namespace {

// Added after the kinds, so its index equals their number; Choices tells it from a kind by that.
const QString LeaveText = "(bez zmian)";

} // namespace

// Keeps a reference to offers: the caller's vector must outlive the dialog and stay unchanged.
DopasujDialog::DopasujDialog(const std::vector<NameOffer>& offers, const Catalogue& stock,
                             QWidget* parent)
    : QDialog(parent), offers_(offers) {
    setObjectName("DopasujD");
    setWindowTitle("Dopasowanie nazw");
    setFont(MainFont(false));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Linie oznaczone <L> i rodzaje z magazynu, które do nich pasują:");
    // Plain text keeps the <L> from being taken for a tag; the names below get the same treatment.
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    for (size_t k = 0; k < offers.size(); ++k) {
        const NameOffer& offer = offers[k];
        const int row = static_cast<int>(k);
        auto* name = new QLabel(ToUnicode(offer.name));
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QString("DopasujNazwaL%1").arg(row));
        auto* kinds = new QComboBox;
        kinds->setObjectName(QString("DopasujRodzajCB%1").arg(row));
        for (const uint32_t kind : offer.kinds)
            kinds->addItem(ToUnicode(stock.Name(kind)));
        kinds->addItem(LeaveText);
        kinds->setAccessibleName(QString("Rodzaj dla „%1”").arg(name->text()));
        name->setBuddy(kinds);
        auto* synonym = new QCheckBox("Dodaj jako synonim");
        synonym->setObjectName(QString("DopasujSynonimB%1").arg(row));
        synonym->setChecked(true);
        synonym->setAccessibleName(QString("Dodaj „%1” jako synonim").arg(name->text()));
        synonym->setToolTip("Rodzaj zachowa tę nazwę wśród synonimów: następna lista z nią "
                            "dopasuje się od razu");
        // The last entry leaves the line alone, so there is no kind to learn the name. With two
        // kinds the box has 3 entries, and index 2 gives 3 < 3, which disables the tick.
        connect(kinds, &QComboBox::currentIndexChanged, synonym,
                [kinds, synonym](int index) { synonym->setEnabled(index + 1 < kinds->count()); });
        grid->addWidget(name, row, 0);
        grid->addWidget(kinds, row, 1);
        grid->addWidget(synonym, row, 2);
        rows_.push_back({kinds, synonym});
    }
    grid->setColumnStretch(1, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("DopasujPrzyciski");
    buttons->button(QDialogButtonBox::Ok)->setText("Dopasuj");
    buttons->button(QDialogButtonBox::Cancel)->setText("Anuluj");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Height grows by 34 a row up to 480: 2 offers give 188, 11 would give 494 and are capped, and
    // the rest scrolls.
    resize(560, std::min(120 + 34 * static_cast<int>(offers.size()), 480));
}

std::vector<DopasujDialog::Choice> DopasujDialog::Choices() const {
    std::vector<Choice> choices;
    for (size_t k = 0; k < rows_.size(); ++k) {
        const int index = rows_[k].kinds->currentIndex();
        // Skips a box with no selection and the closing "no change" entry, whose index lies just
        // past the kinds.
        if (index < 0 || static_cast<size_t>(index) >= offers_[k].kinds.size()) continue;
        choices.push_back(
            {k, offers_[k].kinds[static_cast<size_t>(index)], rows_[k].synonym->isChecked()});
    }
    return choices;
}

} // namespace wm
