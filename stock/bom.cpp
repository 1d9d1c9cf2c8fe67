#include "stock/bom.h"

#include "store/csv.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace wm {
namespace {

qsizetype FirstNonEmpty(const QStringList& lines) {
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (!CsvTrim(lines[k]).isEmpty()) return k;
    return -1;
}

QStringList Lowered(const QStringList& names) {
    QStringList lowered;
    for (const QString& name : names)
        lowered.push_back(name.toLower());
    return lowered;
}

int ColumnNamed(const std::vector<QString>& header, const QString& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() ? -1 : static_cast<int>(at - header.begin());
}

// The first column whose name is the earliest of the wanted names, given in
// lower case.
int ColumnOf(const std::vector<QString>& header, const QStringList& wanted) {
    for (const QString& name : wanted)
        if (const int column = ColumnNamed(header, name); column >= 0) return column;
    return -1;
}

struct Columns {
    int name = -1, count = -1, references = -1, notFitted = -1;
    // The header's fallback name columns, in their order of preference.
    std::vector<int> fallbacks;

    bool Named() const { return name >= 0 || !fallbacks.empty(); }
    bool Counted() const { return count >= 0 || references >= 0; }
};

// The header's names, trimmed and lowered, from the reader's next record;
// false when its quote never closes.
bool ReadNames(CsvRecords& reader, std::vector<QString>& names) {
    std::vector<QStringView> fields;
    names.clear();
    if (!reader.Next(fields)) return reader.unclosedAt == 0;
    names.reserve(fields.size());
    for (const QStringView name : fields)
        names.push_back(CsvTrim(name).toString().toLower());
    return true;
}

Columns ColumnsOf(const std::vector<QString>& names) {
    // Lowered once: every line before a header is tried as one.
    static const QStringList name = Lowered(BomNameColumns());
    static const QStringList count = Lowered(BomCountColumns());
    static const QStringList references = Lowered(BomReferenceColumns());
    static const QStringList notFitted = Lowered({"DNP", "Do Not Place", "Not Fitted"});
    static const QStringList fallbacks = Lowered(BomNameFallbackColumns());
    Columns columns{ColumnOf(names, name),
                    ColumnOf(names, count),
                    ColumnOf(names, references),
                    ColumnOf(names, notFitted),
                    {}};
    for (const QString& fallback : fallbacks)
        if (const int column = ColumnNamed(names, fallback); column >= 0)
            columns.fallbacks.push_back(column);
    return columns;
}

// The line of the header: the first that reads as one, whatever lines a tool
// writes before it; with none, the first non-empty line, which then tells what
// is missing. A quote left open on its line ends the search there, as the
// header may go on past it.
qsizetype HeaderLine(const QStringList& lines) {
    const qsizetype first = FirstNonEmpty(lines);
    if (first < 0) return first;
    std::vector<QString> names;
    for (qsizetype k = first; k < lines.size(); ++k) {
        if (CsvTrim(lines[k]).isEmpty()) continue;
        CsvRecords reader(lines[k], CsvSeparatorOf(lines[k]), static_cast<int>(k) + 1);
        if (!ReadNames(reader, names)) return k;
        const Columns columns = ColumnsOf(names);
        if (columns.Named() && columns.Counted()) return k;
    }
    return first;
}

struct Header {
    CsvRecords reader;
    Columns columns;
    std::vector<QString> names;
};

// The reader placed after the header, with the header's columns; no header
// line gives no reader. Only the first non-empty line is read when the rest
// of the text is not wanted.
std::optional<Header> ReadHeader(const QStringList& lines, bool headerOnly) {
    const qsizetype first = headerOnly ? FirstNonEmpty(lines) : HeaderLine(lines);
    if (first < 0) return std::nullopt;
    Header found{CsvRecords(headerOnly ? lines[first] : lines.mid(first).join('\n'),
                            CsvSeparatorOf(lines[first]), static_cast<int>(first) + 1),
                 {},
                 {}};
    if (ReadNames(found.reader, found.names)) found.columns = ColumnsOf(found.names);
    return found;
}

// Whether the record repeats the header's names.
bool IsHeaderAgain(const std::vector<QStringView>& fields, const std::vector<QString>& names) {
    if (fields.size() != names.size()) return false;
    for (size_t k = 0; k < fields.size(); ++k)
        if (CsvTrim(fields[k]).compare(names[k], Qt::CaseInsensitive) != 0) return false;
    return true;
}

bool MarkedNotFitted(QStringView text) {
    text = CsvTrim(text);
    if (text.isEmpty()) return false;
    for (const QStringView no : {u"0", u"no", u"nie", u"false"})
        if (text.compare(no, Qt::CaseInsensitive) == 0) return false;
    return true;
}

// A line break inside the text would split the memo's line.
QString OnOneLine(QStringView text) {
    QString line = CsvTrim(text).toString();
    bool changed = false;
    for (QChar& c : line)
        if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' ||
            c == QChar(char16_t(0x85)) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = ' ';
            changed = true;
        }
    return changed ? CsvTrim(line).toString() : line;
}

