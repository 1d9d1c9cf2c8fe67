/*
 * Shows the shopping rows in a read-only table and gives the same rows out as clipboard text, a
 * CSV file or an order for one shop. The dialog keeps its own constant copy in rows_; the table's
 * model reads it in place, and each button formats it afresh when clicked. Both saving buttons ask
 * for a path, stop if none was chosen, and hand the finished bytes to WriteChosen, which does the
 * writing and reports failures.
 */
#include "stock/ui/ShoppingDialog.h"

#include "store/errors.h"
#include "store/savefile.h"
#include "widgets/Controls.h"
#include "widgets/Platform.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <utility>

namespace wm {
namespace {

const QList<FileFilter> CsvFilters = {{"Arkusz CSV", "*.csv"}, {"Wszystkie pliki", "*"}};
// The first gives the "SYMBOL ilość" lines, the second "kod,ilość".
const QList<FileFilter> OrderFilters = {{"Szybkie zamówienie (SYMBOL ilość)", "*.txt"},
                                        {"CSV (kod,ilość)", "*.csv"},
                                        {"Wszystkie pliki", "*"}};

// The number of headings is also the model's column count, and their order must match the cases in
// RowsModel::data.
const QStringList Headings = {"Nazwa",       "Na stanie",   "Minimum",
                              "Do kupienia", "Lokalizacja", "Kody sklepów"};

// The rows as the table shows them, made only for the cells in view: a list
// of tens of thousands opens at once.
class RowsModel final : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy: the vector must outlive every request for a cell and must not
    // change behind the view's back. The dialog passes its const rows_, which meets both.
    RowsModel(const std::vector<ShoppingRow>& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}
    // Only the invisible root has rows. Answering with the full count for a valid parent would
    // tell the tree view that each row has the whole list beneath it.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(Headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Columns 1 to 3 hold the numbers (on hand, minimum, to buy) and are aligned right; the
        // texts keep the view's own alignment.
        const bool count = index.column() >= 1 && index.column() <= 3;
        if (role == Qt::TextAlignmentRole && count)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        // Must come after the alignment answer above, which has a role of its own. Roles not
        // handled get an empty value, which leaves the view to its defaults.
        if (role != Qt::DisplayRole) return {};
        const ShoppingRow& row = rows_[static_cast<size_t>(index.row())];
        switch (index.column()) {
        case 0:
            return row.name;
        case 1:
            return QString::number(row.onHand);
        case 2:
            return QString::number(row.minimum);
        case 3:
            return QString::number(row.toBuy);
        case 4:
            return row.location;
        // Column 5, the shop codes, is the one left over.
        default:
            return CodesText(row);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // A section outside the list gives an empty string, where indexing with [] would be out of
        // bounds.
        return Headings.value(section);
    }

private:
    const std::vector<ShoppingRow>& rows_;
};

// The hint is set twice, as the tooltip and as the "hint" property, so both must be changed
// together if it is ever changed later. The parent owns the button.
QPushButton* TextButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setProperty("hint", hint);
    button->setAccessibleName(AccessibleCaption(text));
    return button;
}

} // namespace

