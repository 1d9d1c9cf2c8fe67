#include "support/Oracles.h"

#include "search/filter.h"
#include "stock/editlist_match.h"
#include "store/codepage.h"
#include "store/tagged.h"

namespace wm::test {

int ScanForKindIndex(const LineList& lines, std::string_view name) {
    const std::string wanted = Lower(Trim(name));
    for (size_t i = 0; i < lines.size(); ++i)
        if (LowersTo(TagValue(lines[i], 'n'), wanted)) return static_cast<int>(i);
    return -1;
}

bool EditLineMatchesKind(std::string_view editLine, std::string_view kindLine) {
    return NameMatchesKey(EditLineName(editLine), MatchKeyOf(kindLine));
}

std::vector<std::string> FilterKindNames(Catalogue& catalogue, const QString& typed) {
    std::vector<std::string> names;
    for (const uint32_t row : FilterKindRows(catalogue, typed))
        names.emplace_back(catalogue.Name(row));
    return names;
}

} // namespace wm::test
