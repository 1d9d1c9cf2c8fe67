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
    uint64_t namesVersion = 0;
    std::vector<uint32_t> order;
};

// Follows one change of names by moving one entry, instead of sorting again:
// adding a kind to a large stock then costs a few comparisons.
bool FollowChange(std::vector<uint32_t>& order, const LineList& lines,
                  const LineList::NamesChange& change) {
    const KindCollation& collation = KindCollation::Instance();
    const auto index = static_cast<uint32_t>(change.index);
    const auto place = [&] {
        const std::string_view name = TagValue(lines[index], 'n');
        // Equal names stand by line index, as the full sort leaves them.
        const auto at = std::partition_point(order.begin(), order.end(), [&](uint32_t k) {
            const int c = collation.Compare(TagValue(lines[k], 'n'), name);
            return c < 0 || (c == 0 && k < index);
        });
        order.insert(at, index);
    };
    const auto drop = [&] { order.erase(std::find(order.begin(), order.end(), index)); };
    switch (change.kind) {
    case LineList::NamesChange::Append:
        if (order.size() + 1 != lines.size()) return false;
        place();
        return true;
    case LineList::NamesChange::Replace:
        if (order.size() != lines.size()) return false;
        drop();
        place();
        return true;
    case LineList::NamesChange::Remove:
        if (order.size() != lines.size() + 1) return false;
        drop();
        for (uint32_t& k : order)
            if (k > index) --k;
        return true;
    case LineList::NamesChange::Reset:
        break;
    }
    return false;
}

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
    // Rewriting a kind's quantities keeps its name and so the order.
    if (cache.lines == &lines && cache.namesVersion == lines.namesVersion() &&
        cache.order.size() == lines.size())
        return cache.order;
    const LineList::NamesChange& change = lines.lastNamesChange();
    if (cache.lines == &lines && cache.namesVersion == change.from &&
        lines.namesVersion() == change.to && FollowChange(cache.order, lines, change)) {
        cache.namesVersion = change.to;
        return cache.order;
    }
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const std::string& line : lines.lines())
        names.push_back(TagValue(line, 'n'));
    cache.order = CollationOrder(names);
    cache.lines = &lines;
    cache.namesVersion = lines.namesVersion();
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
