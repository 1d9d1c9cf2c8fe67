/*
 * Lets the user look through a CSV import and choose how much of it to take. The table read from
 * the file and the field chosen for each column go through PreviewImport, and its result fills
 * three lists, the tab titles and the summary. When the header is not known, BuildMapping adds a
 * box per column, and each new choice runs ShowPreview again. The buttons only record the choice
 * and close the dialog; nothing here changes the stock.
 */
#include "kinds/ui/ImportCsvDialog.h"

#include "store/codepage.h"
#include "store/tagged.h"
#include "widgets/Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace wm {
namespace {

// Skip stands first because a combo box selects its first item, so each new box starts on it.
constexpr CsvField MappedFields[] = {CsvField::Skip,        CsvField::Name,     CsvField::Synonyms,
                                     CsvField::Price,       CsvField::OnHand,   CsvField::Used,
                                     CsvField::Description, CsvField::Location, CsvField::Minimum,
                                     CsvField::Datasheet};

QTreeWidget* List(QWidget* parent, const char* name, const QStringList& header) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(header);
    list->header()->setStretchLastSection(true);
    return list;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(text);
    return button;
}

// A note under a list cut at MostShown rows.
void NoteRest(QTreeWidget* list, size_t total) {
    // The total counts entries, not rows: a changed kind with three changed fields fills three
    // rows but counts once. A total equal to MostShown adds no note. The item is appended to the
    // list, so the call has to follow the loop that fills it.
    if (total > static_cast<size_t>(TImportCsvF::MostShown))
        new QTreeWidgetItem(list,
                            {"", QString("… i %1 więcej").arg(total - TImportCsvF::MostShown)});
}

} // namespace

// columns_ starts as a copy taken from table_, not from the parameter, which has been moved from
// by then; table_ must therefore be initialised first.
TImportCsvF::TImportCsvF(CsvTable table, const LineList& stock, QWidget* parent)
    : QDialog(parent), table_(std::move(table)), stock_(stock), columns_(table_.columns) {
    setObjectName("ImportCsvF");
    setWindowTitle("Import z CSV");
    setFont(MainFont(false));
    resize(720, 440);
    setMinimumSize(480, 300);

    auto* layout = new QVBoxLayout(this);
    PodsumowanieL = new QLabel(this);
    PodsumowanieL->setObjectName("PodsumowanieL");
    layout->addWidget(PodsumowanieL);
    // Called here because widgets stack in the order they are added: the mapping lands between the
    // summary and the tabs. It also needs the dialog's layout to exist already.
    BuildMapping();
    ImportTC = new QTabWidget(this);
    ImportTC->setObjectName("ImportTC");
    NoweLV = List(ImportTC, "NoweLV",
                  {"Wiersz", "Nazwa", "Synonimy", "Cena", "Dostępne", "Lokalizacja", "Opis"});
    ZmienioneLV = List(ImportTC, "ZmienioneLV", {"Wiersz", "Nazwa", "Pole", "Było", "Będzie"});
    OdrzuconeLV = List(ImportTC, "OdrzuconeLV", {"Wiersz", "Nazwa", "Powód"});
    ImportTC->addTab(NoweLV, "Nowe");
    ImportTC->addTab(ZmienioneLV, "Zmienione");
    ImportTC->addTab(OdrzuconeLV, "Odrzucone");
    NoweLV->setAccessibleName("Nowe");
    ZmienioneLV->setAccessibleName("Zmienione");
    OdrzuconeLV->setAccessibleName("Odrzucone");
    layout->addWidget(ImportTC, 1);

    auto* buttons = new QHBoxLayout;
    ZastosujWszystkoB = Button(this, "ZastosujWszystkoB", "Zastosuj wszystko",
                               "Dodaje nowe rodzaje i zmienia istniejące, jednym krokiem");
    TylkoNoweB = Button(this, "TylkoNoweB", "Tylko nowe",
                        "Dodaje tylko nowe rodzaje; istniejące zostają bez zmian");
    AnulujB = Button(this, "AnulujB", "Anuluj", "Zamyka bez zmian w magazynie");
    buttons->addStretch(1);
    for (QPushButton* button : {ZastosujWszystkoB, TylkoNoweB, AnulujB})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(ZastosujWszystkoB, &QPushButton::clicked, this, [this] {
        // The choice is stored before accept(), which closes the dialog.
        onlyNew_ = false;
        accept();
    });
    connect(TylkoNoweB, &QPushButton::clicked, this, [this] {
        onlyNew_ = true;
        accept();
    });
    connect(AnulujB, &QPushButton::clicked, this, &QDialog::reject);
    // The first preview needs the lists, the summary and the buttons, so it comes last.
    ShowPreview();
}

