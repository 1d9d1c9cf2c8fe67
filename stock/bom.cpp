#include "stock/bom.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace wm {
namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= 32;
}

QStringView TrimView(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

// A record's fields, read from the header line on. Records end at a line
// break outside quotes; the lines come joined by '\n', whatever the file used.
class RecordReader {
public:
    RecordReader(QString text, QChar separator, int firstLine)
        : text_(std::move(text)), separator_(separator), line_(firstLine) {}

    // False at the end of the text or at a quote never closed (see unclosedAt).
    bool Next(std::vector<QString>& fields) {
        fields.clear();
        if (pos_ >= text_.size() || unclosedAt > 0) return false;
        for (;;) {
            QString field;
            if (!ReadField(field)) return false;
            fields.push_back(std::move(field));
            if (pos_ >= text_.size()) return true;
            const QChar end = text_.at(pos_++);
            if (end == '\n') {
                ++line_;
                return true;
            }
        }
    }

    // The line where a quote never closed opened; 0 while none did.
    int unclosedAt = 0;

private:
    bool AtFieldEnd() const {
        return pos_ >= text_.size() || text_.at(pos_) == separator_ || text_.at(pos_) == '\n';
    }

    // Leaves pos_ on the separator or line break that ends the field.
    bool ReadField(QString& field) {
        const qsizetype start = pos_;
        while (!AtFieldEnd() && IsBlank(text_.at(pos_)))
            ++pos_;
        if (pos_ >= text_.size() || text_.at(pos_) != '"') {
            while (!AtFieldEnd())
                ++pos_;
            field = TrimView(QStringView(text_).sliced(start, pos_ - start)).toString();
            return true;
        }
        const int opened = line_;
        ++pos_;
        for (;;) {
            const qsizetype quote = text_.indexOf('"', pos_);
            if (quote < 0) {
                unclosedAt = opened;
                return false;
            }
            const QStringView part = QStringView(text_).sliced(pos_, quote - pos_);
            line_ += static_cast<int>(part.count('\n'));
            field += part;
            pos_ = quote + 1;
            if (pos_ < text_.size() && text_.at(pos_) == '"') {
                field += '"';
                ++pos_;
                continue;
            }
            break;
        }
        // Text after the closing quote is kept, as lenient readers do.
        const qsizetype rest = pos_;
        while (!AtFieldEnd())
            ++pos_;
        field += TrimView(QStringView(text_).sliced(rest, pos_ - rest));
        return true;
    }

    QString text_;
    QChar separator_;
    int line_;
    qsizetype pos_ = 0;
};

// The separator used most often in the line outside quotes; on a tie the one
// less likely to stand inside a column's name.
QChar SeparatorOf(QStringView header) {
    constexpr std::array<char16_t, 3> candidates = {u'\t', u';', u','};
    std::array<int, 3> uses{};
    bool quoted = false;
    for (const QChar c : header) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (size_t k = 0; k < candidates.size(); ++k)
            uses[k] += c == candidates[k] ? 1 : 0;
    }
    const auto most = std::max_element(uses.begin(), uses.end());
    return *most > 0 ? QChar(candidates[static_cast<size_t>(most - uses.begin())]) : QChar(',');
}

qsizetype FirstNonEmpty(const QStringList& lines) {
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (!TrimView(lines[k]).isEmpty()) return k;
    return -1;
}

QStringList Lowered(const QStringList& names) {
    QStringList lowered;
    for (const QString& name : names)
        lowered.push_back(name.toLower());
    return lowered;
}

// The first column whose trimmed name is the earliest of the wanted names.
int ColumnOf(const std::vector<QString>& header, const QStringList& wanted) {
    for (const QString& name : Lowered(wanted)) {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c] == name) return static_cast<int>(c);
    }
    return -1;
}

struct Columns {
    int name = -1, count = -1, references = -1, notFitted = -1;
};

struct Header {
    RecordReader reader;
    Columns columns;
};

