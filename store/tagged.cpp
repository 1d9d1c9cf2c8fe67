#include "store/tagged.h"

#include "store/codepage.h"
#include "store/errors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wm {

namespace {

// The value between the first opening marker at o and the first closing one
// at c, either npos when missing.
std::string_view ValueBetween(std::string_view line, size_t o, size_t c) {
    // Positions are counted from 1; 0 means the marker is missing.
    const long long openPos = o == std::string_view::npos ? 0 : static_cast<long long>(o) + 1;
    const long long closePos = c == std::string_view::npos ? 0 : static_cast<long long>(c) + 1;
    const long long start = openPos + 3;
    const long long count = closePos - start;
    if (count < 1 || start > static_cast<long long>(line.size())) return {};
    return line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

// Calls at(q) for each bar ('|') at q, first to last, until it returns false.
// A line holds a bar every few bytes: a memchr call for each cost more than
// looking at sixteen bytes at a time where the processor compares them at
// once (SSE2), and at eight elsewhere.
template <class F> void ForEachBar(const char* begin, size_t size, F&& at) {
    size_t q = 0;
#ifdef __SSE2__
    const __m128i bars = _mm_set1_epi8('|');
    for (; q + 16 <= size; q += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + q));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bars)));
        while (found != 0) {
            const size_t bar = q + static_cast<size_t>(std::countr_zero(found));
            found &= found - 1;
            if (!at(bar)) return;
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highs = 0x8080808080808080u;
        for (; q + 8 <= size; q += 8) {
            uint64_t word;
            std::memcpy(&word, begin + q, 8);
            const uint64_t x = word ^ (ones * '|');
            // The high bit of every byte that is a bar, and perhaps of a byte
            // just after one (a borrow): those are looked at and passed over.
            uint64_t found = (x - ones) & ~x & highs;
            while (found != 0) {
                const size_t bar = q + static_cast<size_t>(std::countr_zero(found) / 8);
                found &= found - 1;
                if (begin[bar] == '|' && !at(bar)) return;
            }
        }
    }
    for (; q < size; ++q)
        if (begin[q] == '|' && !at(q)) return;
}

} // namespace

std::string_view TagValue(std::string_view line, char key) {
    size_t open = std::string_view::npos;
    size_t close = std::string_view::npos;
    const char* const begin = line.data();
    const size_t size = line.size();
    // Every marker has a bar: "<k|" two bytes before it, "|k>" at it; the
    // first marker of each kind is the one at the first bar that fits.
    ForEachBar(begin, size, [&](size_t q) {
        if (open == std::string_view::npos && q >= 2 && begin[q - 2] == '<' && begin[q - 1] == key)
            open = q - 2;
        if (close == std::string_view::npos && q + 2 < size && begin[q + 1] == key &&
            begin[q + 2] == '>')
            close = q;
        return open == std::string_view::npos || close == std::string_view::npos;
    });
    return ValueBetween(line, open, close);
}

void TagValues(std::string_view line, std::string_view keys, std::string_view* values) {
    constexpr size_t most = 8;
    size_t open[most];
    size_t close[most];
    const size_t count = std::min(keys.size(), most);
    std::fill(open, open + count, std::string_view::npos);
    std::fill(close, close + count, std::string_view::npos);
    // The first of the keys that is c, as find would give it.
    const auto keyIndex = [&](char c) {
        for (size_t k = 0; k < count; ++k)
            if (keys[k] == c) return k;
        return most;
    };
    size_t missing = 2 * count;
    const char* const begin = line.data();
    const size_t size = line.size();
    ForEachBar(begin, size, [&](size_t q) {
        if (q >= 2 && begin[q - 2] == '<') {
            const size_t k = keyIndex(begin[q - 1]);
            if (k < count && open[k] == std::string_view::npos) {
                open[k] = q - 2;
                --missing;
            }
        }
        if (q + 2 < size && begin[q + 2] == '>') {
            const size_t k = keyIndex(begin[q + 1]);
            if (k < count && close[k] == std::string_view::npos) {
                close[k] = q;
                --missing;
            }
        }
        return missing > 0;
    });
    for (size_t k = 0; k < count; ++k)
        values[k] = ValueBetween(line, open[k], close[k]);
}

std::string KindLine(std::string_view name, std::string_view onHand, std::string_view used,
                     std::string_view synonyms, std::string_view description,
                     std::string_view price) {
    std::string line;
    line.reserve(name.size() + onHand.size() + used.size() + synonyms.size() + description.size() +
                 price.size() + 41);
    line += "<n|";
    line += name;
    line += "|n> <i|";
    line += onHand;
    line += "|i> <u|";
    line += used;
    line += "|u> <s|";
    line += synonyms;
    line += "|s> <o|";
    line += description;
    line += "|o> <c|";
    line += price;
    line += "|c>";
    return line;
}

std::string_view FindMarker(std::string_view text) {
    const auto isKey = [](char k) {
        return KindKeys.find(k) != std::string_view::npos ||
               SettingsKeys.find(k) != std::string_view::npos;
    };
    if (text.size() >= 2 && isKey(text[0]) && text[1] == '>') return text.substr(0, 2);
    for (size_t pos = 0; pos + 3 <= text.size(); ++pos) {
        const char a = text[pos];
        const char b = text[pos + 2];
        if (isKey(text[pos + 1]) && ((a == '<' && b == '|') || (a == '|' && b == '>')))
            return text.substr(pos, 3);
    }
    const size_t n = text.size();
    if (n >= 2 && text[n - 2] == '<' && isKey(text[n - 1])) return text.substr(n - 2);
    return {};
}

std::string RebuiltKindLine(std::string_view line, std::string_view onHand, std::string_view used) {
    const std::string_view values[] = {
        TagValue(line, 'n'), onHand, used, TagValue(line, 's'), TagValue(line, 'o'),
        TagValue(line, 'c')};
    std::string rebuilt =
        KindLine(values[0], values[1], values[2], values[3], values[4], values[5]);
    for (size_t k = 0; k < KindKeys.size(); ++k)
        if (TagValue(rebuilt, KindKeys[k]) != values[k])
            throw ConversionError("Linia elementu '" + ToUnicode(values[0]).toStdString() +
                                  "' zawiera znaczniki pól w wartościach i po zmianie zostałaby "
                                  "odczytana inaczej; popraw ją w pliku magazynu");
    return rebuilt;
}

} // namespace wm
