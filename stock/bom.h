#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// Parts lists (bills of materials) that design tools export as CSV, read into
// edit lines "<i|QUANTITY|i> <n|NAME|n>". The text is Unicode: a name the code
// page cannot hold stays as it is in the memo and simply matches no kind.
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
const QStringList& BomCountColumns();
const QStringList& BomReferenceColumns();

// A name ending in ".csv", in any case.
bool IsBomFileName(const QString& path);
// Whether the first non-empty line is a header with a name column and either
// a count or a references column.
bool StartsWithBomHeader(const QStringList& fileLines);
// The list read from a file's lines (already decoded, split at line breaks).
// With a problem the list has no lines.
BomList ReadBom(const QStringList& fileLines);

// The number of references in a designator text: separated by commas or
// blanks, a range such as "R1-R5" counting 5. A count beyond the 32-bit range
// stops at the first number past it, which the analysis takes for no number.
qint64 CountReferences(QStringView references);

} // namespace wm
