#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// Parts lists (bills of materials) that design tools export as CSV, read into
// edit lines "<i|QUANTITY|i> <n|NAME|n>". The text is Unicode: a name the code
// page cannot hold stays as it is in the memo and simply matches no kind,
// except for the ohm and Greek mu signs of values (see CodePageSigns).
namespace wm {

enum class BomProblem {
    None,
    NoNameColumn,  // no header line, or none naming a name column
    NoCountColumn, // neither a count column nor a references column
    UnclosedQuote,
    NoRows,
};

struct BomList {
    // One edit line per part, in the file's order.
    QStringList lines;
    // Rows left out, by reason.
    int notFitted = 0;
    int unnamed = 0;
    BomProblem problem = BomProblem::None;
    // The file's line (from 1) where the quote that was never closed opened.
    int problemLine = 0;
};

// The header names that pick each column, in order of preference; compared
// trimmed and without regard to case.
const QStringList& BomNameColumns();
// Columns that name a part where the name column's cell is empty or the header
// has none, in this order: a manufacturer's part number, which names exactly
// one part, before the tool's device name and a description, which rarely
// equal a kind's name.
const QStringList& BomNameFallbackColumns();
const QStringList& BomCountColumns();
const QStringList& BomReferenceColumns();

// A name ending in ".csv", in any case.
bool IsBomFileName(const QString& path);
// Whether the first non-empty line is a header with a name column and either
// a count or a references column.
bool StartsWithBomHeader(const QStringList& fileLines);
// The list read from a file's lines (already decoded, split at line breaks).
// The header is the first line that reads as one: lines before it, such as a
// tool's notes on the source and date, are skipped. Where the header comes
// again, a new table starts and only the last table is taken, so a tool that
// lists the parts one by one and then grouped counts each part once. With a
// problem the list has no lines.
BomList ReadBom(const QStringList& fileLines);

// A part's name with the signs of values that the code page cannot hold
// fitted to it: an ohm sign (U+03A9 or U+2126) after a value such as "10k",
// "4k7" or "120 " is dropped with the blanks before it, and the Greek mu
// becomes the micro sign. Any other such character is left as it is.
QString CodePageSigns(QString name);

// The number of references in a designator text: separated by commas or
// blanks, a range such as "R1-R5" counting 5. A count beyond the 32-bit range
// stops at the first number past it, which the analysis takes for no number.
qint64 CountReferences(QStringView references);

} // namespace wm
