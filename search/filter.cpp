#include "search/filter.h"

#include "catalogue/parallel.h"
#include "store/codepage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace wm {
namespace {

// Below one kind in this many, kinds are few: sorting the kinds found beats
// walking the whole list order, and reading their texts one by one beats
// scanning all of it.
constexpr size_t FewHits = 16;

// The kinds whose text holds the wanted text, in line order: one scan of all
// the text, and after a match the rest of its kind is skipped.
std::vector<uint32_t> ScanKinds(const SearchText& search, std::string_view wanted) {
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

// The kinds among the given ones, kept in their order, whose text holds the
// wanted text; the marks pass over most of the others unread.
std::vector<uint32_t> FindAmong(const SearchText& search, const std::vector<uint32_t>& among,
                                std::string_view wanted) {
    const std::string_view text = search.Bytes();
    const uint64_t needed = SearchText::MarksOf(wanted);
    std::vector<uint32_t> rows;
    for (const uint32_t kind : among) {
        if ((search.Marks(kind) & needed) != needed) continue;
        const size_t start = search.StartOf(kind);
        if (text.substr(start, search.StartOf(kind + 1) - start).find(wanted) !=
            std::string_view::npos)
            rows.push_back(kind);
    }
    return rows;
}

// Finds the wanted text, already lowered, in texts as the lines store them,
// lowering them as it compares.
class LoweringFinder {
public:
    explicit LoweringFinder(std::string_view wanted) : wanted_(wanted), lower_(LowerMap()) {
        const auto variants = [&](char lowered, char(&found)[2]) {
            int count = 0;
            for (int byte = 0; byte < 256; ++byte)
                if (lower_[static_cast<size_t>(byte)] == static_cast<unsigned char>(lowered))
                    found[std::min(count++, 1)] = static_cast<char>(byte);
            if (count == 1) found[1] = found[0];
            return count == 1 || count == 2;
        };
        char firsts[2] = {};
        char lasts[2] = {};
        vector_ = variants(wanted.front(), firsts) && variants(wanted.back(), lasts);
#if defined(__SSE2__) || defined(_M_X64)
        first0_ = _mm_set1_epi8(firsts[0]);
        first1_ = _mm_set1_epi8(firsts[1]);
        last0_ = _mm_set1_epi8(lasts[0]);
        last1_ = _mm_set1_epi8(lasts[1]);
#endif
    }

    // Whether the text holds the wanted text; the text lies within the line,
    // and no byte past the line is read.
    bool In(std::string_view text, std::string_view line) const {
        if (text.size() < wanted_.size()) return false;
        const size_t last = wanted_.size() - 1;
        // The places where the wanted text may start.
        const size_t places = text.size() - last;
        size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
        // Sixteen places at a time while both loads stay within the line.
        const auto readable = static_cast<size_t>(line.data() + line.size() - text.data());
        if (vector_ && places >= 4) {
            for (; at < places && at + last + 16 <= readable; at += 16) {
                const __m128i starts =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
                const __m128i ends =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + last));
                const __m128i both = _mm_and_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(starts, first0_), _mm_cmpeq_epi8(starts, first1_)),
                    _mm_or_si128(_mm_cmpeq_epi8(ends, last0_), _mm_cmpeq_epi8(ends, last1_)));
                auto candidates = static_cast<unsigned>(_mm_movemask_epi8(both));
                if (places - at < 16) candidates &= (1u << (places - at)) - 1;
                while (candidates != 0) {
                    if (Middle(text.data() + at +
                               static_cast<size_t>(std::countr_zero(candidates))))
                        return true;
                    candidates &= candidates - 1;
                }
            }
        }
#else
        (void)line;
#endif
        for (; at < places; ++at)
            if (lower_[static_cast<unsigned char>(text[at])] ==
                    static_cast<unsigned char>(wanted_.front()) &&
                lower_[static_cast<unsigned char>(text[at + last])] ==
                    static_cast<unsigned char>(wanted_.back()) &&
                Middle(text.data() + at))
                return true;
        return false;
    }

private:
    // Whether the bytes between the first and the last match, lowered.
    bool Middle(const char* at) const {
        for (size_t k = 1; k + 1 < wanted_.size(); ++k)
            if (lower_[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(wanted_[k]))
                return false;
        return true;
    }

    std::string_view wanted_;
    const std::array<unsigned char, 256>& lower_;
    // The bytes that lower to the wanted first and last, when at most two do.
    bool vector_ = false;
#if defined(__SSE2__) || defined(_M_X64)
    __m128i first0_;
    __m128i first1_;
    __m128i last0_;
    __m128i last1_;
#endif
};

bool HoldsInPlace(const SearchText& search, const LoweringFinder& finder, size_t kind,
                  std::string_view line) {
    const auto [name, synonyms] = search.TextsOf(kind, line);
    return finder.In(name, line) || finder.In(synonyms, line);
}

// Below this many kinds a search in place is not shared among the cores.
constexpr size_t KindsPerThread = 100000;

