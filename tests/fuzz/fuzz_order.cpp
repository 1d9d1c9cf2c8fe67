// Reading a shop's order file and making its edit lines. Input: the file's
// bytes, decoded as the edit-list panel decodes a file. Only a file with an
// order's header gives rows; every row names a part and has a quantity, each
// value fit for a line; each row's kind is the one the three rules, written
// here apart, find first in a small stock; every edit line reads back the
// values put in, on one line, its price a number of 0 or more; and a shop's
// price cell of any text is no price or a finite one of 0 or more.
#include "FuzzCheck.h"
#include "catalogue/catalogue.h"
#include "stock/editlist_text.h"
#include "stock/order.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/orderprice.h"
#include "store/stockfile.h"
#include "store/tagged.h"

#include <cmath>
#include <string>
#include <vector>

using namespace wm;

namespace {

Catalogue FixedStock() {
    Catalogue stock;
    stock.assign(std::vector<std::string>{
        KindLine("Timer 555", "3", "0", "LCSC:C7593 TME:NE555P", "", "1,2"),
        KindLine("NE555DR", "0", "0", "", "", "0"),
        KindLine("1N4148", "50", "0", "dioda", "", "0,05"),
        KindLine("Dioda impulsowa", "0", "0", "TME:1N4148-DIO", "", "0"),
        KindLine("Rezystor 10k 0603", "0", "0", "0603waf1002t5e", "", "0"),
        KindLine("Kondensator", "0", "0", "xNE555P, LCSC:C77", "", "0"),
        KindLine("Timer kopia", "0", "0", "LCSC:C7593;Mouser:595-NE555P", "", "0"),
        KindLine("Dioda \xAF"
                 "enera 5,1V",
                 "7", "2", "DigiKey:1N4733AFSCT-ND\t1N4733A", "Zener", "0,3")});
    return stock;
}

bool OnOneLine(QStringView text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar(char16_t(0x85)))
            return false;
    return true;
}

// A value as a row may hold it: trimmed, blanks single, no marker's sign.
bool FitForLine(const QString& value) {
    return OnOneLine(value) && value == value.simplified() && !value.contains('<') &&
           !value.contains('>') && !value.contains('|');
}

