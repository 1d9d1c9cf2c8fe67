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

// One collation element: only the two levels the kind list compares.
struct Element {
    uint32_t primary;
    uint16_t secondary;
};

// The elements of a short text. ICU hands each out as one or two 32-bit
// halves; the second, marked by 0xC0 in its lowest byte, carries the low
// halves of the primary and secondary weights.
bool ElementsOf(const UCollator* collator, const char16_t* text, int32_t length,
                std::vector<Element>& elements) {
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
        elements.push_back(
            {(first & 0xFFFF0000u) | (second >> 16),
             static_cast<uint16_t>(((first >> 8) & 0xFF) << 8 | ((second >> 8) & 0xFF))});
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
        UChar text[16];
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &from, &to, text, 16, &itemStatus);
        if (U_FAILURE(itemStatus)) {
            fits = false;
        } else if (length > 0) {
            if (!std::all_of(text, text + std::min(length, 16),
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
    // Accents compared backwards (French), case as a level of its own or
    // digits as numbers make a key that is not the weights in a row.
    UErrorCode status = U_ZERO_ERROR;
    if (!Attribute(collator, UCOL_STRENGTH, UCOL_SECONDARY) ||
        !Attribute(collator, UCOL_FRENCH_COLLATION, UCOL_OFF) ||
        !Attribute(collator, UCOL_CASE_LEVEL, UCOL_OFF) ||
        !Attribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF) ||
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
        std::vector<Element> elements;
    };
    std::vector<Entry> entries;
    for (int b = 1; b < 256; ++b)
        entries.push_back({std::u16string(1, unicode[static_cast<size_t>(b)]), {}});
    for (const auto& [a, b] : pairs)
        entries.push_back({std::u16string{unicode[a], unicode[b]}, {}});
    std::vector<uint32_t> primaries;
    std::vector<uint16_t> secondaries;
    for (Entry& entry : entries) {
        if (!ElementsOf(collator, entry.text.data(), static_cast<int32_t>(entry.text.size()),
                        entry.elements) ||
            entry.elements.size() > MaxWeights)
            return nullptr;
        for (const Element& e : entry.elements) {
            if (e.primary != 0) primaries.push_back(e.primary);
            if (e.secondary != 0) secondaries.push_back(e.secondary);
        }
    }
    const auto unique = [](auto& weights) {
        std::sort(weights.begin(), weights.end());
        weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    };
    unique(primaries);
    unique(secondaries);
    // Primary ranks from 2 up, below them 1 between the levels and 0 at the end.
    if (primaries.size() > 254 || secondaries.size() > 255) return nullptr;

    std::unique_ptr<CollationWeights> table(new CollationWeights);
    table->pairsOf_.fill(-1);
    const auto weightsOf = [&](const std::vector<Element>& elements) {
        Weights w;
        for (const Element& e : elements) {
            if (e.primary != 0)
                w.primaries[w.primaryCount++] = static_cast<uint8_t>(
                    2 + (std::lower_bound(primaries.begin(), primaries.end(), e.primary) -
                         primaries.begin()));
            if (e.secondary != 0)
                w.secondaries[w.secondaryCount++] = static_cast<uint8_t>(
                    1 + (std::lower_bound(secondaries.begin(), secondaries.end(), e.secondary) -
                         secondaries.begin()));
        }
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
    // by the collator, each text's key is above the one before exactly when
    // the collator says it goes after it.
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
    std::string scratch;
    const auto keyOf = [&](size_t k) {
        std::string name;
        for (const char16_t c : entries[k].text)
            name += static_cast<char>(bytes.at(c));
        keys.clear();
        table->Append(name, keys, scratch);
        return keys;
    };
    std::string previous = keyOf(sorted[0]);
    for (size_t k = 1; k < sorted.size(); ++k) {
        std::string key = keyOf(sorted[k]);
        const int byCollator = compare(sorted[k - 1], sorted[k]);
        const int byKey = std::strcmp(previous.c_str(), key.c_str());
        if ((byCollator < 0) != (byKey < 0) || (byCollator == 0) != (byKey == 0)) return nullptr;
        previous = std::move(key);
    }
    return table;
}

void CollationWeights::Append(std::string_view name, std::string& keys,
                              std::string& scratch) const {
    const size_t at = keys.size();
    keys.resize(at + name.size() * MaxWeights + 2);
    scratch.resize(name.size() * MaxWeights);
    auto* key = reinterpret_cast<uint8_t*>(keys.data() + at);
    auto* second = reinterpret_cast<uint8_t*>(scratch.data());
    uint8_t* const secondBegin = second;
    const auto* text = reinterpret_cast<const uint8_t*>(name.data());
    const size_t size = name.size();
    for (size_t k = 0; k < size; ++k) {
        const Weights* w = &single_[text[k]];
        if (pairsOf_[text[k]] >= 0 && k + 1 < size) {
            const Pairs& pairs = pairs_[static_cast<size_t>(pairsOf_[text[k]])];
            if (pairs.known[text[k + 1]]) w = &pairs.weights[text[++k]];
        }
        std::memcpy(key, w->primaries, MaxWeights);
        key += w->primaryCount;
        std::memcpy(second, w->secondaries, MaxWeights);
        second += w->secondaryCount;
    }
    *key++ = 1;
    const auto secondCount = static_cast<size_t>(second - secondBegin);
    std::memcpy(key, secondBegin, secondCount);
    key += secondCount;
    *key++ = 0;
    keys.resize(static_cast<size_t>(key - reinterpret_cast<uint8_t*>(keys.data())));
}

} // namespace wm