constexpr char16_t Ohm = 0x03A9;
constexpr char16_t OhmSign = 0x2126;
constexpr char16_t GreekMu = 0x03BC;
constexpr char16_t MicroSign = 0x00B5;

bool IsDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// Whether the text ends in a value: digits, then blanks and at most one
// multiplier letter ("10k", "4k7", "1,5 k", "120 ").
bool EndsWithValue(QStringView text) {
    while (!text.isEmpty() && CsvBlank(text.back()))
        text.chop(1);
    if (!text.isEmpty() && QStringView(u"pnuµmkKMG").contains(text.back())) {
        text.chop(1);
        while (!text.isEmpty() && CsvBlank(text.back()))
            text.chop(1);
    }
    return !text.isEmpty() && IsDigit(text.back());
}

constexpr qint64 BeyondRange = qint64(std::numeric_limits<qint32>::max()) + 1;

// "R12" as the letters and the number; no number gives -1.
qint64 NumberAtEnd(QStringView reference, QStringView* prefix) {
    qsizetype digits = reference.size();
    while (digits > 0 && reference.at(digits - 1) >= '0' && reference.at(digits - 1) <= '9')
        --digits;
    *prefix = reference.first(digits);
    if (digits == reference.size()) return -1;
    bool ok = false;
    const qint64 number = reference.sliced(digits).toLongLong(&ok);
    return ok ? std::min(number, BeyondRange) : BeyondRange;
}

qint64 ReferencesIn(QStringView token) {
    const qsizetype dash = token.indexOf('-');
    if (dash <= 0 || token.lastIndexOf('-') != dash) return 1;
    QStringView firstPrefix, lastPrefix;
    const qint64 first = NumberAtEnd(token.first(dash), &firstPrefix);
    const qint64 last = NumberAtEnd(token.sliced(dash + 1), &lastPrefix);
    if (first < 0 || last < 0) return 1;
    if (!lastPrefix.isEmpty() && lastPrefix.compare(firstPrefix, Qt::CaseInsensitive) != 0)
        return 1;
    return (first <= last ? last - first : first - last) + 1;
}

} // namespace

const QStringList& BomNameColumns() {
    static const QStringList names = {"Value",     "Wartość",     "Comment", "Nazwa", "Name",
                                      "Part Name", "Designation", "Item",    "Part"};
    return names;
}

const QStringList& BomNameFallbackColumns() {
    static const QStringList names = {"Manufacturer Part", "Part Number", "Device", "Description"};
    return names;
}

const QStringList& BomCountColumns() {
    static const QStringList names = {"Qty",   "Quantity", "Qnty", "Quantity Per PCB",
                                      "Ilość", "Ilosc",    "Szt",  "Sztuk"};
    return names;
}

const QStringList& BomReferenceColumns() {
    static const QStringList names = {"Reference",  "References",  "Refs",      "Ref",
                                      "Designator", "Designators", "Oznaczenie"};
    return names;
}

bool IsBomFileName(const QString& path) {
    return path.endsWith(".csv", Qt::CaseInsensitive);
}

bool StartsWithBomHeader(const QStringList& fileLines) {
    const std::optional<Header> header = ReadHeader(fileLines, true);
    return header && header->columns.Named() && header->columns.Counted();
}

