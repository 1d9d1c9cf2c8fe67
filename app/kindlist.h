#pragma once
#include "store/mainstate.h"
#include "store/stocklines.h"

#include <string>
#include <string_view>
#include <vector>

namespace wm {

// Collects every kind's name and the five totals, in the order of the lines.
// At the first value that does not read it throws ConversionError, leaving the
// names collected so far (the faulty line's included) and the partial sums;
// KindCount always holds the full count.
void CollectKindList(const LineList& lines, MainState& state, std::vector<std::string>& names);
// The same with the names as views into the lines, valid while they stay: a
// refresh of a million kinds then copies no name.
void CollectKindList(const LineList& lines, MainState& state, std::vector<std::string_view>& names);

} // namespace wm
