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

const std::vector<uint32_t>& KindListOrder(const LineList& lines) {
    static OrderCache cache;
    if (cache.lines == &lines && cache.version == lines.version() &&
        cache.order.size() == lines.size())
        return cache.order;
    const QCollator& collator = KindCollation::Instance().Collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines.lines())
        keys.push_back(collator.sortKey(ToUnicode(TagValue(line, 'n'))));
    cache.order.resize(lines.size());
    std::iota(cache.order.begin(), cache.order.end(), 0u);
    std::stable_sort(cache.order.begin(), cache.order.end(), [&](uint32_t a, uint32_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    cache.lines = &lines;
    cache.version = lines.version();
    return cache.order;
}

} // namespace wm
