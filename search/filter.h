#pragma once
#include "catalogue/catalogue.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace wm {

// The lines of the kinds whose name or synonyms contain the typed search text
// (trimmed, letter case ignored), in the kind list's order, so the list can
// show them without sorting. An empty text matches every kind. The
// catalogue keeps the lower-cased names and synonyms, so a search at every
// keystroke only scans them.
std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed);

} // namespace wm
