#pragma once
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

// The whole stock as a spreadsheet's CSV and back: the Polish form out
// (semicolons, decimal comma, UTF-8 with its mark, CR LF), and in whatever a
// spreadsheet writes, previewed before anything changes.
namespace wm {

// The columns a stock CSV can hold, in the order the export writes them.
enum class CsvField {
    Skip,
    Name,
    Synonyms,
    Price,
    OnHand,
    Used,
    Description,
    Location,
    Minimum,
    Datasheet
};
inline constexpr CsvField ExportedFields[] = {
    CsvField::Name,     CsvField::Synonyms, CsvField::Price,
    CsvField::OnHand,   CsvField::Used,     CsvField::Description,
    CsvField::Location, CsvField::Minimum,  CsvField::Datasheet};
// The export's header text of a field ("Nazwa", ...); "pomiń" for Skip.
QString CsvFieldName(CsvField field);

// One row per kind in the kind list's order, each value as the stock writes
// it; values with a separator, a quote, a line break or a blank at an end
// are quoted, so that they read back as they stand.
// A byte array, as it can be made without writing it twice.
QByteArray StockCsv(Catalogue& stock);

// Writes the bytes as the file at path, whole or not at all; FileError
// names the file as the user chose it.
void WriteCsvFile(const QString& path, std::string_view bytes);

// A CSV file read for the import: its text with line feeds alone, the
// separator, the header's cells and the field each column's name stands for.
struct CsvTable {
    QString text;
    QChar separator = ';';
    QStringList header;
    std::vector<CsvField> columns;
    // Whether the header names a column of names; otherwise the user maps
    // the columns.
    bool HeaderKnown() const;
};
// UTF-8 (with or without its mark) when the bytes are valid UTF-8, otherwise
// Windows-1250; the first line is the header.
CsvTable ReadCsvTable(std::string_view bytes);

// What the import would do, row by row (rows are the file's line numbers).
struct ImportedKind {
    int row = 0;
    std::string line;
};
struct ChangedField {
    CsvField field = CsvField::Skip;
    QString before;
    QString after;
};
struct ChangedKind {
    int row = 0;
    size_t index = 0;
    std::string line;
    std::vector<ChangedField> fields;
};
struct RefusedRow {
    int row = 0;
    QString name;
    QString reason;
};
struct ImportPreview {
    std::vector<ImportedKind> added;
    std::vector<ChangedKind> changed;
    std::vector<RefusedRow> refused;
    // Rows naming a kind that holds those values already.
    int unchanged = 0;
    // Set when a quote never closed: the rows from its line on are not read.
    QString error;
};
// The columns are the table's own or those the user mapped, one per column.
// Columns missing from the file keep a changed kind's values; a new kind
// gets 0 pieces and price 0 where the file gives none.
ImportPreview PreviewImport(const CsvTable& table, const std::vector<CsvField>& columns,
                            const LineList& stock);

// Makes the preview's kinds, the new ones only or also the changed ones, as
// one step (the note names the file). Returns the number of kinds changed.
size_t ApplyImport(const ImportPreview& preview, bool onlyNew, StockChanges& changes,
                   const std::string& note);

} // namespace wm
