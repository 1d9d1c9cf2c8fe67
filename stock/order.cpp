/*
 * Reads an order exported by a shop as separated text into rows of code, part number, description,
 * quantity and price. OrderHeaderLine looks for the line whose column names make it an order's
 * header, and ColumnsOf turns those names into positions. ReadOrder then reads the records below
 * it, cleans each cell and settles one currency for the whole order. IsOrderFile runs the header
 * search alone. Column names are trimmed and lower-cased once in ReadNames, and the functions that
 * judge them rely on that. A file without usable rows or with an unclosed quote is reported
 * through the order's problem.
 */
#include "stock/order.h"

#include "stock/bom.h"
#include "store/csv.h"
#include "store/orderprice.h"

#include <algorithm>

namespace wm {
namespace {

// Header names, compared trimmed and lower-cased, in order of preference.
const QStringList CodeColumns = {"lcsc part number",
                                 "lcsc part #",
                                 "lcsc#",
                                 "mouser no",
                                 "mouser #",
                                 "mouser part no",
                                 "mouser part #",
                                 "digikey part #",
                                 "digi-key part #",
                                 "digikey part number",
                                 "digi-key part number",
                                 "farnell part number",
                                 "order code",
                                 "symbol",
                                 "kod",
                                 "kod produktu",
                                 "indeks",
                                 "sku"};
const QStringList PartNumberColumns = {"manufacture part number",
                                       "manufacturer part number",
                                       "mfr. no",
                                       "mfr. #",
                                       "mfr #",
                                       "mfr part number",
                                       "mfr. part no.",
                                       "mpn",
                                       "symbol producenta",
                                       "kod producenta",
                                       "nr katalogowy producenta"};
const QStringList DescriptionColumns = {"description", "product description", "opis",
                                        "nazwa",       "nazwa produktu",      "name"};
const QStringList QuantityColumns = {"order qty.", "order qty", "quantity", "qty",
                                     "qty.",       "ilość",     "ilosc",    "ilość zamówiona",
                                     "szt",        "szt.",      "sztuk"};
const QStringList CurrencyColumns = {"currency", "waluta"};

// The wanted names form the outer loop, so their order decides and not the file's: with the
// columns "symbol" and "mouser no", the code comes from "mouser no" wherever it stands. Of two
// columns with the same name, the first is taken.
int ColumnOf(const std::vector<QString>& names, const QStringList& wanted) {
    for (const QString& name : wanted)
        if (const auto at = std::find(names.begin(), names.end(), name); at != names.end())
            return static_cast<int>(at - names.begin());
    return -1;
}

bool HasAny(const QString& text, std::initializer_list<const char16_t*> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char16_t* part) { return text.contains(QStringView(part)); });
}

// The text must be lower-cased already. When it names several currencies, the order of these tests
// decides: "pln/usd" gives USD.
std::optional<Currency> CurrencyIn(const QString& lowered) {
    if (HasAny(lowered, {u"$", u"usd"})) return Currency::USD;
    if (HasAny(lowered, {u"€", u"eur"})) return Currency::EUR;
    if (HasAny(lowered, {u"zł", u"pln"})) return Currency::PLN;
    return std::nullopt;
}

// A unit price column: "Unit Price($)", "Price", "Cena netto", "Cena jedn.";
// totals ("Extended Price", "Wartość") are not.
bool IsPriceColumn(const QString& lowered) {
    // What stands in brackets is cut off before the comparison, so "price (pln)" becomes "price".
    // A bare "price" must be the whole name, which keeps "extended price" out.
    QString bare = lowered;
    if (const qsizetype open = bare.indexOf('('); open >= 0) bare.truncate(open);
    bare = CsvTrim(bare).toString();
    return bare.startsWith(u"unit price") || bare == u"price" || bare.startsWith(u"cena");
}

struct Columns {
    // Positions in the header, -1 for a column that the file lacks.
    int code = -1, partNumber = -1, description = -1, quantity = -1, price = -1, currency = -1;
    bool references = false;
    bool priceGross = false;
    std::optional<Currency> priceCurrency;
    QString shop;

    // A quantity alone is not enough: something must identify the part. A column of references
    // rules the file out, even when it has both.
    bool IsOrder() const { return quantity >= 0 && (code >= 0 || partNumber >= 0) && !references; }
};

