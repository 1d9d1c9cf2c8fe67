/*
 * Finds the kinds whose stock has fallen below their minimum and writes them out as clipboard
 * text, a spreadsheet CSV or one shop's order. ShoppingList makes the rows in three steps: a
 * parallel pass picks out the kinds, a sort puts them in order, and a second parallel pass fills
 * in the texts. ShopCodesIn supplies each row's codes, which the order writers later look up by
 * shop. The writers take only the finished rows and don't go back to the stock; both CSV forms
 * share the quoting in CsvLines.
 */
#include "stock/shopping.h"

#include "catalogue/catalogue.h"
#include "catalogue/parallel.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

namespace wm {
namespace {

// The shops whose spelling is kept whatever case a synonym gives them.
constexpr std::array<const char*, 5> KnownShops = {"TME", "LCSC", "Mouser", "DigiKey", "Farnell"};

QString ShopSpelling(const QString& typed) {
    for (const char* known : KnownShops)
        if (typed.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    return typed;
}

// The row's code at the shop, named in any case; empty when it has none.
QString CodeAt(const ShoppingRow& row, const QString& shop) {
    for (const ShopCode& code : row.codes)
        if (code.shop.compare(shop, Qt::CaseInsensitive) == 0) return code.code;
    return {};
}

// The cost of what to buy at the unit price, empty when the price does not read.
QString Cost(const ShoppingRow& row) {
    const std::optional<double> price = TryReadFrac(FromUnicode(row.price));
    if (!price) return {};
    // A price of 0,25 with 10 to buy multiplies out to 2.5, which WriteFrac puts into text.
    return ToUnicode(WriteFrac(*price * static_cast<double>(row.toBuy)));
}

// Whether a value is quoted depends on the file's separator: 0,2074 stays bare in the list
// separated by semicolons but would be quoted in one separated by commas.
QString CsvValue(const QString& value, QChar separator) {
    if (!value.contains(separator) && !value.contains('"') && !value.contains('\n') &&
        !value.contains('\r'))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair goes on, otherwise the outer pair would be
    // doubled too. A value 3" LCD becomes "3"" LCD".
    quoted.replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

std::string CsvLines(const std::vector<QStringList>& lines, QChar separator) {
    QString text;
    for (const QStringList& values : lines) {
        QStringList shown;
        for (const QString& value : values)
            shown.push_back(CsvValue(value, separator));
        text += shown.join(separator) + "\r\n";
    }
    return text.toUtf8().toStdString();
}

// The rows holding the shop's code: the code and the pieces to buy.
std::vector<QStringList> OrderLines(const std::vector<ShoppingRow>& rows, const QString& shop) {
    // A row without a code at this shop is left out, so an order can have fewer lines than the
    // list, or none.
    std::vector<QStringList> lines;
    for (const ShoppingRow& row : rows)
        if (const QString code = CodeAt(row, shop); !code.isEmpty())
            lines.push_back({code, QString::number(row.toBuy)});
    return lines;
}

} // namespace

std::vector<ShopCode> ShopCodesIn(const QString& synonyms) {
    // By hand rather than by a regular expression: the list reads the
    // synonyms of every kind it shows.
    const auto separates = [](QChar c) { return c.isSpace() || c == ',' || c == ';'; };
    // Only ASCII letters count, so a word starting with an accented letter is not taken for a
    // shop's code.
    const auto letter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::vector<ShopCode> codes;
    const qsizetype size = synonyms.size();
    for (qsizetype at = 0; at < size;) {
        if (separates(synonyms[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < size && !separates(synonyms[end]))
            ++end;
        // A view, so that the many words that are no shop codes cost no string of their own.
        const QStringView word = QStringView(synonyms).mid(at, end - at);
        qsizetype colon = 0;
        // Stops at the first character that can't belong to a shop's name. A digit counts only
        // after the first letter, and only an ASCII one, since isDigit also accepts the digits of
        // other scripts.
        while (colon < word.size() && (letter(word[colon]) || (colon > 0 && word[colon].isDigit() &&
                                                               word[colon].unicode() < 128)))
            ++colon;
        // Both sides of the colon must hold something: "TME:" and ":123" are passed over. In
        // "TME:1N4148-DIO" colon is 3, and the code is all that follows it, further colons
        // included.
        if (colon > 0 && colon + 1 < word.size() && word[colon] == ':')
            codes.push_back(
                {ShopSpelling(word.left(colon).toString()), word.mid(colon + 1).toString()});
        at = end;
    }
    return codes;
}

std::vector<ShoppingRow> ShoppingList(Catalogue& stock) {
    // Most kinds have no minimum: the pass reads two fields of each line and
    // goes on; only the kinds found are read further. A large stock is
    // shared out among the cores, each part's rows in line order.
    const size_t parts = PartsFor(stock.size(), 1 << 16);
    // Each part appends only to its own slot, so the threads share no list and need no lock.
    std::vector<PartResult<std::vector<ShoppingRow>>> found(parts);
    RunParts(parts, [&](size_t part) {
        // One part's end is computed exactly as the next part's beginning, so no kind is missed or
        // read twice. Ten kinds in three parts give 0 to 3, 3 to 6 and 6 to 10.
        const size_t end = stock.size() * (part + 1) / parts;
        for (size_t index = stock.size() * part / parts; index < end; ++index) {
            const std::string_view line = stock[index];
            std::string_view values[2];
            TagValues(line, "mi", values);
            // This comes before any number is read, so an unreadable on-hand count stops the list
            // only for a kind that has a minimum.
            if (values[0].empty()) continue;
            const auto [minimum, onHand] = ReadingKind(
                line, index, [&] { return std::pair(ReadWhole(values[0]), ReadWhole(values[1])); });
            // A kind standing exactly at its minimum is not listed, so toBuy is at least 1 in each
            // row.
            if (onHand >= minimum) continue;
            ShoppingRow row;
            row.index = index;
            row.onHand = onHand;
            row.minimum = minimum;
            // Widened before subtracting: a minimum of 2147483647 with -1 on hand gives
            // 2147483648, which an int32_t can't hold.
            row.toBuy = int64_t(minimum) - onHand;
            found[part].value.push_back(std::move(row));
        }
    });
    std::vector<ShoppingRow> rows;
    for (auto& part : found)
        std::move(part.value.begin(), part.value.end(), std::back_inserter(rows));
    // Ranks are looked up by the kind's index in the stock, not by its place in rows. Kinds 5 and
    // 9 with ranks 7 and 2 come out as 9, then 5.
    const std::vector<uint32_t>& ranks = stock.Ranks();
    std::sort(rows.begin(), rows.end(), [&](const ShoppingRow& a, const ShoppingRow& b) {
        return ranks[a.index] < ranks[b.index];
    });
    const size_t fills = PartsFor(rows.size(), 1 << 12);
    // Runs only after the sort, as each part writes to its rows in place and they must not move
    // meanwhile. row.index leads back to the kind's line.
    RunParts(fills, [&](size_t part) {
        const size_t end = rows.size() * (part + 1) / fills;
        for (size_t r = rows.size() * part / fills; r < end; ++r) {
            ShoppingRow& row = rows[r];
            std::string_view values[4];
            TagValues(stock[row.index], "nlcs", values);
            row.name = ToUnicode(values[0]);
            row.location = ToUnicode(values[1]);
            row.price = ToUnicode(values[2]);
            row.codes = ShopCodesIn(ToUnicode(values[3]));
        }
    });
    return rows;
}

QString CodesText(const ShoppingRow& row) {
    QStringList codes;
    for (const ShopCode& code : row.codes)
        codes.push_back(code.shop + ":" + code.code);
    return codes.join(", ");
}

QStringList ShopsOf(const std::vector<ShoppingRow>& rows) {
    QStringList shops;
    // Shops differing only in case count as one, shown as first met. CodeAt ignores case as well,
    // so a name from this list finds the codes of either spelling.
    for (const ShoppingRow& row : rows)
        for (const ShopCode& code : row.codes)
            if (!shops.contains(code.shop, Qt::CaseInsensitive)) shops.push_back(code.shop);
    return shops;
}

QString ShoppingText(const std::vector<ShoppingRow>& rows) {
    QString text = "Nazwa\tNa stanie\tMinimum\tDo kupienia\tLokalizacja\tKody sklepów\n";
    for (const ShoppingRow& row : rows)
        text += QStringList{row.name,
                            QString::number(row.onHand),
                            QString::number(row.minimum),
                            QString::number(row.toBuy),
                            row.location,
                            CodesText(row)}
                    .join('\t') +
                "\n";
    return text;
}

std::string ShoppingCsv(const std::vector<ShoppingRow>& rows) {
    std::vector<QStringList> lines = {{"Nazwa", "Na stanie", "Minimum", "Do kupienia",
                                       "Lokalizacja", "Kody sklepów", "Cena jednostkowa (PLN)",
                                       "Koszt (PLN)"}};
    for (const ShoppingRow& row : rows)
        lines.push_back({row.name, QString::number(row.onHand), QString::number(row.minimum),
                         QString::number(row.toBuy), row.location, CodesText(row), row.price,
                         Cost(row)});
    // The byte-order mark goes before the finished bytes, outside the quoting, so it doesn't
    // become part of the first heading.
    return "\xEF\xBB\xBF" + CsvLines(lines, ';');
}

std::string ShopOrderText(const std::vector<ShoppingRow>& rows, const QString& shop) {
    QString text;
    // Values go in unquoted: ShopCodesIn splits at blanks, so a code from it holds no space and
    // the one before the quantity is the only one in the line.
    for (const QStringList& line : OrderLines(rows, shop))
        text += line.join(' ') + "\r\n";
    return text.toUtf8().toStdString();
}

std::string ShopOrderCsv(const std::vector<ShoppingRow>& rows, const QString& shop) {
    return CsvLines(OrderLines(rows, shop), ',');
}

} // namespace wm
