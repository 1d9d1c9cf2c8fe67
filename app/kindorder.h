#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <vector>

namespace wm {

// The indices of the lines in the order in which the kind list shows their
// names: the collation of the user's language, equal names by line index.
// Kept until the lines change, so a search can refill the list without sorting.
const std::vector<uint32_t>& KindListOrder(const LineList& lines);

} // namespace wm
