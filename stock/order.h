#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Orders that shops let their customers download as CSV (LCSC, Mouser,
// DigiKey, TME and the Polish shops), read into edit lines
//   <i|40|i> <n|NAME|n> <c|0,2074|c> <s|LCSC:C7593 NE555DR|s> <o|Timer IC|o>
// whose name is the kind each row matches, with the row's unit price in złoty
// without VAT, the synonyms a new kind would get and the shop's description.
namespace wm {

class Catalogue;

enum class Currency { PLN, USD, EUR };
// "PLN", "USD", "EUR".
QString CurrencyName(Currency currency);

struct OrderRow {
    QString code; // the shop's own code
    QString partNumber;
    QString description;
    QString quantity;
    // The unit price as the order gives it, in its currency.
    std::optional<double> price;
};

enum class OrderProblem { None, UnclosedQuote, NoRows };

struct Order {
    // As ShopCodesIn names it: "LCSC", "Mouser", "DigiKey", "TME", "Farnell";
    // empty when the file does not tell.
    QString shop;
    Currency currency = Currency::PLN;
    // The price column holds VAT ("Cena brutto").
    bool pricesGross = false;
    std::vector<OrderRow> rows;
    // Rows left out: with a quantity and nothing naming the part, or naming
    // one without a quantity.
    int unnamed = 0;
    int uncounted = 0;
    OrderProblem problem = OrderProblem::None;
    int problemLine = 0;
};

// Whether the file's first header is an order's: a quantity column and a
// shop's code or a manufacturer's part number column, and no column of
// references, which only a parts list has. Lines of a shop's notes may come
// before it only where afterNotes is set (a file named as CSV): in another
// file a later line that looks like a header is only an edit line.
bool IsOrderFile(const QStringList& fileLines, bool afterNotes = true);
// The order of a file's lines (decoded, split at line breaks), read from its
// first order header on; with a problem it has no rows.
Order ReadOrder(const QStringList& fileLines);

// How a row found its kind, in the order the rules are tried.
enum class OrderRule { None, ShopCode, PartNumber, Description };
struct RowMatch {
    int kind = -1;
    OrderRule rule = OrderRule::None;
};

// The kind of each row: the first kind with the synonym SHOP:CODE, else the
// first whose name or a synonym word is the part number, else FindKindIndex
// of the description; words and names compared without regard to case. One
// pass over the kinds finds the first two for every row at once.
std::vector<RowMatch> MatchOrder(const Order& order, const Catalogue& stock);

// One edit line a row (see above); the price converted at the rate (złoty for
// one unit of the order's currency; 1 for złoty) and without VAT.
QStringList OrderEditLines(const Order& order, const std::vector<RowMatch>& matches,
                           const Catalogue& stock, double rate);

} // namespace wm
