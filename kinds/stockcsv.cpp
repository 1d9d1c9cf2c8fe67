#include "kinds/stockcsv.h"

#include "catalogue/parallel.h"
#include "kinds/kindeditor.h"
#include "store/codepage.h"
#include "store/csv.h"
#include "store/largepages.h"
#include "store/numbers.h"
#include "store/savefile.h"
#include "store/tagged.h"

#include <QDir>
#include <QStringDecoder>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace wm {
namespace {

// The kind line's key of each exported field, in the export's order.
constexpr std::string_view ExportKeys = "nsciuolmk";

char KeyOf(CsvField field) {
    for (size_t k = 0; k < std::size(ExportedFields); ++k)
        if (ExportedFields[k] == field) return ExportKeys[k];
    return 0;
}

// Each byte of the code page as UTF-8: the export converts the lines' bytes
// straight, without a QString per value.
struct Utf8Byte {
    std::array<char, 3> bytes{};
    unsigned char size = 0;
};
const std::array<Utf8Byte, 256>& Utf8Map() {
    static const std::array<Utf8Byte, 256> map = [] {
        std::array<Utf8Byte, 256> made{};
        for (size_t b = 0; b < 256; ++b) {
            const char32_t u = UnicodeMap()[b];
            Utf8Byte& out = made[b];
            if (u < 0x80) {
                out.bytes = {static_cast<char>(u)};
                out.size = 1;
            } else if (u < 0x800) {
                out.bytes = {static_cast<char>(0xC0 | (u >> 6)),
                             static_cast<char>(0x80 | (u & 0x3F))};
                out.size = 2;
            } else {
                out.bytes = {static_cast<char>(0xE0 | (u >> 12)),
                             static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (u & 0x3F))};
                out.size = 3;
            }
        }
        return made;
    }();
    return map;
}

bool NeedsQuotes(std::string_view value) {
    if (value.empty()) return false;
    if (static_cast<unsigned char>(value.front()) <= 32 ||
        static_cast<unsigned char>(value.back()) <= 32)
        return true;
    return value.find_first_of(";\"\r\n") != std::string_view::npos;
}

// Writes the value at out and returns the end of what it wrote.
char* WriteValue(char* out, std::string_view value) {
    const auto& map = Utf8Map();
    const bool quoted = NeedsQuotes(value);
    if (quoted) *out++ = '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            if (c == '"') *out++ = '"';
            *out++ = c;
            continue;
        }
        const Utf8Byte& utf8 = map[byte];
        for (unsigned char k = 0; k < utf8.size; ++k)
            *out++ = utf8.bytes[k];
    }
    if (quoted) *out++ = '"';
    return out;
}

// The nine values of a kind line; the reader takes at most eight keys a pass.
void ValueViews(std::string_view line, std::string_view* values) {
    TagValues(line, ExportKeys.substr(0, 8), values);
    values[8] = TagValue(line, ExportKeys[8]);
}

// The header names each field goes by, lower-cased: the export's own and a
// spreadsheet's English ones.
struct KnownName {
    const char16_t* name;
    CsvField field;
};
constexpr KnownName KnownNames[] = {
    {u"nazwa", CsvField::Name},
    {u"name", CsvField::Name},
    {u"synonimy", CsvField::Synonyms},
    {u"synonyms", CsvField::Synonyms},
    {u"cena", CsvField::Price},
    {u"price", CsvField::Price},
    {u"dostępne", CsvField::OnHand},
    {u"qty", CsvField::OnHand},
    {u"quantity", CsvField::OnHand},
    {u"użyte", CsvField::Used},
    {u"used", CsvField::Used},
    {u"opis", CsvField::Description},
    {u"description", CsvField::Description},
    {u"lokalizacja", CsvField::Location},
    {u"location", CsvField::Location},
    {u"minimum", CsvField::Minimum},
    {u"karta katalogowa", CsvField::Datasheet},
    {u"datasheet", CsvField::Datasheet},
};

CsvField FieldNamed(QStringView header) {
    const QString lowered = CsvTrim(header).toString().toLower();
    for (const KnownName& known : KnownNames)
        if (lowered == QStringView(known.name)) return known.field;
    return CsvField::Skip;
}

// The code page's byte of every UTF-16 unit it holds; 0 for those it does not
// (U+0000 itself is refused anyway).
const std::array<unsigned char, 65536>& FromUnicodeMap() {
    static const std::array<unsigned char, 65536> map = [] {
        std::array<unsigned char, 65536> made{};
        for (size_t b = 1; b < 256; ++b)
            made[UnicodeMap()[b]] = static_cast<unsigned char>(b);
        return made;
    }();
    return map;
}

