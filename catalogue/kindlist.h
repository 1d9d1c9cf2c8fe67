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
    // The kinds that have a minimum, and those of them with fewer pieces on
    // hand.
    int32_t withMinimum = 0;
    int32_t belowMinimum = 0;
};

// Whether a kind has a minimum and has fewer pieces on hand, from the texts of
// its fields i and m. A minimum or a count that does not read as a whole
// number (a hand-edited line) makes no minimum: the mark is a reminder, not a
// check of the file.
struct MinimumState {
    bool hasMinimum = false;
    bool below = false;
};
MinimumState MinimumOf(std::string_view onHand, std::string_view minimum);
MinimumState MinimumOfLine(std::string_view line);

// Collects every kind's name and the totals, in the order of the lines.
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
