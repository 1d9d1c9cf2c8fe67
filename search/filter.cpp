#include "search/filter.h"

#include "app/kindorder.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <string_view>

namespace wm {
namespace {

// For one version of the lines: every kind's lower-cased name and synonyms,
// each followed by a line feed, in line order, and each line's name as stored.
// No name or synonyms text holds a line feed (it would have split the line),
// so a search text without one can only match inside a single field.
struct SearchCache {
    const LineList* lines = nullptr;
    uint64_t version = 0;
    std::string text;
    // Where each line's part of text starts; one more entry marks the end.
    std::vector<size_t> starts;
    // Views into the lines, valid while the version is the same.
    std::vector<std::string_view> names;
};

const SearchCache& CacheFor(const LineList& lines) {
    static SearchCache cache;
    if (cache.lines == &lines && cache.version == lines.version() &&
        cache.names.size() == lines.size())
        return cache;
    cache.text.clear();
    cache.starts.clear();
    cache.names.clear();
    cache.starts.reserve(lines.size() + 1);
    cache.names.reserve(lines.size());
    for (const std::string& line : lines.lines()) {
        const std::string_view name = TagValue(line, 'n');
        cache.starts.push_back(cache.text.size());
        cache.names.push_back(name);
        cache.text += name;
        cache.text += '\n';
        cache.text += TagValue(line, 's');
        cache.text += '\n';
    }
    cache.starts.push_back(cache.text.size());
    LowerInPlace(cache.text);
    cache.lines = &lines;
    cache.version = lines.version();
    return cache;
}

// Whether each line matches; one scan of the whole text.
std::vector<char> MatchingLines(const SearchCache& cache, std::string_view wanted) {
    const size_t count = cache.names.size();
    std::vector<char> matches(count, wanted.empty());
    if (wanted.empty() || wanted.find('\n') != std::string_view::npos) return matches;
    const std::string_view text = cache.text;
    size_t line = 0;
    size_t pos = text.find(wanted);
    while (pos != std::string_view::npos) {
        while (cache.starts[line + 1] <= pos)
            ++line;
        matches[line] = 1;
        if (++line == count) break;
        pos = text.find(wanted, cache.starts[line]);
    }
    return matches;
}

} // namespace

std::vector<std::string> FilterKindNames(const LineList& lines, const QString& typed) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    const std::string wanted = Lower(Trim(encoded));
    const SearchCache& cache = CacheFor(lines);
    const std::vector<char> matches = MatchingLines(cache, wanted);
    std::vector<std::string> names;
    names.reserve(wanted.empty() ? lines.size() : 64);
    for (const uint32_t index : KindListOrder(lines))
        if (matches[index]) names.emplace_back(cache.names[index]);
    return names;
}

} // namespace wm
