#include "store/orderprice.h"

#include "store/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace wm {

double RoundPrice(double price) {
    // So large a price has no fourth decimal to round, and scaled it would
    // overflow.
    if (std::abs(price) >= 1e15) return price;
    return std::round(price * 10000.0) / 10000.0;
}

double KindPriceOf(double nettoPln, bool gross) {
    return RoundPrice(gross ? nettoPln * VatFactor : nettoPln);
}

std::optional<double> ReadShopPrice(std::string_view cell) {
    // Only digits, signs and the two separators stay: "zł", "$", "EUR",
    // blanks and no-break spaces (in any encoding) all go.
    std::string kept;
    for (const char c : cell)
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-') kept += c;
    while (!kept.empty() && (kept.back() == '.' || kept.back() == ','))
        kept.pop_back(); // "zł." leaves a point of its own
    while (!kept.empty() && (kept.front() == '.' || kept.front() == ',') &&
           (kept.size() < 2 || kept[1] < '0' || kept[1] > '9'))
        kept.erase(0, 1);
    if (kept.empty()) return std::nullopt;
    const size_t comma = kept.rfind(',');
    const size_t point = kept.rfind('.');
    char decimal = 0;
    if (comma != std::string::npos && point != std::string::npos)
        decimal = comma > point ? ',' : '.';
    else if (comma != std::string::npos)
        decimal = kept.find(',') == comma ? ',' : 0; // "1,234,567" has no decimals
    else if (point != std::string::npos)
        decimal = kept.find('.') == point ? '.' : 0;
    std::string plain;
    for (const char c : kept) {
        if (c == decimal)
            plain += '.';
        else if (c != ',' && c != '.')
            plain += c;
    }
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    // A unit price below zero is a discount's or a code's dash, no price.
    if (end == plain.c_str() || *end != '\0' || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

double PlnOf(double price, double rate, bool grossInOrder) {
    const double netto = grossInOrder ? price / VatFactor : price;
    return RoundPrice(netto * rate);
}

std::string WritePrice(double price) {
    return WriteFrac(RoundPrice(price));
}

double WeightedPrice(double oldPrice, int64_t onHandBefore, double newPrice, int64_t added) {
    const int64_t before = std::max<int64_t>(onHandBefore, 0);
    if (before + added <= 0) return RoundPrice(newPrice);
    return RoundPrice(
        (oldPrice * static_cast<double>(before) + newPrice * static_cast<double>(added)) /
        static_cast<double>(before + added));
}

} // namespace wm
