// Importing a spreadsheet's CSV into a small stock. Input: the file's bytes;
// a header that names no column of names is mapped column by column in the
// export's order. Every row read is new, changed, unchanged or refused, once;
// the kind lines the preview makes read back as a stock's lines, each value
// as previewed and none holding a marker; and the stock once the import is
// applied, exported and imported into an empty stock, is the same lines in
// the kind list's order.
#include "FuzzCheck.h"
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"
#include "kinds/stockcsv.h"
#include "store/codepage.h"
#include "store/csv.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "tests/support/ChangingStock.h"

#include <set>
#include <string>
#include <vector>

using namespace wm;

namespace {

// The kind line's key of each exported field.
char KeyOf(CsvField field) {
    constexpr std::string_view keys = "nsciuolmk";
    for (size_t k = 0; k < std::size(ExportedFields); ++k)
        if (ExportedFields[k] == field) return keys[k];
    return 0;
}

std::vector<std::string> FixedLines() {
    return {KindLine("Kondensator 100nF", "120", "7", "C100n; 0805 \"X7R\"",
                     "Pierwsza linia  druga linia ", "0,012",
                     {"Pude\xB3ko \xBF 2", "50", "https://example.com/c.pdf"}),
            KindLine("Rezystor 1k", "0", "0", "", "", "0,03"),
            KindLine("\xAF"
                     "ar\xF3wka 12 V",
                     "-3", "0", "lampka", "\x8Cwieci ", "2,5"),
            KindLine("NE555", "3", "1", "LCSC:C7593", "Timer ", "1,2", {"A1", "", ""})};
}

using Stock = test::ChangingStock;

// The lines in the kind list's order, as the export writes them.
std::vector<std::string> InListOrder(Catalogue& stock) {
    std::vector<std::string> lines;
    for (const uint32_t k : stock.Order())
        lines.emplace_back(stock[k]);
    return lines;
}

// The rows the preview reads: every record after the header but the empty
// ones, up to a quote never closed.
std::set<int> RowsOf(const CsvTable& table) {
    CsvRecords records(table.text, table.separator, 1);
    std::vector<QStringView> fields;
    std::set<int> rows;
    if (!records.Next(fields)) return rows;
    for (int row = records.Line(); records.Next(fields); row = records.Line())
        if (fields.size() != 1 || !fields[0].isEmpty()) rows.insert(row);
    return rows;
}

// A kind line as the stock holds it: on one line, each value free of
// markers, its counts and price numbers.
void CheckKindLine(const std::string& line) {
    FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    const PackedLines read = SplitStockText(line);
    FUZZ_REQUIRE(read.size() == 1 && read[0] == line);
    for (const CsvField field : ExportedFields)
        FUZZ_REQUIRE(FindMarker(TagValue(line, KeyOf(field))).empty());
    FUZZ_REQUIRE(!Trim(TagValue(line, 'n')).empty());
    FUZZ_REQUIRE(TryReadWhole(TagValue(line, 'i')) && TryReadWhole(TagValue(line, 'u')));
    FUZZ_REQUIRE(TryReadFrac(TagValue(line, 'c')));
    const std::string_view minimum = TagValue(line, 'm');
    if (!minimum.empty()) {
        const auto value = TryReadWhole(minimum);
        FUZZ_REQUIRE(value && *value >= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CsvTable table = ReadCsvTable(bytes);
    FUZZ_REQUIRE(table.columns.size() == static_cast<size_t>(table.header.size()));
    std::vector<CsvField> columns = table.columns;
    if (!table.HeaderKnown())
        for (size_t c = 0; c < columns.size(); ++c)
            columns[c] = ExportedFields[c % std::size(ExportedFields)];

    const std::vector<std::string> fixed = FixedLines();
    Stock stock(fixed);
    const ImportPreview preview = PreviewImport(table, columns, stock.stock.lineList());
    FUZZ_REQUIRE(preview.error.isEmpty() || preview.error.contains(u"Cudzysłów"));

    // Each row once, in one of the four outcomes.
    const std::set<int> rows = columns.empty() ? std::set<int>() : RowsOf(table);
    std::set<int> seen;
    for (const ImportedKind& added : preview.added)
        FUZZ_REQUIRE(seen.insert(added.row).second);
    for (const ChangedKind& changed : preview.changed)
        FUZZ_REQUIRE(seen.insert(changed.row).second);
    for (const RefusedRow& refused : preview.refused)
        FUZZ_REQUIRE(seen.insert(refused.row).second && !refused.reason.isEmpty());
    FUZZ_REQUIRE(preview.unchanged >= 0);
    if (!columns.empty())
        FUZZ_REQUIRE(seen.size() + static_cast<size_t>(preview.unchanged) == rows.size());
    for (const int row : seen)
        FUZZ_REQUIRE(rows.count(row) == 1);

    // The lines made read back, each value as previewed.
    std::set<std::string> names;
    for (const ImportedKind& added : preview.added) {
        CheckKindLine(added.line);
        FUZZ_REQUIRE(FindKindIndex(stock.stock, TagValue(added.line, 'n')) < 0);
        FUZZ_REQUIRE(names.insert(Lower(Trim(TagValue(added.line, 'n')))).second);
    }
    std::set<size_t> indices;
    for (const ChangedKind& changed : preview.changed) {
        CheckKindLine(changed.line);
        FUZZ_REQUIRE(changed.index < fixed.size() && indices.insert(changed.index).second);
        FUZZ_REQUIRE(!changed.fields.empty());
        const std::string& before = fixed[changed.index];
        std::set<char> keys;
        for (const ChangedField& field : changed.fields) {
            const char key = KeyOf(field.field);
            FUZZ_REQUIRE(key != 0 && key != 'n' && keys.insert(key).second);
            FUZZ_REQUIRE(field.before == ToUnicode(TagValue(before, key)));
            FUZZ_REQUIRE(field.after == ToUnicode(TagValue(changed.line, key)));
            FUZZ_REQUIRE(field.before != field.after);
        }
        // The name keeps the kind's letter case; the fields not shown stay.
        for (const CsvField field : ExportedFields)
            if (!keys.count(KeyOf(field)))
                FUZZ_REQUIRE(TagValue(changed.line, KeyOf(field)) ==
                             TagValue(before, KeyOf(field)));
    }

    // Applied, exported and imported into an empty stock: the same lines.
    const size_t made = ApplyImport(preview, false, stock.changes, "fuzz.csv");
    FUZZ_REQUIRE(made == preview.added.size() + preview.changed.size());
    FUZZ_REQUIRE(stock.stock.size() == fixed.size() + preview.added.size());
    const std::vector<std::string> applied = InListOrder(stock.stock);
    const QByteArray csv = StockCsv(stock.stock);
    const CsvTable exported =
        ReadCsvTable(std::string_view(csv.data(), static_cast<size_t>(csv.size())));
    FUZZ_REQUIRE(exported.HeaderKnown());
    Stock empty({});
    const ImportPreview again = PreviewImport(exported, exported.columns, empty.stock.lineList());
    if (!again.refused.empty())
        std::fprintf(stderr, "refused on the way back: row %d: %s\n", again.refused[0].row,
                     again.refused[0].reason.toStdString().c_str());
    FUZZ_REQUIRE(again.refused.empty() && again.changed.empty() && again.unchanged == 0 &&
                 again.error.isEmpty());
    ApplyImport(again, false, empty.changes, "fuzz.csv");
    const std::vector<std::string> back(empty.stock.packed().begin(), empty.stock.packed().end());
    if (back != applied)
        for (size_t k = 0; k < std::min(back.size(), applied.size()); ++k)
            if (back[k] != applied[k]) {
                std::fprintf(stderr, "line %zu:\n  applied %s\n  back    %s\n", k,
                             applied[k].c_str(), back[k].c_str());
                break;
            }
    FUZZ_REQUIRE(back == applied);
    return 0;
}