// The reader placed after the header, with the header's columns; no header
// line gives no reader.
std::optional<Header> ReadHeader(const QStringList& lines) {
    const qsizetype first = FirstNonEmpty(lines);
    if (first < 0) return std::nullopt;
    Header found{RecordReader(lines.mid(first).join('\n'), SeparatorOf(lines[first]),
                              static_cast<int>(first) + 1),
                 {}};
    std::vector<QString> header;
    if (!found.reader.Next(header)) return found;
    for (QString& name : header)
        name = TrimView(name).toString().toLower();
    static const QStringList notFitted = {"DNP", "Do Not Place", "Not Fitted"};
    found.columns = {ColumnOf(header, BomNameColumns()), ColumnOf(header, BomCountColumns()),
                     ColumnOf(header, BomReferenceColumns()), ColumnOf(header, notFitted)};
    return found;
}

bool MarkedNotFitted(QStringView text) {
    const QString value = TrimView(text).toString().toLower();
    return !value.isEmpty() && value != u"0" && value != u"no" && value != u"nie" &&
           value != u"false";
}

// A line break inside the text would split the memo's line.
QString OnOneLine(QStringView text) {
    QString line = text.toString();
    for (QChar& c : line)
        if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' ||
            c == QChar(char16_t(0x85)) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = ' ';
    return TrimView(line).toString();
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
    static const QStringList names = {"Value", "Wartość",   "Comment", "Nazwa",
                                      "Name",  "Part Name", "Item",    "Part"};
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
    const std::optional<Header> header = ReadHeader(fileLines);
    return header && header->columns.name >= 0 &&
           (header->columns.count >= 0 || header->columns.references >= 0);
}

qint64 CountReferences(QStringView references) {
    // "R1 - R5" is one range; an en dash stands for a hyphen.
    QString text = references.toString();
    text.replace(QChar(char16_t(0x2013)), '-');
    QString joined;
    joined.reserve(text.size());
    for (qsizetype k = 0; k < text.size();) {
        if (!IsBlank(text.at(k))) {
            joined += text.at(k++);
            continue;
        }
        while (k < text.size() && IsBlank(text.at(k)))
            ++k;
        const bool aroundDash =
            (!joined.isEmpty() && joined.back() == '-') || (k < text.size() && text.at(k) == '-');
        if (!aroundDash) joined += ' ';
    }
    qint64 count = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= joined.size(); ++k) {
        if (k < joined.size() && joined.at(k) != ',' && joined.at(k) != ';' &&
            !IsBlank(joined.at(k)))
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
    std::optional<Header> header = ReadHeader(fileLines);
    const auto fail = [&](BomProblem problem) {
        bom = BomList{};
        bom.problem = problem;
        if (header) bom.problemLine = header->reader.unclosedAt;
        return bom;
    };
    if (header && header->reader.unclosedAt > 0) return fail(BomProblem::UnclosedQuote);
    if (!header || header->columns.name < 0) return fail(BomProblem::NoNameColumn);
    const Columns columns = header->columns;
    if (columns.count < 0 && columns.references < 0) return fail(BomProblem::NoCountColumn);

    int rows = 0;
    std::vector<QString> fields;
    while (header->reader.Next(fields)) {
        if (std::all_of(fields.begin(), fields.end(),
                        [](const QString& field) { return TrimView(field).isEmpty(); }))
            continue;
        ++rows;
        const auto cell = [&](int column) {
            return column >= 0 && static_cast<size_t>(column) < fields.size()
                       ? QStringView(fields[static_cast<size_t>(column)])
                       : QStringView();
        };
        if (MarkedNotFitted(cell(columns.notFitted))) {
            ++bom.notFitted;
            continue;
        }
        const QString name = OnOneLine(cell(columns.name));
        if (name.isEmpty()) {
            ++bom.unnamed;
            continue;
        }
        QString quantity = OnOneLine(cell(columns.count));
        // A count left empty is made from the references where there are any.
        if (quantity.isEmpty() && columns.references >= 0)
            quantity = QString::number(CountReferences(cell(columns.references)));
        bom.lines.push_back("<i|" + quantity + "|i> <n|" + name + "|n>");
    }
    if (header->reader.unclosedAt > 0) return fail(BomProblem::UnclosedQuote);
    if (rows == 0) return fail(BomProblem::NoRows);
    return bom;
}

} // namespace wm