// With a known header this adds nothing, and columns_ stays as read from the file. Otherwise the
// header's cells become labels in the grid's first row, each above its box. columns_ must hold an
// entry for every header cell, as a box writes to the entry at its own index.
void TImportCsvF::BuildMapping() {
    if (table_.HeaderKnown()) return;
    KolumnyL = new QLabel("Nieznany nagłówek: wskaż, co jest w każdej kolumnie pliku.", this);
    KolumnyL->setObjectName("KolumnyL");
    layout()->addWidget(KolumnyL);
    auto* grid = new QGridLayout;
    for (qsizetype c = 0; c < table_.header.size(); ++c) {
        auto* label = new QLabel(table_.header[c], this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString("KolumnaCB%1").arg(c));
        combo->setAccessibleName(table_.header[c]);
        // The field travels as the item's data, so the choice does not depend on the item's
        // position or its text.
        for (const CsvField field : MappedFields)
            combo->addItem(CsvFieldName(field), static_cast<int>(field));
        grid->addWidget(label, 0, static_cast<int>(c));
        grid->addWidget(combo, 1, static_cast<int>(c));
        KolumnyCB.push_back(combo);
        // Connected only after the items are in: adding the first one already changes the current
        // index, and ShowPreview would then run before the lists are made.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, c, combo] {
            columns_[static_cast<size_t>(c)] = static_cast<CsvField>(combo->currentData().toInt());
            ShowPreview();
        });
    }
    // The cast is needed because layout() returns a plain QLayout, which has no addLayout.
    qobject_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

// Computes the whole preview afresh and keeps it in preview_. The lists stop at MostShown entries,
// but the counts in the tabs and the summary cover everything.
void TImportCsvF::ShowPreview() {
    preview_ = PreviewImport(table_, columns_, stock_);
    NoweLV->clear();
    ZmienioneLV->clear();
    OdrzuconeLV->clear();
    const auto shown = [](size_t k) { return k < static_cast<size_t>(MostShown); };
    for (size_t k = 0; k < preview_.added.size() && shown(k); ++k) {
        const ImportedKind& kind = preview_.added[k];
        QStringList cells{QString::number(kind.row)};
        // The keys follow the header of NoweLV after the row number: name, synonyms, price,
        // pieces, location, description. A change to one order needs the same change to the other.
        for (const char key : std::string_view("nscilo"))
            cells.push_back(ToUnicode(TagValue(kind.line, key)));
        new QTreeWidgetItem(NoweLV, cells);
    }
    NoteRest(NoweLV, preview_.added.size());
    for (size_t k = 0; k < preview_.changed.size() && shown(k); ++k) {
        const ChangedKind& kind = preview_.changed[k];
        const QString name = ToUnicode(TagValue(kind.line, 'n'));
        // One row per changed field, with the row number and the name repeated on each.
        for (const ChangedField& field : kind.fields)
            new QTreeWidgetItem(ZmienioneLV,
                                {QString::number(kind.row), name, CsvFieldName(field.field),
                                 field.before, field.after});
    }
    NoteRest(ZmienioneLV, preview_.changed.size());
    for (size_t k = 0; k < preview_.refused.size() && shown(k); ++k) {
        const RefusedRow& row = preview_.refused[k];
        new QTreeWidgetItem(OdrzuconeLV, {QString::number(row.row), row.name, row.reason});
    }
    NoteRest(OdrzuconeLV, preview_.refused.size());
    // The indexes are those of the addTab calls in the constructor.
    ImportTC->setTabText(0, QString("Nowe (%1)").arg(preview_.added.size()));
    ImportTC->setTabText(1, QString("Zmienione (%1)").arg(preview_.changed.size()));
    ImportTC->setTabText(2, QString("Odrzucone (%1)").arg(preview_.refused.size()));
    QString summary = QString("Nowych rodzajów: %1, zmienionych: %2, bez zmian: %3, odrzuconych "
                              "wierszy: %4.")
                          .arg(preview_.added.size())
                          .arg(preview_.changed.size())
                          .arg(preview_.unchanged)
                          .arg(preview_.refused.size());
    if (!preview_.error.isEmpty()) summary += "\n" + preview_.error;
    // Asked for only while the boxes are shown and none of them is set to the name; picking it
    // runs this again and the line goes.
    if (!table_.HeaderKnown() &&
        std::find(columns_.begin(), columns_.end(), CsvField::Name) == columns_.end())
        summary += "\nWskaż kolumnę z nazwą (Nazwa).";
    PodsumowanieL->setText(summary);
    // Changed kinds alone are enough for the first button but not for the second, which takes new
    // kinds only. With 0 new and 3 changed, only the first can be clicked.
    ZastosujWszystkoB->setEnabled(!preview_.added.empty() || !preview_.changed.empty());
    TylkoNoweB->setEnabled(!preview_.added.empty());
}

} // namespace wm
