#include "store/tagged.h"

#include "store/codepage.h"
#include "store/errors.h"

#include <algorithm>
#include <bit>
#include <iterator>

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

// Calls at(s) for the first byte s of each marker, "<k|" or "|k>", whose key
// k is one of keys, first to last, until it returns false. A line holds a bar
// every few bytes and few of them are markers of the keys wanted: sixteen
// places at a time are tested for all three bytes at once (SSE2), so the other
// bars cost no branch. The places left, and all of them elsewhere, are tested
// one by one.
template <class F>
void ForEachMarker(const char* begin, size_t size, std::string_view keys, F&& at) {
    size_t s = 0;
#ifdef __SSE2__
    __m128i wanted[8];
    const size_t count = std::min<size_t>(keys.size(), 8);
    for (size_t k = 0; k < count; ++k)
        wanted[k] = _mm_set1_epi8(keys[k]);
    const __m128i opens = _mm_set1_epi8('<');
    const __m128i bars = _mm_set1_epi8('|');
    const __m128i closes = _mm_set1_epi8('>');
    const auto load = [&](size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
    };
    // The last of the three loads ends within the line.
    for (; s + 18 <= size; s += 16) {
        const __m128i first = load(s);
        const __m128i key = load(s + 1);
        const __m128i last = load(s + 2);
        __m128i keyed = _mm_setzero_si128();
        for (size_t k = 0; k < count; ++k)
            keyed = _mm_or_si128(keyed, _mm_cmpeq_epi8(key, wanted[k]));
        const __m128i open =
            _mm_and_si128(_mm_cmpeq_epi8(first, opens), _mm_cmpeq_epi8(last, bars));
        const __m128i close =
            _mm_and_si128(_mm_cmpeq_epi8(first, bars), _mm_cmpeq_epi8(last, closes));
        auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(keyed, _mm_or_si128(open, close))));
        while (found != 0) {
            const size_t marker = s + static_cast<size_t>(std::countr_zero(found));
            found &= found - 1;
            if (!at(marker)) return;
        }
    }
#endif
    for (; s + 2 < size; ++s) {
        const char first = begin[s];
        const char last = begin[s + 2];
        if (((first == '<' && last == '|') || (first == '|' && last == '>')) &&
            keys.find(begin[s + 1]) != std::string_view::npos && !at(s))
            return;
    }
}

} // namespace

std::string_view TagValue(std::string_view line, char key) {
    size_t open = std::string_view::npos;
    size_t close = std::string_view::npos;
    const char* const begin = line.data();
    // The first marker of each kind is the one wanted.
    ForEachMarker(begin, line.size(), std::string_view(&key, 1), [&](size_t s) {
        size_t& place = begin[s] == '<' ? open : close;
        if (place == std::string_view::npos) place = s;
        return open == std::string_view::npos || close == std::string_view::npos;
    });
    return ValueBetween(line, open, close);
}

void TagValues(std::string_view line, std::string_view keys, std::string_view* values) {
    constexpr size_t most = 8;
    size_t open[most];
    size_t close[most];
    const size_t count = std::min(keys.size(), most);
    keys = keys.substr(0, count);
    std::fill(open, open + count, std::string_view::npos);
    std::fill(close, close + count, std::string_view::npos);
    size_t missing = 2 * count;
    const char* const begin = line.data();
    ForEachMarker(begin, line.size(), keys, [&](size_t s) {
        // The first of the keys that it is, as find would give it.
        const size_t k = keys.find(begin[s + 1]);
        size_t& place = begin[s] == '<' ? open[k] : close[k];
        if (place == std::string_view::npos) {
            place = s;
            --missing;
        }
        return missing > 0;
    });
    for (size_t k = 0; k < count; ++k)
        values[k] = ValueBetween(line, open[k], close[k]);
}

KindExtras KindExtrasOf(std::string_view line) {
    std::string_view values[3];
    TagValues(line, "lmk", values);
    return {values[0], values[1], values[2]};
}

std::string KindLine(std::string_view name, std::string_view onHand, std::string_view used,
                     std::string_view synonyms, std::string_view description,
                     std::string_view price, const KindExtras& extras) {
    const std::pair<char, std::string_view> optional[] = {
        {'l', extras.location}, {'m', extras.minimum}, {'k', extras.datasheet}};
    // The markers and blanks of the six fields and of the three extras.
    std::string line;
    line.reserve(name.size() + onHand.size() + used.size() + synonyms.size() + description.size() +
                 price.size() + extras.location.size() + extras.minimum.size() +
                 extras.datasheet.size() + 62);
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
    for (const auto& [key, value] : optional) {
        if (value.empty()) continue;
        line += " <";
        line += key;
        line += '|';
        line += value;
        line += '|';
        line += key;
        line += '>';
    }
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
    const KindExtras extras = KindExtrasOf(line);
    const std::string_view values[] = {TagValue(line, 'n'),
                                       onHand,
                                       used,
                                       TagValue(line, 's'),
                                       TagValue(line, 'o'),
                                       TagValue(line, 'c'),
                                       extras.location,
                                       extras.minimum,
                                       extras.datasheet};
    static_assert(std::size(values) == KindKeys.size());
    std::string rebuilt =
        KindLine(values[0], values[1], values[2], values[3], values[4], values[5], extras);
    for (size_t k = 0; k < KindKeys.size(); ++k)
        if (TagValue(rebuilt, KindKeys[k]) != values[k])
            throw ConversionError("Linia elementu „" + ToUnicode(values[0]).toStdString() +
                                  "” zawiera znaczniki pól w wartościach i po zmianie zostałaby "
                                  "odczytana inaczej; popraw ją w pliku magazynu");
    return rebuilt;
}

void ThrowInKind(const ConversionError& error, std::string_view line, size_t index) {
    const std::string name = ToUnicode(TagValue(line, 'n')).toStdString();
    throw ConversionError(std::string(error.what()) + " (rodzaj „" + name + "”, wiersz " +
                          std::to_string(StockFileLineOf(index)) + " pliku)");
}

} // namespace wm