QString CodePageSigns(QString name) {
    const auto sign = [](QChar c) { return c == Ohm || c == OhmSign || c == GreekMu; };
    if (std::none_of(name.cbegin(), name.cend(), sign)) return name;
    // Written over in place: the text kept never runs ahead of the text read.
    qsizetype kept = 0;
    for (qsizetype k = 0; k < name.size(); ++k) {
        const QChar c = name.at(k);
        if ((c == Ohm || c == OhmSign) && EndsWithValue(QStringView(name).first(kept))) {
            while (CsvBlank(name.at(kept - 1)))
                --kept;
            continue;
        }
        name[kept++] = c == GreekMu ? QChar(MicroSign) : c;
    }
    name.truncate(kept);
    return name;
}

qint64 CountReferences(QStringView references) {
    // "R1 - R5" is one range; an en dash stands for a hyphen.
    QString text = references.toString();
    text.replace(QChar(char16_t(0x2013)), '-');
    QString joined;
    joined.reserve(text.size());
    for (qsizetype k = 0; k < text.size();) {
        if (!CsvBlank(text.at(k))) {
            joined += text.at(k++);
            continue;
        }
        while (k < text.size() && CsvBlank(text.at(k)))
            ++k;
        const bool aroundDash =
            (!joined.isEmpty() && joined.back() == '-') || (k < text.size() && text.at(k) == '-');
        if (!aroundDash) joined += ' ';
    }
    qint64 count = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= joined.size(); ++k) {
        if (k < joined.size() && joined.at(k) != ',' && joined.at(k) != ';' &&
            !CsvBlank(joined.at(k)))
            continue;
        if (k > start)
            count = std::min(count + ReferencesIn(QStringView(joined).sliced(start, k - start)),
                             BeyondRange);
        start = k + 1;
    }
    return count;
}

BomList ReadBom(const QStringList& fileLines) {
    BomList bom;
    std::optional<Header> header = ReadHeader(fileLines, false);
    const auto fail = [&](BomProblem problem) {
        bom = BomList{};
        bom.problem = problem;
        if (header) bom.problemLine = header->reader.unclosedAt;
        return bom;
    };
    if (header && header->reader.unclosedAt > 0) return fail(BomProblem::UnclosedQuote);
    if (!header || !header->columns.Named()) return fail(BomProblem::NoNameColumn);
    const Columns columns = header->columns;
    if (!columns.Counted()) return fail(BomProblem::NoCountColumn);

    int rows = 0;
    std::vector<QStringView> fields;
    while (header->reader.Next(fields)) {
        if (std::all_of(fields.begin(), fields.end(),
                        [](QStringView field) { return CsvTrim(field).isEmpty(); }))
            continue;
        if (IsHeaderAgain(fields, header->names)) {
            bom = BomList{};
            rows = 0;
            continue;
        }
        ++rows;
        const auto cell = [&](int column) {
            return column >= 0 && static_cast<size_t>(column) < fields.size()
                       ? fields[static_cast<size_t>(column)]
                       : QStringView();
        };
        if (MarkedNotFitted(cell(columns.notFitted))) {
            ++bom.notFitted;
            continue;
        }
        QString name = OnOneLine(cell(columns.name));
        for (size_t k = 0; name.isEmpty() && k < columns.fallbacks.size(); ++k)
            name = OnOneLine(cell(columns.fallbacks[k]));
        name = CodePageSigns(std::move(name));
        if (name.isEmpty()) {
            ++bom.unnamed;
            continue;
        }
        QString quantity = OnOneLine(cell(columns.count));
        // A count left empty is made from the references where there are any.
        if (quantity.isEmpty() && columns.references >= 0)
            quantity = QString::number(CountReferences(cell(columns.references)));
        QString line;
        line.reserve(quantity.size() + name.size() + 14);
        line.append(u"<i|").append(quantity).append(u"|i> <n|").append(name).append(u"|n>");
        bom.lines.push_back(std::move(line));
    }
    if (header->reader.unclosedAt > 0) return fail(BomProblem::UnclosedQuote);
    if (rows == 0) return fail(BomProblem::NoRows);
    return bom;
}

} // namespace wm
