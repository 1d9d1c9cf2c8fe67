#pragma once
#include "catalogue/catalogue.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wm {

// A search text that starts with this looks for where the kinds lie.
inline constexpr char LocationSearchMark = '@';

// The lines, in line order, of the kinds whose location (field l),
// lower-cased, contains wanted, which is lower-cased already. An empty wanted
// finds every kind that has a location. The locations are read from the
// lines at each search, the lines shared out among the cores: no kept text
// grows for a field that most stocks leave empty.
std::vector<uint32_t> LocationRows(const Catalogue& catalogue, std::string_view wanted);

} // namespace wm
