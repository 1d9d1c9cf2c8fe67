#include "store/orderprice.h"

#include <cmath>

namespace wm {

double KindPriceOf(double nettoPln, bool gross) {
    if (!gross) return nettoPln;
    return std::round(nettoPln * 1.23 * 10000.0) / 10000.0;
}

} // namespace wm
