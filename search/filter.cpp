#include "search/filter.h"

#include "store/codepage.h"

#include <string>
#include <string_view>

namespace wm {

std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    const std::string wanted = Lower(Trim(encoded));
    if (wanted.find('\n') != std::string::npos) return {};
    const std::vector<uint32_t>& order = catalogue.Order();
    if (wanted.empty()) return order;
    // One scan of all the text, in line order; after a match the rest of its
    // kind is skipped. The kinds found are then taken in list order.
    const SearchText& search = catalogue.Search();
    const std::string_view text = search.Bytes();
    const size_t count = search.Count();
    std::vector<uint8_t> found(count);
    size_t hits = 0;
    size_t kind = 0;
    size_t from = 0;
    while (kind < count) {
        const size_t pos = text.find(wanted, from);
        if (pos == std::string_view::npos) break;
        kind = search.KindAt(pos, kind);
        found[kind] = 1;
        ++hits;
        from = search.StartOf(++kind);
    }
    std::vector<uint32_t> rows;
    if (hits == 0) return rows;
    rows.reserve(hits);
    for (const uint32_t index : order)
        if (found[index] != 0) rows.push_back(index);
    return rows;
}

} // namespace wm
