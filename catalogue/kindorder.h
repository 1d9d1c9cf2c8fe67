#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

class KindCollation;

// The indices of the names in the order in which the kind list shows them:
// the collation of the user's language, equal names by index.
std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names);
// The same by another language's collation.
std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names,
                                     const KindCollation& collation);

// The same for the names of the lines. The catalogue keeps it and moves it
// entry by entry through single changes (catalogue/catalogue.h).
std::vector<uint32_t> KindListOrder(const LineList& lines);

// Puts the names in the order of the kind list.
void SortKindNames(std::vector<std::string>& names);

} // namespace wm
