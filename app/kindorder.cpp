#include "app/kindorder.h"

#include "app/collation.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

namespace wm {
namespace {

struct OrderCache {
    const LineList* lines = nullptr;
    uint64_t version = 0;
    std::vector<uint32_t> order;
};

} // namespace

std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names) {
    // One sort key per name: comparing keys is far cheaper than collating
    // the names again at every comparison.
    const QCollator& collator = KindCollation::Instance().Collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string_view name : names)
        keys.push_back(collator.sortKey(ToUnicode(name)));
    std::vector<uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

const std::vector<uint32_t>& KindListOrder(const LineList& lines) {
    static OrderCache cache;
    if (cache.lines == &lines && cache.version == lines.version() &&
        cache.order.size() == lines.size())
        return cache.order;
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const std::string& line : lines.lines())
        names.push_back(TagValue(line, 'n'));
    cache.order = CollationOrder(names);
    cache.lines = &lines;
    cache.version = lines.version();
    return cache.order;
}

void SortKindNames(std::vector<std::string>& names) {
    const std::vector<uint32_t> order =
        CollationOrder(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const uint32_t index : order)
        sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
}

} // namespace wm