// The text in the code page; false when some character is not in it.
bool Encode(QStringView text, std::string& out) {
    const auto& map = FromUnicodeMap();
    out.resize(static_cast<size_t>(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        const unsigned char byte = c < 0x80 ? static_cast<unsigned char>(c) : map[c];
        if (byte == 0) return false;
        out[static_cast<size_t>(k)] = static_cast<char>(byte);
    }
    return true;
}

QString Label(CsvField field) {
    return CsvFieldName(field);
}

// A cell as the kind line would hold it, into stored (whose room is kept
// from row to row), or why it cannot be held. The kind editor's checks give
// the refusal's text; the fast path spares them for the cells that pass.
QString TextCell(CsvField field, QStringView text, std::string& stored) {
    const bool multiline = field == CsvField::Description && text.contains('\n');
    // The description as stored keeps its blanks; a cell of several lines
    // is joined as the editor joins its memo's lines.
    const QStringView kept = field == CsvField::Description ? text : CsvTrim(text);
    if (!multiline && Encode(kept, stored) && kept.indexOf('\n') < 0 &&
        FindMarker(stored).empty()) {
        // The editor ends a description's line with a blank; an export's
        // cell has it already, a spreadsheet's often not.
        if (field == CsvField::Description && !stored.empty() && stored.back() != ' ')
            stored += ' ';
        return {};
    }
    EditorValue value = field == CsvField::Description ? EditorDescription(text.toString())
                                                       : EditorText(Label(field), text.toString());
    stored = std::move(value.stored);
    if (!value.refusal.isEmpty() || multiline) return value.refusal;
    return QString("Pole %1 nie może zawierać znaku końca linii!").arg(Label(field));
}

// A number already in the written form, as an export writes it, stored as
// it stands: digits without a leading zero, for a price a comma and digits
// not ending in zero, few enough digits to read back the same.
bool WrittenForm(CsvField field, QStringView text, std::string& stored) {
    const qsizetype comma = field == CsvField::Price ? text.indexOf(',') : -1;
    const qsizetype whole = comma < 0 ? text.size() : comma;
    if (whole == 0 || (whole > 1 && text[0] == '0') ||
        text.size() > (field == CsvField::Price ? 16 : 9) || comma == text.size() - 1 ||
        (comma > 0 && text.back() == '0'))
        return false;
    stored.resize(static_cast<size_t>(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if ((c < '0' || c > '9') && k != comma) return false;
        stored[static_cast<size_t>(k)] = static_cast<char>(c);
    }
    return true;
}

QString NumberCell(CsvField field, QStringView text, std::string& stored) {
    if (WrittenForm(field, CsvTrim(text), stored)) return {};
    const QString trimmed = CsvTrim(text).toString();
    std::optional<std::string> read;
    if (field == CsvField::Price) {
        read = StoredPrice(NormalisePrice(trimmed));
    } else if (field == CsvField::Minimum) {
        read = StoredMinimum(trimmed);
    } else {
        std::string bytes;
        const std::optional<int32_t> count =
            Encode(trimmed, bytes) ? TryReadWhole(bytes) : std::nullopt;
        if (count) read = WriteWhole(*count);
    }
    if (!read) return QString("%1 „%2” nie jest liczbą.").arg(Label(field), trimmed);
    stored = std::move(*read);
    return {};
}

bool IsNumber(CsvField field) {
    return field == CsvField::Price || field == CsvField::OnHand || field == CsvField::Used ||
           field == CsvField::Minimum;
}

// A kind line's nine values by the export's keys.
using KindValues = std::array<std::string, std::size(ExportedFields)>;

size_t Slot(CsvField field) {
    return ExportKeys.find(KeyOf(field));
}

std::string LineOf(const KindValues& v) {
    return KindLine(v[0], v[3], v[4], v[1], v[5], v[2], KindExtras{v[6], v[7], v[8]});
}

KindValues ValuesOf(std::string_view line) {
    std::array<std::string_view, std::size(ExportedFields)> views;
    ValueViews(line, views.data());
    KindValues values;
    for (size_t k = 0; k < views.size(); ++k)
        values[k] = std::string(views[k]);
    return values;
}

// The rows of the kinds at order[begin, end), appended to out from at on,
// out grown as they need; returns the end of what was written.
qsizetype WriteRows(const Catalogue& stock, const std::vector<uint32_t>& order, size_t begin,
                    size_t end, QByteArray& out, qsizetype at) {
    std::array<std::string_view, std::size(ExportedFields)> values;
    // The lines lie scattered in the list's order: each is asked for some
    // rows ahead, so that its wait on the memory overlaps the rows between.
    constexpr size_t rowsAhead = 12;
    for (size_t k = begin; k < std::min(end, begin + rowsAhead); ++k)
        __builtin_prefetch(stock[order[k]].data());
    for (size_t k = begin; k < end; ++k) {
        if (k + rowsAhead < end) {
            const std::string_view ahead = stock[order[k + rowsAhead]];
            __builtin_prefetch(ahead.data());
            __builtin_prefetch(ahead.data() + 64);
        }
        ValueViews(stock[order[k]], values.data());
        // A byte becomes at most three, a value gains two quotes; a
        // hand-edited line's values may even overlap.
        size_t most = 32;
        for (const std::string_view value : values)
            most += value.size() * 3;
        if (static_cast<size_t>(out.size() - at) < most)
            out.resize(out.size() * 2 + static_cast<qsizetype>(most));
        char* write = out.data() + at;
        for (size_t v = 0; v < values.size(); ++v) {
            if (v > 0) *write++ = ';';
            write = WriteValue(write, values[v]);
        }
        *write++ = '\r';
        *write++ = '\n';
        at = write - out.data();
    }
    return at;
}

} // namespace

QString CsvFieldName(CsvField field) {
    switch (field) {
    case CsvField::Skip:
        return "pomiń";
    case CsvField::Name:
        return "Nazwa";
    case CsvField::Synonyms:
        return "Synonimy";
    case CsvField::Price:
        return "Cena";
    case CsvField::OnHand:
        return "Dostępne";
    case CsvField::Used:
        return "Użyte";
    case CsvField::Description:
        return "Opis";
    case CsvField::Location:
        return "Lokalizacja";
    case CsvField::Minimum:
        return "Minimum";
    case CsvField::Datasheet:
        return "Karta katalogowa";
    }
    return {};
}

QByteArray StockCsv(Catalogue& stock) {
    const std::vector<uint32_t>& order = stock.Order();
    QByteArray out = "\xEF\xBB\xBF";
    for (size_t k = 0; k < std::size(ExportedFields); ++k)
        out += (k > 0 ? ";" : "") + CsvFieldName(ExportedFields[k]).toUtf8();
    out += "\r\n";
    // The lines are read in the list's order, scattered over the memory:
    // the parts wait on the memory side by side, each into a buffer of its
    // own, left unwritten so that only the pages written are touched, and
    // copied after the header when all are done.
    const size_t parts = PartsFor(order.size(), 50000);
    const size_t room = stock.packed().LiveBytes() / parts * 3 / 2 + 4096;
    std::vector<PartResult<QByteArray>> written(parts);
    RunParts(parts, [&](size_t part) {
        QByteArray& bytes = written[part].value;
        bytes = QByteArray(static_cast<qsizetype>(room), Qt::Uninitialized);
        AskForLargePages(bytes.data(), room);
        bytes.truncate(WriteRows(stock, order, order.size() * part / parts,
                                 order.size() * (part + 1) / parts, bytes, 0));
    });
    if (parts == 1) return out + written[0].value;
    std::vector<qsizetype> offsets{out.size()};
    for (const PartResult<QByteArray>& part : written)
        offsets.push_back(offsets.back() + part.value.size());
    out.resize(offsets.back());
    AskForLargePages(out.data(), static_cast<size_t>(out.size()));
    RunParts(parts, [&](size_t part) {
        const QByteArray& bytes = written[part].value;
        std::copy(bytes.begin(), bytes.end(), out.data() + offsets[part]);
    });
    return out;
}

void WriteCsvFile(const QString& path, std::string_view bytes) {
    SaveFile file(path, QDir::toNativeSeparators(path));
    file.Write(bytes);
    file.Finish();
    file.Place();
}

bool CsvTable::HeaderKnown() const {
    return std::find(columns.begin(), columns.end(), CsvField::Name) != columns.end();
}

namespace {

// Makes every line end a line feed in the text at [begin, end), in one
// pass: replacing each of a million line ends would move the rest of the
// text each time. A lone carriage return ends a line, as in the stock file:
// kept, it would split the kind line it went into once the stock is saved.
// Returns the text's new end.
QChar* DropCarriageReturns(QChar* begin, QChar* end) {
    QChar* out = begin;
    for (const QChar* in = begin; in < end; ++in) {
        if (*in != '\r')
            *out++ = *in;
        else if (in + 1 == end || in[1] != '\n')
            *out++ = '\n';
    }
    return out;
}

// The bytes as UTF-8, line ends dropped to line feeds; false when they are
// not UTF-8. Decoded in parts side by side, each cut after a line feed and
// so never inside a character or a line end, each into a room of the text
// as large as its bytes may need, the parts then moved together.
bool DecodeUtf8(std::string_view bytes, QString& text) {
    const size_t parts = PartsFor(bytes.size(), size_t{1} << 22);
    std::vector<size_t> cuts{0};
    for (size_t part = 1; part < parts; ++part) {
        const size_t feed = bytes.find('\n', std::max(cuts.back(), bytes.size() * part / parts));
        cuts.push_back(feed == std::string_view::npos ? bytes.size() : feed + 1);
    }
    cuts.push_back(bytes.size());
    // A mark of bytes opening a later part is a character of the text, as
    // the decoder of the whole would take it.
    const auto decoder = [](size_t part) {
        return QStringDecoder(QStringDecoder::Utf8,
                              part == 0 ? QStringDecoder::Flag::Stateless
                                        : QStringDecoder::Flag::Stateless |
                                              QStringDecoder::Flag::ConvertInitialBom);
    };
    std::vector<qsizetype> rooms{0};
    for (size_t part = 0; part < parts; ++part)
        rooms.push_back(rooms.back() + decoder(part).requiredSpace(
                                           static_cast<qsizetype>(cuts[part + 1] - cuts[part])));
    text = QString(rooms.back(), Qt::Uninitialized);
    QChar* const base = text.data();
    std::vector<PartResult<qsizetype>> ends(parts);
    std::vector<PartResult<bool>> failed(parts);
    RunParts(parts, [&](size_t part) {
        QStringDecoder utf8 = decoder(part);
        QChar* const begin = base + rooms[part];
        QChar* const end = utf8.appendToBuffer(
            begin, QByteArrayView(bytes.data() + cuts[part],
                                  static_cast<qsizetype>(cuts[part + 1] - cuts[part])));
        failed[part].value = utf8.hasError();
        ends[part].value = DropCarriageReturns(begin, end) - base;
    });
    if (std::any_of(failed.begin(), failed.end(), [](const auto& f) { return f.value; }))
        return false;
    qsizetype at = ends[0].value;
    for (size_t part = 1; part < parts; ++part) {
        const qsizetype size = ends[part].value - rooms[part];
        std::memmove(base + at, base + rooms[part], static_cast<size_t>(size) * sizeof(QChar));
        at += size;
    }
    text.truncate(at);
    return true;
}

} // namespace

CsvTable ReadCsvTable(std::string_view bytes) {
    CsvTable table;
    if (!DecodeUtf8(bytes, table.text)) {
        table.text = ToUnicode(bytes);
        table.text.truncate(
            DropCarriageReturns(table.text.data(), table.text.data() + table.text.size()) -
            table.text.data());
    }
    // A second mark, or the code page's; the decoder took the first.
    if (table.text.startsWith(QChar(0xFEFF))) table.text.remove(0, 1);
    const qsizetype firstEnd = table.text.indexOf('\n');
    table.separator = CsvSeparatorOf(QStringView(table.text).left(firstEnd));
    CsvRecords records(table.text, table.separator, 1);
    std::vector<QStringView> fields;
    if (records.Next(fields))
        for (const QStringView field : fields) {
            table.header.push_back(CsvTrim(field).toString());
            table.columns.push_back(FieldNamed(field));
        }
    return table;
}

namespace {

// One row's cells by the export's slots, empty views for those not mapped.
struct RowCells {
    int row = 0;
    std::array<QStringView, std::size(ExportedFields)> texts;
};

// What one row comes to on its own; whether its name is twice in the file
// is for the rows together to say.
struct RowOutcome {
    int row = 0;
    QString refusal;
    QString shownName;
    std::string lowered;
    size_t hash = 0;
    bool existing = false;
    bool unchanged = false;
    std::string line;
    size_t index = 0;
    std::vector<ChangedField> fields;
};

RowOutcome WorkOut(const RowCells& row, const std::array<bool, std::size(ExportedFields)>& mapped,
                   const LineList& stock, KindValues& cells) {
    RowOutcome outcome;
    outcome.row = row.row;
    // Which cells the row gives: absent columns keep what a kind holds.
    std::array<bool, std::size(ExportedFields)> given{};
    for (size_t slot = 0; slot < cells.size() && outcome.refusal.isEmpty(); ++slot) {
        const CsvField field = ExportedFields[slot];
        const QStringView text = row.texts[slot];
        given[slot] = mapped[slot] &&
                      !(IsNumber(field) && field != CsvField::Minimum && CsvTrim(text).isEmpty());
        if (!given[slot]) continue;
        outcome.refusal = IsNumber(field) ? NumberCell(field, text, cells[slot])
                                          : TextCell(field, text, cells[slot]);
    }
    if (outcome.refusal.isEmpty() && cells[0].empty()) outcome.refusal = "Pusta nazwa.";
    if (!outcome.refusal.isEmpty()) {
        outcome.shownName = CsvTrim(row.texts[0]).toString();
        return outcome;
    }
    outcome.lowered = Lower(cells[0]);
    outcome.hash = std::hash<std::string>{}(outcome.lowered);
    // An empty stock, as an export is brought back into, has nothing to find.
    const int found = stock.empty() ? -1 : FindKindIndex(stock, cells[0]);
    if (found < 0) {
        for (size_t slot = 0; slot < cells.size(); ++slot)
            if (!given[slot]) {
                // No count or price given is 0; no text or minimum, none.
                const bool zero = IsNumber(ExportedFields[slot]) && slot != Slot(CsvField::Minimum);
                cells[slot].assign(zero ? 1 : 0, '0');
            }
        outcome.line = LineOf(cells);
        return outcome;
    }
    outcome.existing = true;
    outcome.index = static_cast<size_t>(found);
    KindValues values = ValuesOf(stock[outcome.index]);
    for (size_t slot = 0; slot < cells.size(); ++slot) {
        // The name found the kind; its letter case stays the kind's.
        if (slot == 0 || !given[slot] || cells[slot] == values[slot]) continue;
        outcome.fields.push_back(
            {ExportedFields[slot], ToUnicode(values[slot]), ToUnicode(cells[slot])});
        values[slot] = cells[slot];
    }
    outcome.unchanged = outcome.fields.empty();
    if (!outcome.unchanged) outcome.line = LineOf(values);
    return outcome;
}

// The first row of each lowered name, by open tables of the outcomes'
// places, one for each share of the hashes: a million names are hashed
// beside each other, then looked up in the tables side by side, each taking
// the rows in file order.
class FirstRows {
public:
    FirstRows(size_t most, size_t shares)
        : shares_(shares), mask_(std::bit_ceil(most * 2 / shares + 2) - 1),
          slots_(shares, std::vector<int64_t>(mask_ + 1, -1)) {}
    bool Holds(size_t share, const RowOutcome& outcome) const {
        return outcome.hash % shares_ == share;
    }
    // The row that had the name first, or none when this is the first.
    std::optional<int> Meet(size_t share, const std::vector<RowOutcome>& outcomes, size_t at) {
        const RowOutcome& outcome = outcomes[at];
        std::vector<int64_t>& table = slots_[share];
        for (size_t slot = (outcome.hash / shares_) & mask_;; slot = (slot + 1) & mask_) {
            if (table[slot] < 0) {
                table[slot] = static_cast<int64_t>(at);
                return std::nullopt;
            }
            const RowOutcome& other = outcomes[static_cast<size_t>(table[slot])];
            if (other.hash == outcome.hash && other.lowered == outcome.lowered) return other.row;
        }
    }

private:
    size_t shares_;
    size_t mask_;
    std::vector<std::vector<int64_t>> slots_;
};

} // namespace

ImportPreview PreviewImport(const CsvTable& table, const std::vector<CsvField>& columns,
                            const LineList& stock) {
    ImportPreview preview;
    CsvRecords records(table.text, table.separator, 1);
    std::vector<QStringView> fields;
    if (!records.Next(fields)) return preview; // the header
    // Which column gives each field: the first mapped to it.
    std::array<int, std::size(ExportedFields)> columnOf;
    columnOf.fill(-1);
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] != CsvField::Skip && columnOf[Slot(columns[c])] < 0)
            columnOf[Slot(columns[c])] = static_cast<int>(c);
    if (columnOf[0] < 0) return preview;
    std::array<bool, std::size(ExportedFields)> mapped{};
    for (size_t slot = 0; slot < mapped.size(); ++slot)
        mapped[slot] = columnOf[slot] >= 0;
    // Built before the rows look names up side by side.
    FindKindIndex(stock, "");
    // The records are read in blocks, each block's rows worked out in parts
    // side by side: reading is one pass, the rest is each row's own.
    constexpr size_t blockRows = 65536;
    std::vector<RowOutcome> outcomes;
    ReserveInLargePages(outcomes, static_cast<size_t>(table.text.count('\n')) + 1);
    // Each row's name as the file has it, for a refusal: the records' text
    // holds still while they are read on.
    std::vector<QStringView> names;
    // Fills the block with the next rows; false once the records end.
    const auto read = [&](std::vector<RowCells>& block) {
        block.clear();
        while (block.size() < blockRows) {
            const int row = records.Line();
            if (!records.Next(fields)) return false;
            if (fields.size() == 1 && fields[0].isEmpty()) continue;
            RowCells& cells = block.emplace_back();
            cells.row = row;
            for (size_t slot = 0; slot < mapped.size(); ++slot) {
                const int column = columnOf[slot];
                if (column >= 0 && static_cast<size_t>(column) < fields.size())
                    cells.texts[slot] = fields[static_cast<size_t>(column)];
            }
        }
        return true;
    };
    // The next block is read while this one's rows are worked out.
    std::vector<RowCells> block;
    std::vector<RowCells> next;
    block.reserve(blockRows);
    next.reserve(blockRows);
    bool more = read(block);
    for (;;) {
        const size_t first = outcomes.size();
        outcomes.resize(first + block.size());
        for (const RowCells& cells : block)
            names.push_back(cells.texts[0]);
        const size_t parts = PartsFor(block.size(), 4096);
        const bool reading = more;
        RunParts(parts + (reading ? 1 : 0), [&](size_t part) {
            if (part == parts) {
                more = read(next);
                return;
            }
            KindValues cells;
            for (size_t k = block.size() * part / parts; k < block.size() * (part + 1) / parts; ++k)
                outcomes[first + k] = WorkOut(block[k], mapped, stock, cells);
        });
        if (!reading) break;
        std::swap(block, next);
    }
    // A name twice is the user's mistake: which of the two is meant is not
    // for the import to say.
    const size_t shares = PartsFor(outcomes.size(), 65536);
    FirstRows firstRows(outcomes.size(), shares);
    RunParts(shares, [&](size_t share) {
        for (size_t k = 0; k < outcomes.size(); ++k) {
            RowOutcome& outcome = outcomes[k];
            if (!outcome.refusal.isEmpty() || !firstRows.Holds(share, outcome)) continue;
            if (const std::optional<int> firstRow = firstRows.Meet(share, outcomes, k)) {
                outcome.refusal =
                    QString("Nazwa powtórzona (pierwszy raz w wierszu %1).").arg(*firstRow);
                outcome.shownName = CsvTrim(names[k]).toString();
            }
        }
    });
    preview.added.reserve(static_cast<size_t>(
        std::count_if(outcomes.begin(), outcomes.end(),
                      [](const RowOutcome& o) { return o.refusal.isEmpty() && !o.existing; })));
    for (RowOutcome& outcome : outcomes) {
        if (!outcome.refusal.isEmpty())
            preview.refused.push_back({outcome.row, outcome.shownName, std::move(outcome.refusal)});
        else if (!outcome.existing)
            preview.added.push_back({outcome.row, std::move(outcome.line)});
        else if (outcome.unchanged)
            ++preview.unchanged;
        else
            preview.changed.push_back(
                {outcome.row, outcome.index, std::move(outcome.line), std::move(outcome.fields)});
    }
    if (records.unclosedAt > 0)
        preview.error = QString("Cudzysłów otwarty w wierszu %1 nie został zamknięty; dalsze "
                                "wiersze nie zostały przeczytane.")
                            .arg(records.unclosedAt);
    return preview;
}

size_t ApplyImport(const ImportPreview& preview, bool onlyNew, StockChanges& changes,
                   const std::string& note) {
    const size_t count = preview.added.size() + (onlyNew ? 0 : preview.changed.size());
    if (count == 0) return 0;
    ChangeStep step = changes.Begin(note);
    if (!onlyNew)
        for (const ChangedKind& changed : preview.changed)
            step.Replace(changed.index, changed.line);
    std::vector<std::string_view> lines;
    lines.reserve(preview.added.size());
    for (const ImportedKind& added : preview.added)
        lines.emplace_back(added.line);
    step.AppendMany(lines);
    return count;
}

} // namespace wm
