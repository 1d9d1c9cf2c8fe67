#include "search/filter.h"

#include "store/codepage.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace wm {
namespace {

// Below one kind found in this many, sorting the kinds found is cheaper than
// walking the whole list order.
constexpr size_t FewHits = 16;

// The kinds whose text holds the wanted text, in line order: one scan of all
// the text, and after a match the rest of its kind is skipped.
std::vector<uint32_t> FindKinds(const SearchText& search, std::string_view wanted) {
    const std::string_view text = search.Bytes();
    const size_t count = search.Count();
    std::vector<uint32_t> kinds;
    size_t kind = 0; // the first kind that may still be found
    size_t from = 0;
    // Where the search goes on after a match at pos.
    const auto found = [&](size_t pos) {
        kind = search.KindAt(pos, kind);
        kinds.push_back(static_cast<uint32_t>(kind));
        return search.StartOf(++kind);
    };
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen places at a time, those where both the first and the last byte
    // of the wanted text stand: a byte as common as a letter in every name
    // stops the search only where the whole text may follow.
    const size_t last = wanted.size() - 1;
    const __m128i first = _mm_set1_epi8(wanted.front());
    const __m128i final = _mm_set1_epi8(wanted.back());
    const auto block = [&](const char* at) {
        const __m128i starts =
            _mm_cmpeq_epi8(first, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        const __m128i ends =
            _mm_cmpeq_epi8(final, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + last)));
        return _mm_and_si128(starts, ends);
    };
    while (kind < count && from + last + 16 <= text.size()) {
        const char* at = text.data() + from;
        // Four blocks with no candidate at all are passed over at once.
        if (from + last + 64 <= text.size()) {
            const __m128i any = _mm_or_si128(_mm_or_si128(block(at), block(at + 16)),
                                             _mm_or_si128(block(at + 32), block(at + 48)));
            if (_mm_movemask_epi8(any) == 0) {
                from += 64;
                continue;
            }
        }
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(block(at)));
        size_t next = from + 16;
        while (candidates != 0) {
            const size_t pos = from + static_cast<size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (text.compare(pos, wanted.size(), wanted) == 0) {
                next = found(pos);
                break;
            }
        }
        from = next;
    }
#endif
    // The rest, shorter than sixteen places, or all of it without a vector unit.
    while (kind < count) {
        const size_t pos = text.find(wanted, from);
        if (pos == std::string_view::npos) break;
        from = found(pos);
    }
    return kinds;
}

} // namespace

std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    const std::string wanted = Lower(Trim(encoded));
    if (wanted.find('\n') != std::string::npos) return {};
    if (wanted.empty()) return catalogue.Order();
    const SearchText& search = catalogue.Search();
    const size_t count = search.Count();
    std::vector<uint32_t> rows = FindKinds(search, wanted);
    if (rows.size() * FewHits < count) {
        // Few kinds found: their places in the list, sorted, name them.
        const std::vector<uint32_t>& ranks = catalogue.Ranks();
        const std::vector<uint32_t>& order = catalogue.Order();
        for (uint32_t& row : rows)
            row = ranks[row];
        std::sort(rows.begin(), rows.end());
        for (uint32_t& row : rows)
            row = order[row];
        return rows;
    }
    // Many: one walk down the list picks them.
    const std::vector<uint32_t>& order = catalogue.Order();
    std::vector<uint8_t> found(count);
    for (const uint32_t row : rows)
        found[row] = 1;
    rows.clear();
    for (const uint32_t index : order)
        if (found[index] != 0) rows.push_back(index);
    return rows;
}

} // namespace wm
