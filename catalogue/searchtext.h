#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// Every kind's name and synonyms lower-cased, each followed by a line feed,
// in the order of the lines, one after another in one buffer: a search scans
// it front to back in one pass. No name or synonyms text holds a line feed
// (it would have split the line), so a search text without one can only match
// within a single field. Kept in line order, a new kind is one more text at
// the end.
class SearchText {
public:
    void Build(const LineList& lines);
    // Adds the texts of one more line at the end.
    void Append(std::string_view line);
    // Puts in the texts of a kind's new line, or takes the kind's texts out:
    // the kinds after it move by the difference, one pass over the places.
    void Replace(size_t kind, std::string_view line);
    void Remove(size_t kind);
    void Clear();

    size_t Count() const { return starts_.size(); }
    // Where a kind's text starts in Bytes(); Count() gives the end of the last.
    size_t StartOf(size_t kind) const {
        return kind < starts_.size() ? starts_[kind] : bytes_.size();
    }
    std::string_view Bytes() const { return bytes_; }
    // Which kinds of byte a kind's text holds, a bit for each kind: a text
    // can hold the wanted one only if it holds all of the wanted one's bits.
    uint64_t Marks(size_t kind) const { return marks_[kind]; }
    const std::vector<uint64_t>& Marks() const { return marks_; }
    static uint64_t MarksOf(std::string_view lowered);
    // Whether the bit of this byte stands for no other byte: a letter or a
    // digit. A text marked with it holds it.
    static bool MarkedAlone(char byte);
    // The kind whose text holds the byte at pos, looked for from kind `from`
    // on: a few steps forward when matches are close, doubling strides and a
    // binary search within the last when they are far apart.
    size_t KindAt(size_t pos, size_t from) const;

private:
    // Appends a line's texts lowered and returns their marks.
    static uint64_t AppendTexts(std::string& bytes, std::string_view line);
    // Moves the places of the kinds from `kind` on by the change of length.
    void Shift(size_t kind, size_t removed, size_t added);

    std::string bytes_;
    std::vector<size_t> starts_;
    std::vector<uint64_t> marks_;
};

} // namespace wm
