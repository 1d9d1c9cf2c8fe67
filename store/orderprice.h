#pragma once

namespace wm {

// A unit price from a shop's order (in PLN, without VAT) as a kind keeps it:
// with the 23% VAT on components added when prices are kept gross, rounded
// to 4 decimal places.
double KindPriceOf(double nettoPln, bool gross);

} // namespace wm
