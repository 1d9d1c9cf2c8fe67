#pragma once
#include "store/stocklines.h"
#include "store/tagged.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wm {

// Where a kind's name and synonyms lie in its line, a byte for each place and
// length; Far stands for one that does not fit, found again from the line.
struct TextPlaces {
    static constexpr uint8_t Far = 0xFF;
    uint8_t nameAt = 0;
    uint8_t nameLength = 0;
    uint8_t synonymsAt = 0;
    uint8_t synonymsLength = 0;
};

// What a search reads, in one of two forms chosen when it is built.
//
// Lowered: every kind's name and synonyms lower-cased, each followed by a line
// feed, in the order of the lines, one after another in one buffer: a search
// scans it front to back in one pass. No name or synonyms text holds a line
// feed (it would have split the line), so a search text without one can only
// match within a single field. Kept in line order, a new kind is one more
// text at the end.
//
// In place, from InPlaceFrom() kinds on: only where each kind's name and
// synonyms lie in its line, four bytes a kind instead of a copy of the texts
// (57 MB for a million kinds); a search reads them in the lines, lowering as
// it compares. Each scan then costs about twice as much, so smaller stocks,
// where the copy weighs little, keep it.
class SearchText {
public:
    static size_t InPlaceFrom() { return inPlaceFrom_; }
    // For tests that search small stocks in place.
    static void SetInPlaceFrom(size_t kinds) { inPlaceFrom_ = kinds; }

    void Build(const LineList& lines);
    // Adds the texts of one more line at the end.
    void Append(std::string_view line);
    // Puts in the texts of a kind's new line, or takes the kind's texts out:
    // lowered, the kinds after it move by the difference, one pass over the
    // places.
    void Replace(size_t kind, std::string_view line);
    void Remove(size_t kind);
    // Puts in the texts of a line put back before the kind at index.
    void Insert(size_t kind, std::string_view line);
    void Clear();

    bool InPlace() const { return inPlace_; }
    size_t Count() const { return marks_.size(); }

    // The kinds whose name or synonyms hold the wanted text, lowered as the
    // code page lowers: of all kinds, in line order, or only of those among
    // the given ones, kept in their order. The empty text is held by every
    // kind; a text with a line feed, which would join two fields, by none.
    // The lines are those the search text follows: searched in place, the
    // texts are read in them. Folded, the wanted text is lowered and folded
    // (FoldPolish) and so are the texts as they are compared.
    std::vector<uint32_t> Find(std::string_view wanted, const PackedLines& lines,
                               const std::vector<uint32_t>* among = nullptr,
                               bool folded = false) const;

private:
    // In place: the kind's name and synonyms in its line, as stored.
    std::pair<std::string_view, std::string_view> TextsOf(size_t kind,
                                                          std::string_view line) const {
        const TextPlaces places = places_[kind];
        return {places.nameAt == TextPlaces::Far
                    ? TagValue(line, 'n')
                    : std::string_view(line.data() + places.nameAt, places.nameLength),
                places.synonymsAt == TextPlaces::Far
                    ? TagValue(line, 's')
                    : std::string_view(line.data() + places.synonymsAt, places.synonymsLength)};
    }
    // Lowered: where a kind's text starts in bytes_; Count() gives the end of
    // the last.
    size_t StartOf(size_t kind) const {
        return kind < starts_.size() ? starts_[kind] : bytes_.size();
    }
    // Which kinds of byte a text holds, a bit for each kind: a text can hold
    // the wanted one only if it holds all of the wanted one's bits.
    static uint64_t MarksOf(std::string_view lowered);
    // Marks of lowered texts with the bits of the letters their Polish
    // letters fold to: a folded text can hold the wanted one only if these
    // hold all of its bits.
    static uint64_t FoldedMarks(uint64_t marks);
    // Whether the bit of this byte stands for no other byte: a letter or a
    // digit. A text marked with it holds it.
    static bool MarkedAlone(char byte);
    // Lowered: the kind whose text holds the byte at pos, looked for from
    // kind `from` on: a few steps forward when matches are close, doubling
    // strides and a binary search within the last when they are far apart.
    size_t KindAt(size_t pos, size_t from) const;

    // The scanners behind Find (searchscan.cpp), for a wanted text that is
    // neither empty nor holds a line feed. Of all kinds: the marks first,
    // then the texts of the few kinds they leave, all the lowered text, or
    // the lines.
    std::vector<uint32_t> FindAll(std::string_view wanted, const PackedLines& lines) const;
    // Lowered: one pass over all the text.
    std::vector<uint32_t> ScanAll(std::string_view wanted) const;
    // Lowered: the texts of the given kinds, one by one.
    std::vector<uint32_t> FindAmong(std::string_view wanted,
                                    const std::vector<uint32_t>& among) const;
    // In place: the texts in the lines, of all kinds or of those given.
    std::vector<uint32_t> FindInPlace(std::string_view wanted, const PackedLines& lines,
                                      const std::vector<uint32_t>* among) const;
    // Folded: the texts of all kinds or of those given, in either form.
    std::vector<uint32_t> FindFolded(std::string_view wanted, const PackedLines& lines,
                                     const std::vector<uint32_t>* among) const;
    // The kinds, of all or of those given, for which holds(kind) is true.
    template <class Holds>
    std::vector<uint32_t> KindsWhere(const std::vector<uint32_t>* among, const Holds& holds) const;

    // Appends a line's texts lowered and returns their marks.
    static uint64_t AppendTexts(std::string& bytes, std::string_view line);
    // The places of a line's texts, and their marks.
    static TextPlaces PlacesIn(std::string_view line, uint64_t& marks);
    // Moves the places of the kinds from `kind` on by the change of length.
    void Shift(size_t kind, size_t removed, size_t added);

    static inline size_t inPlaceFrom_ = 400000;
    bool inPlace_ = false;
    std::string bytes_;
    std::vector<size_t> starts_;
    std::vector<TextPlaces> places_;
    std::vector<uint64_t> marks_;
};

} // namespace wm
