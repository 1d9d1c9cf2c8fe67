#pragma once
#include "catalogue/catalogue.h"
#include "store/stocklines.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// Plain forms of what the logic does fast, for the tests to compare against;
// the program itself never calls them.
namespace wm::test {

// The index of the first kind whose name, lower-cased, equals the name
// trimmed and lower-cased, by reading every line; -1 when none does.
int ScanForKindIndex(const LineList& lines, std::string_view name);

// Whether the edit line names the kind: both lower-cased whole, the edit
// line's name equals the kind's name or occurs inside its synonyms.
bool EditLineMatchesKind(std::string_view editLine, std::string_view kindLine);

// The names of the kinds the search finds, in the order it gives.
std::vector<std::string> FilterKindNames(Catalogue& catalogue, const QString& typed);

} // namespace wm::test