bool IsWordBreak(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

bool HasWord(std::string_view text, std::string_view word) {
    for (size_t at = 0; at < text.size();) {
        if (IsWordBreak(text[at])) {
            ++at;
            continue;
        }
        size_t stop = at;
        while (stop < text.size() && !IsWordBreak(text[stop]))
            ++stop;
        if (text.substr(at, stop - at) == word) return true;
        at = stop;
    }
    return false;
}

// A text in the code page lower-cased; nothing when it does not fit it.
std::optional<std::string> Key(const QString& text) {
    bool lossy = false;
    std::string key = Lower(FromUnicode(text, &lossy));
    if (lossy || key.empty()) return std::nullopt;
    return key;
}

// The rules as written: the shop's code among a kind's synonym words, then
// the part number as its name or a synonym word, then the description as a
// name; the first kind of the stock each time.
RowMatch Oracle(const Order& order, const OrderRow& row, const Catalogue& stock) {
    const auto first = [&](auto holds) {
        for (size_t k = 0; k < stock.size(); ++k)
            if (holds(Lower(stock[k]))) return static_cast<int>(k);
        return -1;
    };
    if (!order.shop.isEmpty() && !row.code.isEmpty())
        if (const auto code = Key(order.shop + ':' + row.code))
            if (const int kind = first(
                    [&](const std::string& line) { return HasWord(TagValue(line, 's'), *code); });
                kind >= 0)
                return {kind, OrderRule::ShopCode};
    if (const auto part = Key(row.partNumber))
        if (const int kind = first([&](const std::string& line) {
                return Trim(TagValue(line, 'n')) == *part || HasWord(TagValue(line, 's'), *part);
            });
            kind >= 0)
            return {kind, OrderRule::PartNumber};
    if (const auto name = Key(row.description))
        if (const int kind = first(
                [&](const std::string& line) { return Trim(TagValue(line, 'n')) == Trim(*name); });
            kind >= 0)
            return {kind, OrderRule::Description};
    return {};
}

// Whether the synonyms, items joined by single blanks, begin with or hold
// the item (which may hold blanks of its own).
bool StartsWithItem(std::string_view synonyms, std::string_view item) {
    return synonyms.substr(0, item.size()) == item &&
           (synonyms.size() == item.size() || synonyms[item.size()] == ' ');
}
bool HoldsItem(std::string_view synonyms, std::string_view item) {
    return StartsWithItem(synonyms, item) ||
           (synonyms.size() > item.size() &&
            synonyms.substr(synonyms.size() - item.size() - 1) == " " + std::string(item));
}

std::string Encoded(const QString& text) {
    return EncodeEditLines({text}).front();
}

void CheckPrice(std::string_view cell) {
    const std::optional<double> price = ReadShopPrice(cell);
    if (!price) return;
    FUZZ_REQUIRE(std::isfinite(*price) && *price >= 0);
    FUZZ_REQUIRE(cell.find_first_of("0123456789") != std::string_view::npos);
}

void CheckLines(const Order& order, const std::vector<RowMatch>& matches, const Catalogue& stock,
                double rate) {
    const QStringList lines = OrderEditLines(order, matches, stock, rate);
    FUZZ_REQUIRE(lines.size() == static_cast<qsizetype>(order.rows.size()));
    const std::vector<std::string> encoded = EncodeEditLines(lines);
    for (size_t r = 0; r < order.rows.size(); ++r) {
        const OrderRow& row = order.rows[r];
        const QString& text = lines[static_cast<qsizetype>(r)];
        const std::string& line = encoded[r];
        FUZZ_REQUIRE(OnOneLine(text));
        const int kind = matches[r].kind;
        const QString name = kind >= 0 ? ToUnicode(stock.Name(static_cast<size_t>(kind)))
                             : !row.partNumber.isEmpty() ? row.partNumber
                             : !row.code.isEmpty()       ? row.code
                                                         : row.description;
        FUZZ_REQUIRE(TagValue(line, 'n') == Encoded(name));
        FUZZ_REQUIRE(TagValue(line, 'i') == Encoded(row.quantity));
        FUZZ_REQUIRE(TagValue(line, 'o') == Encoded(row.description));
        const std::string_view synonyms = TagValue(line, 's');
        if (!order.shop.isEmpty() && !row.code.isEmpty())
            FUZZ_REQUIRE(StartsWithItem(synonyms, Encoded(order.shop + ':' + row.code)));
        if (!row.partNumber.isEmpty())
            FUZZ_REQUIRE(Lower(TagValue(line, 'n')) == Lower(Encoded(row.partNumber)) ||
                         HoldsItem(synonyms, Encoded(row.partNumber)));
        // No value holds a marker of its own, the price's included.
        for (const char key : std::string_view("nisoc"))
            FUZZ_REQUIRE(FindMarker(TagValue(line, key)).empty());
        const std::string_view price = TagValue(line, 'c');
        // Only a price that overflows at the rate is left out; in złoty none is.
        const bool convertible =
            row.price &&
            (rate == 1 ||
             std::isfinite((order.pricesGross ? *row.price / VatFactor : *row.price) * rate));
        FUZZ_REQUIRE(price.empty() == !convertible);
        if (convertible) {
            const std::optional<double> read = TryReadFrac(price);
            FUZZ_REQUIRE(read && std::isfinite(*read) && *read >= 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckPrice(bytes);
    const QStringList fileLines = DecodeEditListFile(SplitStockText(bytes));
    for (const QString& line : fileLines)
        CheckPrice(line.toStdString());

    const bool orderFile = IsOrderFile(fileLines);
    // Notes before the header are allowed only where the file is named as CSV.
    if (IsOrderFile(fileLines, false)) FUZZ_REQUIRE(orderFile);
    const Order order = ReadOrder(fileLines);
    if (!orderFile) FUZZ_REQUIRE(order.problem == OrderProblem::NoRows);
    FUZZ_REQUIRE(order.rows.empty() == (order.problem != OrderProblem::None));
    FUZZ_REQUIRE((order.problem == OrderProblem::UnclosedQuote) == (order.problemLine > 0));
    FUZZ_REQUIRE(order.unnamed >= 0 && order.uncounted >= 0);
    for (const OrderRow& row : order.rows) {
        FUZZ_REQUIRE(!row.code.isEmpty() || !row.partNumber.isEmpty() ||
                     !row.description.isEmpty());
        FUZZ_REQUIRE(!row.quantity.isEmpty() && !row.quantity.contains(' '));
        for (const QString* value : {&row.code, &row.partNumber, &row.description, &row.quantity})
            FUZZ_REQUIRE(FitForLine(*value));
        if (row.price) FUZZ_REQUIRE(std::isfinite(*row.price) && *row.price >= 0);
    }
    const Order again = ReadOrder(fileLines);
    FUZZ_REQUIRE(again.rows.size() == order.rows.size() && again.shop == order.shop &&
                 again.currency == order.currency && again.unnamed == order.unnamed &&
                 again.uncounted == order.uncounted);

    static const Catalogue stock = FixedStock();
    const std::vector<RowMatch> matches = MatchOrder(order, stock);
    FUZZ_REQUIRE(matches.size() == order.rows.size());
    size_t matched = 0, unknown = 0;
    for (size_t r = 0; r < matches.size(); ++r) {
        const RowMatch& match = matches[r];
        const RowMatch oracle = Oracle(order, order.rows[r], stock);
        FUZZ_REQUIRE(match.kind == oracle.kind && match.rule == oracle.rule);
        (match.kind >= 0 ? matched : unknown) += 1;
    }
    FUZZ_REQUIRE(matched + unknown == order.rows.size());
    // In złoty, and at a dollar's rate and a tiny one.
    for (const double rate : {1.0, 4.05, 0.0001})
        CheckLines(order, matches, stock, rate);
    return 0;
}
