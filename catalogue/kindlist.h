#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// The statistics of the whole stock that the details memo shows.
struct KindTotals {
    int32_t KindCount = 0;
    int32_t TotalAvailable = 0;
    int32_t TotalUsed = 0;
    double ValueUsed = 0;
    double ValueAvailable = 0;
};

// Collects every kind's name and the five totals, in the order of the lines.
// At the first value that does not read it throws ConversionError naming the
// kind and its line of the file (ThrowInKind), leaving the names collected so
// far (the faulty line's included) and the partial sums; KindCount always
// holds the full count.
void CollectKindList(const LineList& lines, KindTotals& totals, std::vector<std::string>& names);
// The same with the names as views into the lines, valid while they stay: a
// refresh of a million kinds then copies no name.
void CollectKindList(const LineList& lines, KindTotals& totals,
                     std::vector<std::string_view>& names);

} // namespace wm
