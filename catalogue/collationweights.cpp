#include "catalogue/collationweights.h"

#include "store/codepage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

namespace wm {
namespace {

// The primary weights of a short text's collation elements, zero for an
// element that has none. ICU hands each element out as one or two 32-bit
// halves; the second, marked by 0xC0 in its lowest byte, carries the low half
// of the primary weight.
bool PrimariesOf(const UCollator* collator, const char16_t* text, int32_t length,
                 std::vector<uint32_t>& elements) {
    elements.clear();
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements* it =
        ucol_openElements(collator, reinterpret_cast<const UChar*>(text), length, &status);
    if (U_FAILURE(status)) return false;
    std::vector<uint32_t> halves;
    for (int32_t half; (half = ucol_next(it, &status)) != UCOL_NULLORDER && U_SUCCESS(status);)
        halves.push_back(static_cast<uint32_t>(half));
    ucol_closeElements(it);
    if (U_FAILURE(status)) return false;
    for (size_t k = 0; k < halves.size(); ++k) {
        const uint32_t first = halves[k];
        uint32_t second = 0;
        if (k + 1 < halves.size() && (halves[k + 1] & 0xC0) == 0xC0) second = halves[++k];
        elements.push_back((first & 0xFFFF0000u) | (second >> 16));
    }
    return true;
}

bool Attribute(const UCollator* collator, UColAttribute attribute, UColAttributeValue wanted) {
    UErrorCode status = U_ZERO_ERROR;
    return ucol_getAttribute(collator, attribute, &status) == wanted && U_SUCCESS(status);
}

// The contractions whose characters are all in the code page, as byte pairs;
// false when one is longer than two characters.
bool CodePagePairs(const UCollator* collator, const std::map<char16_t, uint8_t>& bytes,
                   std::vector<std::pair<uint8_t, uint8_t>>& pairs) {
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &status);
    bool fits = U_SUCCESS(status);
    for (int32_t i = 0; fits && i < uset_getItemCount(contractions); ++i) {
        UChar32 from = 0;
        UChar32 to = 0;
        UChar text[64];
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &from, &to, text, 64, &itemStatus);
        if (U_FAILURE(itemStatus)) {
            fits = false;
        } else if (length > 0) {
            if (!std::all_of(text, text + std::min(length, 64),
                             [&](UChar c) { return bytes.count(c) != 0; }))
                continue;
            if (length != 2)
                fits = false;
            else
                pairs.emplace_back(bytes.at(text[0]), bytes.at(text[1]));
        } else {
            // A range of single characters with weights of their own: the
            // table holds every character anyway.
        }
    }
    uset_close(contractions);
    return fits;
}

} // namespace

