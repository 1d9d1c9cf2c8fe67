#pragma once
#include <optional>
#include <string>
#include <string_view>

// Prices that come from shops' orders: read as the shops write them, turned
// into złoty without VAT, and taken into the stock's kinds.
namespace wm {

// Polish VAT on components, 23%.
inline constexpr double VatFactor = 1.23;

// A price to 4 decimal places, the stock's finest price.
double RoundPrice(double price);

// The price a kind keeps of a unit price in złoty without VAT: with VAT when
// the stock keeps prices gross, rounded to 4 decimal places.
double KindPriceOf(double nettoPln, bool gross);

// A shop's price cell as a number: "$0.2074", "1 234,50 zł", "€1,234.50",
// "0,52 EUR". Currency signs, words and blanks go; with both a comma and a
// point the later one is the decimal sign, and a sign that comes more than
// once separates thousands. Nothing for a cell that holds no number.
std::optional<double> ReadShopPrice(std::string_view cell);

// A price of another currency in złoty at the rate (złoty for one unit),
// without VAT when the shop's price held it, rounded to 4 decimal places.
double PlnOf(double price, double rate, bool grossInOrder);

// The price as the stock writes it: decimal comma, at most 4 decimals.
std::string WritePrice(double price);

// The kind's new price when an order adds pieces to it: the weighted average
// of the price on hand and the order's, by the pieces on hand before (none
// when fewer than none) and the pieces added, rounded to 4 decimal places.
double WeightedPrice(double oldPrice, int64_t onHandBefore, double newPrice, int64_t added);

} // namespace wm
