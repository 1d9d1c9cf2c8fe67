/*
 * Keeps what a search reads of each stock line: a 64-bit mask of the bytes its texts hold, and
 * either a lowered copy of the texts or their places in the line. Build chooses the form by the
 * number of lines, and later changes keep to it, even when the count crosses the limit. The
 * vectors in use have one element a kind, in line order, so a change to the lines must be repeated
 * here at the same index. The wanted text and the stock take their masks from the same table,
 * which is what makes them comparable.
 */
#include "catalogue/searchtext.h"

#include "catalogue/polish.h"
#include "store/codepage.h"
#include "store/largepages.h"
#include "store/tagged.h"

#include <array>
#include <utility>
#include <vector>

namespace wm {
namespace {

// Letters and digits have a bit each; every other byte shares one of the
// remaining bits with a few others.
constexpr int Letters = 26;
constexpr int AloneBits = Letters + 10;

int BitOf(unsigned char byte) {
    // A capital would fall among the shared bits, so callers lower the text first.
    if (byte >= 'a' && byte <= 'z') return byte - 'a';
    if (byte >= '0' && byte <= '9') return Letters + (byte - '0');
    // The other bytes share 28 bits: a space, 32, gets 36 + 4 = 40, and so does '<', 60. A shared
    // bit can therefore rule a text out but not prove that it holds the byte.
    return AloneBits + byte % (64 - AloneBits);
}

const std::array<uint64_t, 256>& MarkTable() {
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> marks{};
        for (int byte = 0; byte < 256; ++byte)
            marks[static_cast<size_t>(byte)] = uint64_t{1}
                                               << BitOf(static_cast<unsigned char>(byte));
        // The line feed ends every field, and is never wanted.
        marks['\n'] = 0;
        return marks;
    }();
    return table;
}

// The marks of a text as stored, lowered byte by byte.
uint64_t MarksOfLowering(std::string_view text) {
    const auto& lower = LowerMap();
    const auto& table = MarkTable();
    uint64_t marks = 0;
    for (const char c : text)
        marks |= table[lower[static_cast<unsigned char>(c)]];
    return marks;
}

} // namespace

uint64_t SearchText::MarksOf(std::string_view lowered) {
    const auto& table = MarkTable();
    uint64_t marks = 0;
    for (const char c : lowered)
        marks |= table[static_cast<unsigned char>(c)];
    return marks;
}

uint64_t SearchText::FoldedMarks(uint64_t marks) {
    // The bit of each Polish letter and of the letter it folds to.
    static const std::vector<std::pair<uint64_t, uint64_t>> folds = [] {
        std::vector<std::pair<uint64_t, uint64_t>> bits;
        const auto& lower = LowerMap();
        const auto& folded = FoldedLowerMap();
        const auto& table = MarkTable();
        // Lowered texts hold no capitals, so only lower-case letters that folding changes need a
        // pair. As 0xB9 shares bit 53 with '-', a text with a hyphen gains the bit of 'a' too:
        // that costs a needless reading, not a lost match.
        for (size_t byte = 0; byte < 256; ++byte)
            if (lower[byte] == byte && folded[byte] != byte)
                bits.emplace_back(table[byte], table[folded[byte]]);
        return bits;
    }();
    uint64_t expanded = marks;
    for (const auto& [letter, plain] : folds)
        if ((marks & letter) != 0) expanded |= plain;
    return expanded;
}

bool SearchText::MarkedAlone(char byte) {
    return BitOf(static_cast<unsigned char>(byte)) < AloneBits;
}

uint64_t SearchText::AppendTexts(std::string& bytes, std::string_view line) {
    const size_t from = bytes.size();
    bytes.append(TagValue(line, 'n')).append(1, '\n');
    bytes.append(TagValue(line, 's')).append(1, '\n');
    const auto& lower = LowerMap();
    const auto& table = MarkTable();
    uint64_t marks = 0;
    // Only the new tail is lowered, and the iterator is taken after the appends, which may move
    // the buffer. The line feeds add no bit, so the marks equal those PlacesIn computes.
    for (auto it = bytes.begin() + static_cast<std::ptrdiff_t>(from); it != bytes.end(); ++it) {
        const unsigned char c = lower[static_cast<unsigned char>(*it)];
        *it = static_cast<char>(c);
        marks |= table[c];
    }
    return marks;
}

