#pragma once
#include "store/stocklines.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// The names of the kinds whose name or synonyms contain the typed search text
// (trimmed, letter case ignored), as stored and in the kind list's order, so
// the list can take them without sorting. An empty text matches every kind.
// The lower-cased names and synonyms are kept until the lines change, so a
// search at every keystroke only scans them.
// The names are views into the kept names, valid until the next search or the
// next change of names: the list copies them into its own buffer at once.
std::vector<std::string_view> FilterKindNameViews(const LineList& lines, const QString& typed);

} // namespace wm