std::unique_ptr<const CollationWeights> CollationWeights::For(const UCollator* collator) {
    // Digits read as numbers, signs ignored or scripts reordered give
    // primary weights that the characters' own do not tell.
    UErrorCode status = U_ZERO_ERROR;
    if (!Attribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF) ||
        !Attribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) ||
        ucol_getReorderCodes(collator, nullptr, 0, &status) != 0)
        return nullptr;

    const auto& unicode = UnicodeMap();
    std::map<char16_t, uint8_t> bytes;
    for (int b = 1; b < 256; ++b)
        bytes.emplace(unicode[static_cast<size_t>(b)], static_cast<uint8_t>(b));
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    if (!CodePagePairs(collator, bytes, pairs)) return nullptr;

    // Every text the table stands for, with its elements.
    struct Entry {
        std::u16string text;
        std::vector<uint32_t> elements;
    };
    std::vector<Entry> entries;
    for (int b = 1; b < 256; ++b)
        entries.push_back({std::u16string(1, unicode[static_cast<size_t>(b)]), {}});
    for (const auto& [a, b] : pairs)
        entries.push_back({std::u16string{unicode[a], unicode[b]}, {}});
    std::vector<uint32_t> primaries;
    for (Entry& entry : entries) {
        if (!PrimariesOf(collator, entry.text.data(), static_cast<int32_t>(entry.text.size()),
                         entry.elements) ||
            entry.elements.size() > MaxWeights)
            return nullptr;
        for (const uint32_t primary : entry.elements)
            if (primary != 0) primaries.push_back(primary);
    }
    std::sort(primaries.begin(), primaries.end());
    primaries.erase(std::unique(primaries.begin(), primaries.end()), primaries.end());
    // Ranks from 1 up; 0 ends a key.
    if (primaries.size() > 255) return nullptr;

    std::unique_ptr<CollationWeights> table(new CollationWeights);
    table->pairsOf_.fill(-1);
    const auto weightsOf = [&](const std::vector<uint32_t>& elements) {
        Weights w;
        for (const uint32_t primary : elements)
            if (primary != 0)
                w.ranks[w.count++] = static_cast<uint8_t>(
                    1 + (std::lower_bound(primaries.begin(), primaries.end(), primary) -
                         primaries.begin()));
        return w;
    };
    for (int b = 1; b < 256; ++b)
        table->single_[static_cast<size_t>(b)] =
            weightsOf(entries[static_cast<size_t>(b - 1)].elements);
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto [a, b] = pairs[k];
        if (table->pairsOf_[a] < 0) {
            table->pairsOf_[a] = static_cast<int16_t>(table->pairs_.size());
            table->pairs_.emplace_back();
        }
        Pairs& of = table->pairs_[static_cast<size_t>(table->pairsOf_[a])];
        of.known[b] = true;
        of.weights[b] = weightsOf(entries[255 + k].elements);
    }

    // The table must order what it was made from as the collator does: sorted
    // by the collator, no text's key is below the one before, and texts the
    // collator holds equal have equal keys.
    std::vector<size_t> sorted(entries.size());
    for (size_t k = 0; k < sorted.size(); ++k)
        sorted[k] = k;
    const auto compare = [&](size_t a, size_t b) {
        return ucol_strcoll(collator, reinterpret_cast<const UChar*>(entries[a].text.data()),
                            static_cast<int32_t>(entries[a].text.size()),
                            reinterpret_cast<const UChar*>(entries[b].text.data()),
                            static_cast<int32_t>(entries[b].text.size()));
    };
    std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
    std::string keys;
    const auto keyOf = [&](size_t k) {
        std::string name;
        for (const char16_t c : entries[k].text)
            name += static_cast<char>(bytes.at(c));
        keys.clear();
        table->Append(name, keys);
        return keys;
    };
    std::string previous = keyOf(sorted[0]);
    for (size_t k = 1; k < sorted.size(); ++k) {
        std::string key = keyOf(sorted[k]);
        const int byCollator = compare(sorted[k - 1], sorted[k]);
        const int byKey = std::strcmp(previous.c_str(), key.c_str());
        if (byKey > 0 || (byCollator == 0 && byKey != 0)) return nullptr;
        previous = std::move(key);
    }
    return table;
}

void CollationWeights::Append(std::string_view name, std::string& keys) const {
    const size_t at = keys.size();
    keys.resize(at + name.size() * MaxWeights + 1);
    auto* key = reinterpret_cast<uint8_t*>(keys.data() + at);
    const auto* text = reinterpret_cast<const uint8_t*>(name.data());
    const size_t size = name.size();
    for (size_t k = 0; k < size; ++k) {
        const Weights* w = &single_[text[k]];
        if (pairsOf_[text[k]] >= 0 && k + 1 < size) {
            const Pairs& pairs = pairs_[static_cast<size_t>(pairsOf_[text[k]])];
            if (pairs.known[text[k + 1]]) w = &pairs.weights[text[++k]];
        }
        std::memcpy(key, w->ranks, MaxWeights);
        key += w->count;
    }
    *key++ = 0;
    keys.resize(static_cast<size_t>(key - reinterpret_cast<uint8_t*>(keys.data())));
}

} // namespace wm
