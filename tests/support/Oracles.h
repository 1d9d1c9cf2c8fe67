#pragma once
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "stock/editlist_match.h"
#include "store/stocklines.h"

#include <QString>
#include <functional>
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

// The kinds that each edit line matches, by EditLineMatchesKind over every
// kind: its two halves taken apart, so that each kind line is lowered once
// for all the edit lines.
std::vector<KindMatches> MatchEveryKind(const std::vector<std::string>& editLines,
                                        const LineList& stock);

// The kinds an edit line names, in stock order: how many, the first, the last.
using KindsNamed = std::function<KindMatches(const std::string& editLine)>;
// Counts one more kind, later in stock order than those counted before.
void CountMatch(KindMatches& kinds, size_t kind);

// The edit-list analysis step by step as its rules read, asking kindsOf for
// the kinds each line names: codes put in front line by line, then, without
// errors, each later line of the same first kind merged into the earlier one
// and the lines checked again for the use.
Verdict AnalyseEditListPlainly(std::vector<std::string>& lines, const LineList& stock,
                               EditListUse use, const KindsNamed& kindsOf);

// The names of the kinds the search finds, in the order it gives.
std::vector<std::string> FilterKindNames(Catalogue& catalogue, const QString& typed);

} // namespace wm::test