// The kinds, of all or of those given, whose name or synonyms in their lines
// hold the wanted text, in line order. The marks pass over most kinds unread.
std::vector<uint32_t> FindInPlace(const SearchText& search, const PackedLines& lines,
                                  std::string_view wanted,
                                  const std::vector<uint32_t>* among = nullptr) {
    const LoweringFinder finder(wanted);
    const uint64_t needed = SearchText::MarksOf(wanted);
    const size_t count = among ? among->size() : search.Count();
    const size_t parts = PartsFor(count, KindsPerThread);
    std::vector<PartResult<std::vector<uint32_t>>> found(parts);
    RunParts(parts, [&](size_t part) {
        const size_t end = count * (part + 1) / parts;
        for (size_t k = count * part / parts; k < end; ++k) {
            const size_t kind = among ? (*among)[k] : k;
            if ((search.Marks(kind) & needed) == needed &&
                HoldsInPlace(search, finder, kind, lines[kind]))
                found[part].value.push_back(static_cast<uint32_t>(kind));
        }
    });
    std::vector<uint32_t> kinds = std::move(found.front().value);
    for (size_t part = 1; part < parts; ++part)
        kinds.insert(kinds.end(), found[part].value.begin(), found[part].value.end());
    return kinds;
}

// The kinds whose text holds the wanted text, in line order. The marks of
// every kind are read first: for a letter or a digit alone they are the
// answer, and when few kinds hold all the wanted bytes only their texts are
// read; otherwise the whole text is scanned, or, in place, the lines.
std::vector<uint32_t> FindKinds(const SearchText& search, const PackedLines& lines,
                                std::string_view wanted) {
    const uint64_t needed = SearchText::MarksOf(wanted);
    const std::vector<uint64_t>& marks = search.Marks();
    std::vector<uint32_t> kinds;
    if (wanted.size() == 1 && SearchText::MarkedAlone(wanted.front())) {
        for (size_t kind = 0; kind < marks.size(); ++kind)
            if ((marks[kind] & needed) != 0) kinds.push_back(static_cast<uint32_t>(kind));
        return kinds;
    }
    if (search.InPlace()) return FindInPlace(search, lines, wanted);
    for (size_t kind = 0; kind < marks.size(); ++kind)
        if ((marks[kind] & needed) == needed) kinds.push_back(static_cast<uint32_t>(kind));
    if (kinds.size() * FewHits < marks.size()) return FindAmong(search, kinds, wanted);
    return ScanKinds(search, wanted);
}

// The kinds found, in line order, put in the list's order.
std::vector<uint32_t> InListOrder(Catalogue& catalogue, std::vector<uint32_t> rows) {
    const size_t count = catalogue.size();
    const std::vector<uint32_t>& order = catalogue.Order();
    if (rows.size() * FewHits < count) {
        // Few kinds found: their places in the list, sorted, name them.
        const std::vector<uint32_t>& ranks = catalogue.Ranks();
        for (uint32_t& row : rows)
            row = ranks[row];
        std::sort(rows.begin(), rows.end());
        for (uint32_t& row : rows)
            row = order[row];
        return rows;
    }
    // Many: one walk down the list picks them.
    std::vector<uint8_t> found(count);
    for (const uint32_t row : rows)
        found[row] = 1;
    rows.clear();
    for (const uint32_t index : order)
        if (found[index] != 0) rows.push_back(index);
    return rows;
}

// Texts remembered, and kinds found in all of them at most per kind of the
// stock: the memory stays below one more list's worth.
constexpr size_t RememberedTexts = 8;

} // namespace

const std::vector<uint32_t>* SearchMemory::Recall(uint64_t namesVersion,
                                                  std::string_view wanted) const {
    if (namesVersion != namesVersion_) return nullptr;
    for (const Found& found : recent_)
        if (found.wanted == wanted) return &found.rows;
    return nullptr;
}

const std::vector<uint32_t>* SearchMemory::Narrowest(uint64_t namesVersion,
                                                     std::string_view wanted) const {
    if (namesVersion != namesVersion_) return nullptr;
    const std::vector<uint32_t>* narrowest = nullptr;
    for (const Found& found : recent_)
        if (wanted.find(found.wanted) != std::string_view::npos &&
            (!narrowest || found.rows.size() < narrowest->size()))
            narrowest = &found.rows;
    return narrowest;
}

void SearchMemory::Keep(uint64_t namesVersion, std::string wanted,
                        const std::vector<uint32_t>& rows, size_t kinds) {
    if (namesVersion != namesVersion_) {
        recent_.clear();
        rowsHeld_ = 0;
        namesVersion_ = namesVersion;
    }
    recent_.push_back({std::move(wanted), rows});
    rowsHeld_ += rows.size();
    while (recent_.size() > RememberedTexts || (rowsHeld_ > kinds && recent_.size() > 1)) {
        rowsHeld_ -= recent_.front().rows.size();
        recent_.erase(recent_.begin());
    }
}

std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed,
                                     SearchMemory* memory) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    std::string wanted = Lower(Trim(encoded));
    if (wanted.find('\n') != std::string::npos) return {};
    if (wanted.empty()) return catalogue.Order();
    const SearchText& search = catalogue.Search();
    const PackedLines& lines = catalogue.lines();
    if (!memory) return InListOrder(catalogue, FindKinds(search, lines, wanted));
    const uint64_t names = catalogue.Lines().namesVersion();
    if (const std::vector<uint32_t>* rows = memory->Recall(names, wanted)) return *rows;
    // A scan reads every kind's text; a few kinds' texts are cheaper read
    // one by one, and their list order stays.
    const std::vector<uint32_t>* among = memory->Narrowest(names, wanted);
    std::vector<uint32_t> rows;
    if (!among || among->size() * FewHits >= search.Count())
        rows = InListOrder(catalogue, FindKinds(search, lines, wanted));
    else if (search.InPlace())
        rows = FindInPlace(search, lines, wanted, among);
    else
        rows = FindAmong(search, *among, wanted);
    memory->Keep(names, std::move(wanted), rows, search.Count());
    return rows;
}

} // namespace wm