// The parameter is moved into rows_ first, so everything below must read rows_; the parameter no
// longer holds the list.
TDoKupieniaF::TDoKupieniaF(std::vector<ShoppingRow> rows, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)) {
    setObjectName("DoKupieniaF");
    setWindowTitle("Do kupienia");
    setFont(MainFont(false));
    resize(720, 420);

    DoKupieniaL =
        new QLabel(rows_.empty() ? QString("Żaden element nie jest poniżej swojego minimum")
                                 : QString("Elementy poniżej minimum: %1").arg(rows_.size()),
                   this);
    DoKupieniaL->setObjectName("DoKupieniaL");
    DoKupieniaL->setFont(MainFont(true));
    DoKupieniaLV = new QTreeView(this);
    DoKupieniaLV->setObjectName("DoKupieniaLV");
    DoKupieniaLV->setRootIsDecorated(false);
    // Every row is one line of text, so the view can take one height for all instead of measuring
    // each row of a long list.
    DoKupieniaLV->setUniformRowHeights(true);
    // A view does not take ownership of its model, so the view is given as the model's parent and
    // deletes it along with itself.
    DoKupieniaLV->setModel(new RowsModel(rows_, DoKupieniaLV));
    // The last of the six columns takes the width left over, which is why the loop below fits only
    // the first five.
    DoKupieniaLV->header()->setStretchLastSection(true);
    DoKupieniaLV->setAccessibleName("Do kupienia");
    // Measured on the rows in view, not on every row of a long list.
    for (int column = 0; column < 5; ++column)
        DoKupieniaLV->resizeColumnToContents(column);

    KopiujB = TextButton(this, "KopiujB", "Kopiuj jako tekst",
                         "Kopiuje listę do schowka, kolumny oddzielone tabulatorami");
    ZapiszCsvB = TextButton(this, "ZapiszCsvB", "Zapisz CSV...",
                            "Zapisuje listę jako plik CSV dla arkusza kalkulacyjnego");
    SklepL = new QLabel("Sklep:", this);
    SklepL->setObjectName("SklepL");
    SklepCB = new QComboBox(this);
    SklepCB->setObjectName("SklepCB");
    SklepCB->addItems(ShopsOf(rows_));
    SklepCB->setToolTip("Sklep, którego kody z synonimów (SKLEP:KOD) trafią do zamówienia");
    SklepCB->setProperty("hint", SklepCB->toolTip());
    NameByLabel(SklepCB, SklepL);
    ZapiszSklepB =
        TextButton(this, "ZapiszSklepB", "Zapisz zamówienie...",
                   "Zapisuje szybkie zamówienie wybranego sklepu: elementy z jego kodem");
    DoKupieniaOK = TextButton(this, "DoKupieniaOK", "Zamknij", "Zamyka listę zakupów");
    // The shops come from the codes found in the rows, so there may be none even when the list is
    // not empty. Disabling both controls then means ZapiszSklepBClick is never clicked with an
    // empty shop name.
    const bool anyShop = SklepCB->count() > 0;
    SklepCB->setEnabled(anyShop);
    ZapiszSklepB->setEnabled(anyShop);
    KopiujB->setEnabled(!rows_.empty());
    ZapiszCsvB->setEnabled(!rows_.empty());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KopiujB);
    buttons->addWidget(ZapiszCsvB);
    buttons->addSpacing(12);
    buttons->addWidget(SklepL);
    buttons->addWidget(SklepCB);
    buttons->addWidget(ZapiszSklepB);
    buttons->addStretch();
    buttons->addWidget(DoKupieniaOK);
    auto* layout = new QGridLayout(this);
    layout->addWidget(DoKupieniaL, 0, 0);
    layout->addWidget(DoKupieniaLV, 1, 0);
    layout->addLayout(buttons, 2, 0);

    connect(KopiujB, &QPushButton::clicked, this, [this] { KopiujBClick(); });
    connect(ZapiszCsvB, &QPushButton::clicked, this, [this] { ZapiszCsvBClick(); });
    connect(ZapiszSklepB, &QPushButton::clicked, this, [this] { ZapiszSklepBClick(); });
    connect(DoKupieniaOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TDoKupieniaF::KopiujBClick() {
    QGuiApplication::clipboard()->setText(ShoppingText(rows_));
}

void TDoKupieniaF::ZapiszCsvBClick() {
    // The path is empty when no file was chosen, and then nothing is written.
    const QString path = CurrentPlatform().SaveFileDialog(this, CsvFilters, "do_kupienia.csv");
    if (!path.isEmpty()) WriteChosen(path, ShoppingCsv(rows_));
}

void TDoKupieniaF::ZapiszSklepBClick() {
    const QString shop = SklepCB->currentText();
    // Only a suggested name: a shop "ABC" gives "zamowienie_abc.txt", so the symbol form is what
    // the user gets by leaving it as it is.
    const QString path = CurrentPlatform().SaveFileDialog(
        this, OrderFilters, QString("zamowienie_%1.txt").arg(shop.toLower()));
    if (path.isEmpty()) return;
    // The name's ending chooses the form, as the filters offer them.
    const bool csv = path.endsWith(".csv", Qt::CaseInsensitive);
    WriteChosen(path, csv ? ShopOrderCsv(rows_, shop) : ShopOrderText(rows_, shop));
}

void TDoKupieniaF::WriteChosen(const QString& path, const std::string& bytes) {
    try {
        SaveFile file(path, QDir::toNativeSeparators(path));
        file.Write(bytes);
        file.Finish();
        // Last on purpose: if Write or Finish throws, this is not reached and the file already
        // under that name is not replaced.
        file.Place();
    } catch (const FileError& error) {
        // Only a FileError is told to the user here; any other exception passes on to the caller.
        CurrentPlatform().ErrorBox(this, QString::fromStdString(error.what()), "Błąd zapisu");
    }
}

} // namespace wm
