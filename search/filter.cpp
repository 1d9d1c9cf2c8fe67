#include "search/filter.h"

#include "catalogue/kindorder.h"
#include "store/codepage.h"
#include "store/packedtexts.h"
#include "store/tagged.h"

#include <string_view>

namespace wm {
namespace {

// For one names version of the lines (rewriting a kind's quantities keeps
// it), in the kind list's order: every kind's name and synonyms lower-cased,
// each followed by a line feed, and every name as stored. Kept in list order
// so that a search reads both front to back and hands over its names without
// sorting. No name or synonyms text holds a line feed (it would have split the
// line), so a search text without one can only match within a single field.
struct SearchCache {
    const LineList* lines = nullptr;
    uint64_t version = 0;
    PackedTexts lowered;
    PackedTexts names;
};

const SearchCache& CacheFor(const LineList& lines) {
    static SearchCache cache;
    if (cache.lines == &lines && cache.version == lines.namesVersion() &&
        cache.names.Count() == lines.size())
        return cache;
    const std::vector<uint32_t>& order = KindListOrder(lines);
    cache.lowered.Clear(order.size());
    cache.names.Clear(order.size());
    for (const uint32_t index : order) {
        const std::string_view line = lines[index];
        const std::string_view name = TagValue(line, 'n');
        cache.lowered.Start();
        cache.lowered.Append(name);
        cache.lowered.Append("\n");
        cache.lowered.Append(TagValue(line, 's'));
        cache.lowered.Append("\n");
        cache.names.Add(name);
    }
    LowerInPlace(cache.lowered.Bytes());
    cache.lines = &lines;
    cache.version = lines.namesVersion();
    return cache;
}

} // namespace

std::vector<std::string_view> FilterKindNameViews(const LineList& lines, const QString& typed) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    const std::string wanted = Lower(Trim(encoded));
    if (wanted.find('\n') != std::string::npos) return {};
    const SearchCache& cache = CacheFor(lines);
    const size_t count = cache.names.Count();
    std::vector<std::string_view> names;
    if (wanted.empty()) {
        names.reserve(count);
        for (size_t i = 0; i < count; ++i)
            names.emplace_back(cache.names.At(i));
        return names;
    }
    // One scan of all the text; after a match the rest of its kind is skipped.
    const std::string_view text = cache.lowered.Bytes();
    size_t kind = 0;
    size_t from = 0;
    while (kind < count) {
        const size_t pos = text.find(wanted, from);
        if (pos == std::string_view::npos) break;
        while (cache.lowered.StartOf(kind + 1) <= pos)
            ++kind;
        names.emplace_back(cache.names.At(kind));
        from = cache.lowered.StartOf(++kind);
    }
    return names;
}

} // namespace wm