TextPlaces SearchText::PlacesIn(std::string_view line, uint64_t& marks) {
    const std::string_view name = TagValue(line, 'n');
    const std::string_view synonyms = TagValue(line, 's');
    marks = MarksOfLowering(name) | MarksOfLowering(synonyms);
    const auto place = [&](std::string_view text, uint8_t& at, uint8_t& length) {
        // An empty text may have no address within the line, so its offset is set to 0 and not
        // computed.
        const size_t offset = text.empty() ? 0 : static_cast<size_t>(text.data() - line.data());
        // Place and length become Far together, since TextsOf tests the place alone: a name of 30
        // bytes at offset 300 is stored as 255 and 255.
        const bool fits = offset < TextPlaces::Far && text.size() < TextPlaces::Far;
        at = fits ? static_cast<uint8_t>(offset) : TextPlaces::Far;
        length = fits ? static_cast<uint8_t>(text.size()) : TextPlaces::Far;
    };
    TextPlaces places;
    place(name, places.nameAt, places.nameLength);
    place(synonyms, places.synonymsAt, places.synonymsLength);
    return places;
}

void SearchText::Shift(size_t kind, size_t removed, size_t added) {
    // A start of 100 after a text that went from 30 bytes to 20 becomes 90. Subtracting first
    // cannot wrap, as the removed bytes lie before these starts.
    for (auto it = starts_.begin() + static_cast<std::ptrdiff_t>(kind); it != starts_.end(); ++it)
        *it = *it - removed + added;
}

void SearchText::Clear() {
    bytes_.clear();
    // Clearing alone would keep the capacity, and the form not in use would go on holding its
    // memory.
    bytes_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    places_.clear();
    places_.shrink_to_fit();
    marks_.clear();
    marks_.shrink_to_fit();
    inPlace_ = false;
}

void SearchText::Build(const LineList& lines) {
    Clear();
    inPlace_ = lines.size() >= inPlaceFrom_;
    if (inPlace_) {
        ReserveInLargePages(places_, lines.size());
        ReserveInLargePages(marks_, lines.size());
        for (const std::string_view line : lines.packed())
            Append(line);
        return;
    }
    // The first pass only measures, two line feeds a kind included, so that the buffer need not
    // grow while it is filled.
    size_t total = 0;
    for (const std::string_view line : lines.packed())
        total += TagValue(line, 'n').size() + TagValue(line, 's').size() + 2;
    ReserveInLargePages(bytes_, total);
    ReserveInLargePages(starts_, lines.size());
    ReserveInLargePages(marks_, lines.size());
    for (const std::string_view line : lines.packed())
        Append(line);
}

void SearchText::Append(std::string_view line) {
    if (inPlace_) {
        uint64_t marks = 0;
        places_.push_back(PlacesIn(line, marks));
        marks_.push_back(marks);
        return;
    }
    // The start is noted before the texts go in, while the buffer's size is still the place where
    // they will begin.
    starts_.push_back(bytes_.size());
    marks_.push_back(AppendTexts(bytes_, line));
}

void SearchText::Replace(size_t kind, std::string_view line) {
    if (inPlace_) {
        places_[kind] = PlacesIn(line, marks_[kind]);
        return;
    }
    std::string texts;
    marks_[kind] = AppendTexts(texts, line);
    const size_t start = starts_[kind];
    // Taken before bytes_ changes: for the last kind StartOf gives the size of the buffer.
    const size_t length = StartOf(kind + 1) - start;
    bytes_.replace(start, length, texts);
    Shift(kind + 1, length, texts.size());
}

void SearchText::Insert(size_t kind, std::string_view line) {
    const auto at = static_cast<std::ptrdiff_t>(kind);
    if (inPlace_) {
        uint64_t marks = 0;
        places_.insert(places_.begin() + at, PlacesIn(line, marks));
        marks_.insert(marks_.begin() + at, marks);
        return;
    }
    std::string texts;
    marks_.insert(marks_.begin() + at, AppendTexts(texts, line));
    // StartOf also accepts the index past the last kind. With starts 0, 10, 25, seven bytes put in
    // at kind 1 give 0, 10, 17, 32: the new kind takes over the old start and the later ones move.
    const size_t start = StartOf(kind);
    bytes_.insert(start, texts);
    starts_.insert(starts_.begin() + at, start);
    Shift(kind + 1, 0, texts.size());
}

void SearchText::Remove(size_t kind) {
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(kind));
    if (inPlace_) {
        places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(kind));
        return;
    }
    const size_t start = starts_[kind];
    const size_t length = StartOf(kind + 1) - start;
    bytes_.erase(start, length);
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(kind));
    // After the erase this index belongs to the next kind, so moving begins here: starts 0, 10, 25
    // without kind 1 become 0, 25 and then 0, 10.
    Shift(kind, length, 0);
}

} // namespace wm
