#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shopping list: every kind with fewer pieces on hand than its minimum
// stock (field "m"), with what to buy and where to order it.
namespace wm {

class Catalogue;

// A shop's code for a kind, found among its synonyms as "SKLEP:KOD"
// ("TME:1N4148-DIO", "LCSC:C81598").
struct ShopCode {
    QString shop;
    QString code;
    bool operator==(const ShopCode&) const = default;
};

struct ShoppingRow {
    size_t index = 0; // of the kind in the stock
    QString name;
    int32_t onHand = 0;
    int32_t minimum = 0;
    int64_t toBuy = 0;
    QString location;
    QString price; // the kind's unit price as written, decimal comma
    std::vector<ShopCode> codes;
    bool operator==(const ShoppingRow&) const = default;
};

// The shop codes in a synonyms text: its words (split at blanks, commas and
// semicolons) of the form SKLEP:KOD, the shop's name being letters and digits
// starting with a letter. A known shop is named as it writes itself ("tme:"
// gives "TME"); any other as typed.
std::vector<ShopCode> ShopCodesIn(const QString& synonyms);

// The kinds below their minimum in the kind list's order. One pass over the
// lines, then the few found are put in order by their ranks. A kind whose
// minimum or on-hand count does not read throws ConversionError naming it.
std::vector<ShoppingRow> ShoppingList(Catalogue& stock);

// The row's codes as the list shows them: "TME:1N4148-DIO, LCSC:C81598".
QString CodesText(const ShoppingRow& row);

// The shops that the rows hold codes of, in the order first met.
QStringList ShopsOf(const std::vector<ShoppingRow>& rows);

// For the clipboard: a heading line and one line per row, the values
// separated by tabs, as a spreadsheet pastes them into columns.
QString ShoppingText(const std::vector<ShoppingRow>& rows);
// What a Polish spreadsheet opens directly: UTF-8 with a byte-order mark,
// values separated by ";", CR LF, a value holding ";", a quote or a line
// break quoted, the cost with a decimal comma.
std::string ShoppingCsv(const std::vector<ShoppingRow>& rows);
// The quick order of one shop from the rows holding its code (the first one
// when a kind holds several): "SYMBOL ilość" lines, as TME's form takes
// them, or "kod,ilość" lines of CSV; CR LF, UTF-8.
std::string ShopOrderText(const std::vector<ShoppingRow>& rows, const QString& shop);
std::string ShopOrderCsv(const std::vector<ShoppingRow>& rows, const QString& shop);

} // namespace wm
