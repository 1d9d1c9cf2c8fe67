#include "stock/shopping.h"

#include "catalogue/catalogue.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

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

QString CodesText(const ShoppingRow& row) {
    QStringList codes;
    for (const ShopCode& code : row.codes)
        codes.push_back(code.shop + ":" + code.code);
    return codes.join(", ");
}

// The cost of what to buy at the unit price, empty when the price does not read.
QString Cost(const ShoppingRow& row) {
    const std::optional<double> price = TryReadFrac(FromUnicode(row.price));
    if (!price) return {};
    return ToUnicode(WriteFrac(*price * static_cast<double>(row.toBuy)));
}

QString CsvValue(const QString& value, QChar separator) {
    if (!value.contains(separator) && !value.contains('"') && !value.contains('\n') &&
        !value.contains('\r'))
        return value;
    QString quoted = value;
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
    std::vector<QStringList> lines;
    for (const ShoppingRow& row : rows)
        if (const QString code = CodeAt(row, shop); !code.isEmpty())
            lines.push_back({code, QString::number(row.toBuy)});
    return lines;
}

} // namespace

std::vector<ShopCode> ShopCodesIn(const QString& synonyms) {
    static const QRegularExpression words("[\\s,;]+");
    static const QRegularExpression form("^([A-Za-z][A-Za-z0-9]*):(.+)$");
    std::vector<ShopCode> codes;
    for (const QString& word : synonyms.split(words, Qt::SkipEmptyParts))
        if (const QRegularExpressionMatch match = form.match(word); match.hasMatch())
            codes.push_back({ShopSpelling(match.captured(1)), match.captured(2)});
    return codes;
}

std::vector<ShoppingRow> ShoppingList(Catalogue& stock) {
    // Most kinds have no minimum: the pass reads two fields of each line and
    // goes on; only the kinds found are read further.
    std::vector<ShoppingRow> rows;
    for (size_t index = 0; index < stock.size(); ++index) {
        const std::string_view line = stock[index];
        std::string_view values[2];
        TagValues(line, "mi", values);
        if (values[0].empty()) continue;
        const auto [minimum, onHand] = ReadingKind(
            line, index, [&] { return std::pair(ReadWhole(values[0]), ReadWhole(values[1])); });
        if (onHand >= minimum) continue;
        ShoppingRow row;
        row.index = index;
        row.onHand = onHand;
        row.minimum = minimum;
        row.toBuy = int64_t(minimum) - onHand;
        rows.push_back(std::move(row));
    }
    const std::vector<uint32_t>& ranks = stock.Ranks();
    std::sort(rows.begin(), rows.end(), [&](const ShoppingRow& a, const ShoppingRow& b) {
        return ranks[a.index] < ranks[b.index];
    });
    for (ShoppingRow& row : rows) {
        const std::string_view line = stock[row.index];
        row.name = ToUnicode(TagValue(line, 'n'));
        row.location = ToUnicode(TagValue(line, 'l'));
        row.price = ToUnicode(TagValue(line, 'c'));
        row.codes = ShopCodesIn(ToUnicode(TagValue(line, 's')));
    }
    return rows;
}

QStringList ShopsOf(const std::vector<ShoppingRow>& rows) {
    QStringList shops;
    for (const ShoppingRow& row : rows)
        for (const ShopCode& code : row.codes)
            if (!shops.contains(code.shop, Qt::CaseInsensitive)) shops.push_back(code.shop);
    return shops;
}

QString ShoppingText(const std::vector<ShoppingRow>& rows) {
    QString text = "Nazwa\tNa stanie\tMinimum\tDo kupienia\tLokalizacja\tKody sklepów\n";
    for (const ShoppingRow& row : rows)
        text += QStringList{row.name, QString::number(row.onHand), QString::number(row.minimum),
                            QString::number(row.toBuy), row.location, CodesText(row)}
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
    return "\xEF\xBB\xBF" + CsvLines(lines, ';');
}

std::string ShopOrderText(const std::vector<ShoppingRow>& rows, const QString& shop) {
    QString text;
    for (const QStringList& line : OrderLines(rows, shop))
        text += line.join(' ') + "\r\n";
    return text.toUtf8().toStdString();
}

std::string ShopOrderCsv(const std::vector<ShoppingRow>& rows, const QString& shop) {
    return CsvLines(OrderLines(rows, shop), ',');
}

} // namespace wm
