/*
 * Shows the history of changes in a table: the selected kind's entries, or, once text is typed,
 * those whose note matches it. The dialog keeps the whole list it was given and filters it anew in
 * ShowEntries at each change of the search text, so no view depends on the one before. ChangesText
 * turns an entry's changed fields into the text of the last column. The controls have no layout,
 * so PlaceControls sets their geometry at construction and again after each resize.
 */
#include "kinds/ui/HistoryDialog.h"

#include "store/codepage.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

namespace wm {
namespace {

// A key without a name here shows as its own letter, so its change is still listed.
QString FieldName(char key) {
    switch (key) {
    case 'n':
        return "nazwa";
    case 'i':
        return "stan";
    case 'u':
        return "użyte";
    case 's':
        return "synonimy";
    case 'o':
        return "opis";
    case 'c':
        return "cena";
    case 'l':
        return "lokalizacja";
    case 'm':
        return "minimum";
    case 'k':
        return "karta katalogowa";
    default:
        return QString(QChar(key));
    }
}

// Texts are quoted so that an empty one still shows; counts and prices are not.
QString FieldValue(char key, const std::string& value) {
    const QString text = ToUnicode(value);
    // Emptying a location "A1" reads „A1” → „”, while a minimum of 5 stays a bare 5.
    return key == 'i' || key == 'u' || key == 'c' || key == 'm' ? text : "„" + text + "”";
}

} // namespace

QString ChangesText(const HistoryEntry& entry) {
    QStringList parts;
    for (const FieldChange& change : entry.changes)
        parts.push_back(FieldName(change.key) + ": " + FieldValue(change.key, change.before) +
                        " → " + FieldValue(change.key, change.after));
    // An entry without changes gives an empty string, which leaves its cell blank.
    return parts.join("; ");
}

THistoriaF::THistoriaF(std::vector<HistoryEntry> entries, std::string kindName, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), kindName_(std::move(kindName)) {
    setObjectName("HistoriaF");
    setWindowTitle("Historia");
    setFont(MainFont(false));
    resize(640, 400);
    setMinimumSize(420, 240);

    HistoriaL = new QLabel(this);
    HistoriaL->setObjectName("HistoriaL");
    HistoriaL->setFont(MainFont(true));
    HistoriaLV = new QTreeWidget(this);
    HistoriaLV->setObjectName("HistoriaLV");
    HistoriaLV->setRootIsDecorated(false);
    HistoriaLV->setUniformRowHeights(true);
    HistoriaLV->setHeaderLabels({"Data", "Co", "Ilość", "Element", "Do czego", "Zmiany"});
    HistoriaLV->header()->setStretchLastSection(true);
    NameByLabel(HistoriaLV, HistoriaL);
    SzukajNotatkiL = new QLabel("Szukaj w notatkach:", this);
    SzukajNotatkiL->setObjectName("SzukajNotatkiL");
    SzukajNotatkiE = new QLineEdit(this);
    SzukajNotatkiE->setObjectName("SzukajNotatkiE");
    SzukajNotatkiE->setToolTip("Pokazuje wpisy wszystkich elementów, których notatka (Do czego) "
                               "zawiera wpisany tekst");
    NameByLabel(SzukajNotatkiE, SzukajNotatkiL);
    HistoriaOK = Make<QToolButton>(this, "HistoriaOK", 0, 0, 36, 36);
    HistoriaOK->setAutoRaise(true);
    HistoriaOK->setIcon(ButtonPicture("StanyOK"));
    HistoriaOK->setIconSize(QSize(24, 24));
    HistoriaOK->setToolTip("Zamyka historię");
    HistoriaOK->setAccessibleName("Zamyka historię");
    connect(HistoriaOK, &QToolButton::clicked, this, &QDialog::accept);
    connect(SzukajNotatkiE, &QLineEdit::textChanged, this, [this] { ShowEntries(); });

    PlaceControls();
    // Reads the search field and fills the label and the list, so it has to come after all three
    // are made.
    ShowEntries();
    SzukajNotatkiE->setFocus();
}

void THistoriaF::PlaceControls() {
    // The list takes what the dialog's size leaves.
    const int w = width();
    const int h = height();
    HistoriaL->setGeometry(8, 8, w - 16, 18);
    // The 84 is the 30 above the list plus 54 for the bottom row. At 640 by 400 the list runs from
    // 30 to 346 and the button starts at 350; the search field ends at 584, 12 short of the
    // button.
    HistoriaLV->setGeometry(8, 30, w - 16, h - 84);
    SzukajNotatkiL->setGeometry(8, h - 44, 130, 24);
    SzukajNotatkiE->setGeometry(140, h - 44, w - 196, 24);
    HistoriaOK->setGeometry(w - 44, h - 50, 36, 36);
}

void THistoriaF::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
}

void THistoriaF::ShowEntries() {
    const QString typed = SzukajNotatkiE->text().trimmed();
    // Blanks alone are no search, so emptying the field brings the selected kind's history back.
    const bool byNote = !typed.isEmpty();
    // The entries hold encoded text, so the typed text is converted to match before the search.
    const std::vector<HistoryEntry> shown =
        byNote ? NoteHistory(entries_, FromUnicode(typed)) : KindHistory(entries_, kindName_);
    if (byNote)
        HistoriaL->setText(QString("Wpisy z notatką „%1”: %2").arg(typed).arg(shown.size()));
    else if (kindName_.empty())
        HistoriaL->setText("Nie zaznaczono elementu");
    else
        HistoriaL->setText(
            QString("Historia elementu %1: %2 wpisów").arg(ToUnicode(kindName_)).arg(shown.size()));
    HistoriaLV->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(shown.size()));
    for (const HistoryEntry& entry : shown) {
        // Only these two sorts of entry show a number of pieces; for others the cell stays blank.
        const bool counted = entry.what == HistoryWhat::Added || entry.what == HistoryWhat::Taken;
        rows.push_back(new QTreeWidgetItem(
            QStringList{QString::fromStdString(entry.when), WhatText(entry),
                        counted ? QString::number(entry.pieces) : QString(), ToUnicode(entry.name),
                        ToUnicode(entry.note), ChangesText(entry)}));
    }
    // The tree owns the rows from here on, and the clear() of the next call deletes them.
    HistoriaLV->addTopLevelItems(rows);
    // The element column tells the kinds apart only in a search of notes.
    HistoriaLV->setColumnHidden(3, !byNote);
    // Column 5, the changes, is left out because it stretches over the remaining width.
    for (int column = 0; column < 5; ++column)
        HistoriaLV->resizeColumnToContents(column);
}

} // namespace wm
