// How the search text finds a wanted text: the marks first, then the lowered
// copy or the lines themselves, the byte comparisons sixteen places at a time
// where the processor has a vector unit.
#include "catalogue/parallel.h"
#include "catalogue/polish.h"
#include "catalogue/searchtext.h"
#include "store/codepage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace wm {
namespace {

// Below one kind in this many holding every wanted byte, kinds are few:
// reading their texts one by one beats scanning all of it.
constexpr size_t FewHits = 16;

// Below this many kinds a search in place is not shared among the cores.
constexpr size_t KindsPerThread = 100000;

// Finds the wanted text, already mapped, in texts as the lines store them,
// mapping them as it compares: lowering them, or lowering and folding the
// Polish letters, by which up to `Variants` bytes map to one.
template <int Variants> class MappedFinder {
public:
    MappedFinder(std::string_view wanted, const std::array<unsigned char, 256>& map)
        : wanted_(wanted), lower_(map) {
        const auto variants = [&](char mapped, char(&found)[Variants]) {
            int count = 0;
            for (int byte = 0; byte < 256; ++byte)
                if (lower_[static_cast<size_t>(byte)] == static_cast<unsigned char>(mapped))
                    found[std::min(count++, Variants - 1)] = static_cast<char>(byte);
            for (int k = std::max(count, 1); k < Variants; ++k)
                found[k] = found[0];
            return count >= 1 && count <= Variants;
        };
        char firsts[Variants] = {};
        char lasts[Variants] = {};
        vector_ = variants(wanted.front(), firsts) && variants(wanted.back(), lasts);
#if defined(__SSE2__) || defined(_M_X64)
        for (int k = 0; k < Variants; ++k) {
            firsts_[k] = _mm_set1_epi8(firsts[k]);
            lasts_[k] = _mm_set1_epi8(lasts[k]);
        }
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
                __m128i firstFound = _mm_cmpeq_epi8(starts, firsts_[0]);
                __m128i lastFound = _mm_cmpeq_epi8(ends, lasts_[0]);
                for (int k = 1; k < Variants; ++k) {
                    firstFound = _mm_or_si128(firstFound, _mm_cmpeq_epi8(starts, firsts_[k]));
                    lastFound = _mm_or_si128(lastFound, _mm_cmpeq_epi8(ends, lasts_[k]));
                }
                const __m128i both = _mm_and_si128(firstFound, lastFound);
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
    // The bytes that map to the wanted first and last, when at most
    // `Variants` do.
    bool vector_ = false;
#if defined(__SSE2__) || defined(_M_X64)
    __m128i firsts_[Variants];
    __m128i lasts_[Variants];
#endif
};

// Lowering: at most two bytes lower to one.
using LoweringFinder = MappedFinder<2>;

} // namespace

size_t SearchText::KindAt(size_t pos, size_t from) const {
    for (int step = 0; step < 8; ++step, ++from)
        if (StartOf(from + 1) > pos) return from;
    // Strides doubling from here, then a binary search within the last one:
    // the steps stay near the kind the search was at, not spread over the
    // whole stock.
    size_t stride = 8;
    while (StartOf(from + stride) <= pos) {
        from += stride;
        stride *= 2;
    }
    const auto begin = starts_.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end =
        starts_.begin() + static_cast<std::ptrdiff_t>(std::min(from + stride, starts_.size()));
    return static_cast<size_t>(std::upper_bound(begin, end, pos) - starts_.begin()) - 1;
}

std::vector<uint32_t> SearchText::Find(std::string_view wanted, const PackedLines& lines,
                                       const std::vector<uint32_t>* among, bool folded) const {
    // No name or synonyms text holds a line feed: in the lowered copy it
    // ends each field, and would find a text across two.
    if (wanted.find('\n') != std::string_view::npos) return {};
    if (wanted.empty()) {
        if (among) return *among;
        std::vector<uint32_t> kinds(Count());
        std::iota(kinds.begin(), kinds.end(), 0U);
        return kinds;
    }
    if (folded) return FindFolded(wanted, lines, among);
    if (!among) return FindAll(wanted, lines);
    if (inPlace_) return FindInPlace(wanted, lines, among);
    return FindAmong(wanted, *among);
}

// The marks of every kind are read first: for a letter or a digit alone they
// are the answer, and when few kinds hold all the wanted bytes only their
// texts are read; otherwise the whole text is scanned, or, in place, the lines.
std::vector<uint32_t> SearchText::FindAll(std::string_view wanted, const PackedLines& lines) const {
    const uint64_t needed = MarksOf(wanted);
    const std::vector<uint64_t>& marks = marks_;
    std::vector<uint32_t> kinds;
    if (wanted.size() == 1 && MarkedAlone(wanted.front())) {
        for (size_t kind = 0; kind < marks.size(); ++kind)
            if ((marks[kind] & needed) != 0) kinds.push_back(static_cast<uint32_t>(kind));
        return kinds;
    }
    if (inPlace_) return FindInPlace(wanted, lines, nullptr);
    for (size_t kind = 0; kind < marks.size(); ++kind)
        if ((marks[kind] & needed) == needed) kinds.push_back(static_cast<uint32_t>(kind));
    if (kinds.size() * FewHits < marks.size()) return FindAmong(wanted, kinds);
    return ScanAll(wanted);
}

// After a match the rest of its kind is skipped.
std::vector<uint32_t> SearchText::ScanAll(std::string_view wanted) const {
    const std::string_view text = bytes_;
    const size_t count = Count();
    std::vector<uint32_t> kinds;
    size_t kind = 0; // the first kind that may still be found
    size_t from = 0;
    // Where the search goes on after a match at pos.
    const auto found = [&](size_t pos) {
        kind = KindAt(pos, kind);
        kinds.push_back(static_cast<uint32_t>(kind));
        return StartOf(++kind);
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

// The marks pass over most of the kinds unread.
std::vector<uint32_t> SearchText::FindAmong(std::string_view wanted,
                                            const std::vector<uint32_t>& among) const {
    const std::string_view text = bytes_;
    const uint64_t needed = MarksOf(wanted);
    std::vector<uint32_t> rows;
    for (const uint32_t kind : among) {
        if ((marks_[kind] & needed) != needed) continue;
        const size_t start = StartOf(kind);
        if (text.substr(start, StartOf(kind + 1) - start).find(wanted) != std::string_view::npos)
            rows.push_back(kind);
    }
    return rows;
}

// A large stock is shared among the cores, each part's kinds kept in their
// order.
template <class Holds>
std::vector<uint32_t> SearchText::KindsWhere(const std::vector<uint32_t>* among,
                                             const Holds& holds) const {
    const size_t count = among ? among->size() : Count();
    const size_t parts = PartsFor(count, KindsPerThread);
    std::vector<PartResult<std::vector<uint32_t>>> found(parts);
    RunParts(parts, [&](size_t part) {
        const size_t end = count * (part + 1) / parts;
        for (size_t k = count * part / parts; k < end; ++k) {
            const size_t kind = among ? (*among)[k] : k;
            if (holds(kind)) found[part].value.push_back(static_cast<uint32_t>(kind));
        }
    });
    std::vector<uint32_t> kinds = std::move(found.front().value);
    for (size_t part = 1; part < parts; ++part)
        kinds.insert(kinds.end(), found[part].value.begin(), found[part].value.end());
    return kinds;
}

// The marks pass over most kinds unread.
std::vector<uint32_t> SearchText::FindInPlace(std::string_view wanted, const PackedLines& lines,
                                              const std::vector<uint32_t>* among) const {
    const LoweringFinder finder(wanted, LowerMap());
    const uint64_t needed = MarksOf(wanted);
    return KindsWhere(among, [&](size_t kind) {
        if ((marks_[kind] & needed) != needed) return false;
        const std::string_view line = lines[kind];
        const auto [name, synonyms] = TextsOf(kind, line);
        return finder.In(name, line) || finder.In(synonyms, line);
    });
}

// Every kind's texts the marks leave are read: a folded text matches where
// the lowered copy holds other bytes, so no scan of all of it can stand in.
std::vector<uint32_t> SearchText::FindFolded(std::string_view wanted, const PackedLines& lines,
                                             const std::vector<uint32_t>* among) const {
    const MappedFinder<6> finder(wanted, FoldedLowerMap());
    const uint64_t needed = MarksOf(wanted);
    const std::string_view copy = bytes_;
    return KindsWhere(among, [&](size_t kind) {
        if ((FoldedMarks(marks_[kind]) & needed) != needed) return false;
        if (!inPlace_) {
            const size_t start = StartOf(kind);
            return finder.In(copy.substr(start, StartOf(kind + 1) - start), copy);
        }
        const std::string_view line = lines[kind];
        const auto [name, synonyms] = TextsOf(kind, line);
        return finder.In(name, line) || finder.In(synonyms, line);
    });
}

} // namespace wm