// The shop is judged by the code column that ColumnsOf chose, not by the whole header. ReadOrder
// compares the result with "LCSC" to choose a currency, so that spelling must stay the same in
// both places.
QString ShopOf(const std::vector<QString>& names, int code) {
    if (code < 0) return {};
    const QString& column = names[static_cast<size_t>(code)];
    if (column.contains(u"lcsc")) return "LCSC";
    if (column.contains(u"mouser")) return "Mouser";
    if (column.contains(u"digikey") || column.contains(u"digi-key")) return "DigiKey";
    if (column.contains(u"farnell")) return "Farnell";
    // TME's own export pairs its symbol with the maker's.
    if (column == u"symbol" && ColumnOf(names, {"symbol producenta"}) >= 0) return "TME";
    return {};
}

Columns ColumnsOf(const std::vector<QString>& names) {
    Columns columns;
    columns.code = ColumnOf(names, CodeColumns);
    columns.partNumber = ColumnOf(names, PartNumberColumns);
    columns.description = ColumnOf(names, DescriptionColumns);
    columns.quantity = ColumnOf(names, QuantityColumns);
    columns.currency = ColumnOf(names, CurrencyColumns);
    for (const QString& reference : BomReferenceColumns())
        if (ColumnOf(names, {reference.toLower()}) >= 0) columns.references = true;
    // A price without VAT before one with it.
    for (const bool gross : {false, true})
        for (size_t k = 0; columns.price < 0 && k < names.size(); ++k)
            if (IsPriceColumn(names[k]) && names[k].contains(u"brutto") == gross) {
                // Once the price is set, the loop conditions end both passes. For "cena brutto"
                // and "cena netto" the first pass, without VAT, picks position 1; the first column
                // would be taken only if no other price column existed.
                columns.price = static_cast<int>(k);
                columns.priceGross = gross;
            }
    if (columns.price >= 0)
        columns.priceCurrency = CurrencyIn(names[static_cast<size_t>(columns.price)]);
    columns.shop = ShopOf(names, columns.code);
    return columns;
}

// Takes exactly one record from the reader, which then stands at the first row below the header.
// The names are copied as strings, since the fields are only views.
bool ReadNames(CsvRecords& reader, std::vector<QString>& names) {
    std::vector<QStringView> fields;
    names.clear();
    if (!reader.Next(fields)) return false;
    for (const QStringView name : fields)
        names.push_back(CsvTrim(name).toString().toLower());
    return true;
}

// The first line that is a header: an order's, or a parts list's, which ends
// the search. -1 when the first such header is no order's.
qsizetype OrderHeaderLine(const QStringList& lines, bool afterNotes = true) {
    const QStringList bomNames = [] {
        QStringList lowered;
        for (const QString& name : BomNameColumns() + BomCountColumns())
            lowered.push_back(name.toLower());
        return lowered;
    }();
    std::vector<QString> names;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (CsvTrim(lines[k]).isEmpty()) continue;
        // Each line is parsed alone with a separator guessed from itself, because notes above the
        // header may use other characters. Line numbers given to the reader start at 1.
        CsvRecords reader(lines[k], CsvSeparatorOf(lines[k]), static_cast<int>(k) + 1);
        if (!ReadNames(reader, names)) continue;
        const Columns columns = ColumnsOf(names);
        if (columns.IsOrder()) return k;
        // With afterNotes, lines that look like no header are passed over as notes until an
        // order's or a parts list's header turns up. Without it, the first line that yields a
        // record decides.
        if (!afterNotes || columns.references || ColumnOf(names, bomNames) >= 0) return -1;
    }
    return -1;
}

// The text as one value of an edit line: the markers' characters and line
// breaks would make the line read otherwise.
QString Cleaned(QStringView text) {
    QString value = CsvTrim(text).toString();
    // Each such character becomes a space instead of vanishing, so the words on its two sides stay
    // apart: "a|b" gives "a b". The final simplified call then joins runs of spaces.
    for (QChar& c : value)
        if (c == '<' || c == '>' || c == '|' || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = ' ';
    return value.simplified();
}

// "1 000", "40 szt.", "40 pcs": the number alone; anything else as it is,
// for the analysis to mark.
QString CleanedQuantity(QString quantity) {
    // One unit at most is cut from the end, and the spaces go afterwards: "1 000 szt." becomes "1
    // 000 " and then "1000". Spaces also go from a text that is no number, so "2 x 5" is passed on
    // as "2x5".
    for (const char16_t* unit : {u"szt.", u"szt", u"pcs", u"pc"})
        if (quantity.endsWith(QStringView(unit), Qt::CaseInsensitive)) {
            quantity.chop(static_cast<qsizetype>(std::char_traits<char16_t>::length(unit)));
            break;
        }
    quantity.remove(' ');
    quantity.remove(QChar(0x00A0));
    return quantity;
}

} // namespace

QString CurrencyName(Currency currency) {
    switch (currency) {
    case Currency::USD:
        return "USD";
    case Currency::EUR:
        return "EUR";
    case Currency::PLN:
        break;
    }
    return "PLN";
}

// With afterNotes this is the same search that ReadOrder makes. Without it the answer is stricter,
// and a file refused here for its leading notes may still be read there.
bool IsOrderFile(const QStringList& fileLines, bool afterNotes) {
    return OrderHeaderLine(fileLines, afterNotes) >= 0;
}

Order ReadOrder(const QStringList& fileLines) {
    Order order;
    const qsizetype first = OrderHeaderLine(fileLines);
    if (first < 0) {
        order.problem = OrderProblem::NoRows;
        return order;
    }
    CsvRecords reader(fileLines.mid(first).join('\n'), CsvSeparatorOf(fileLines[first]),
                      static_cast<int>(first) + 1);
    std::vector<QString> names;
    ReadNames(reader, names);
    const Columns columns = ColumnsOf(names);
    order.shop = columns.shop;
    order.pricesGross = columns.priceGross;
    std::optional<Currency> currency = columns.priceCurrency;
    std::vector<QStringView> fields;
    while (reader.Next(fields)) {
        const auto cell = [&](int column) {
            // A column that the file lacks and a row that ends early both read as an empty cell.
            return column >= 0 && static_cast<size_t>(column) < fields.size()
                       ? Cleaned(fields[static_cast<size_t>(column)])
                       : QString();
        };
        OrderRow row{cell(columns.code), cell(columns.partNumber), cell(columns.description),
                     CleanedQuantity(cell(columns.quantity)), std::nullopt};
        const bool named =
            !row.code.isEmpty() || !row.partNumber.isEmpty() || !row.description.isEmpty();
        if (!named && row.quantity.isEmpty()) continue; // blank, or the totals' line
        if (!named) {
            // A quantity without anything to name the part makes no row, but it is counted so that
            // the caller can tell of it.
            ++order.unnamed;
            continue;
        }
        // The header again, as a file joined from two exports has it.
        if (row.quantity.toLower() == names[static_cast<size_t>(columns.quantity)]) continue;
        if (row.quantity.isEmpty()) {
            ++order.uncounted;
            continue;
        }
        const QString price = cell(columns.price);
        // The row is kept whether or not a price could be read from the cell.
        row.price = ReadShopPrice(price.toStdString());
        // The price column's header has the first say, then, row by row, the price cell and the
        // currency column. The first currency found holds for the whole order and later rows are
        // not asked.
        if (!currency && !price.isEmpty()) currency = CurrencyIn(price.toLower());
        if (!currency && columns.currency >= 0)
            currency = CurrencyIn(cell(columns.currency).toLower());
        order.rows.push_back(std::move(row));
    }
    // Known only after the last record. An open quote may have swallowed the lines after it, so
    // the rows gathered so far are dropped and only the problem and its line are returned.
    if (reader.unclosedAt > 0) {
        const int line = reader.unclosedAt;
        order = Order{};
        order.problem = OrderProblem::UnclosedQuote;
        order.problemLine = line;
        return order;
    }
    // LCSC sells in dollars; the others, unless they say, in złoty.
    order.currency = currency.value_or(order.shop == "LCSC" ? Currency::USD : Currency::PLN);
    // A header with no acceptable row below it is the same problem as no header, but here the shop
    // and the counts of skipped rows stay filled in.
    if (order.rows.empty()) order.problem = OrderProblem::NoRows;
    return order;
}

} // namespace wm
