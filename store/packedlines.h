#pragma once
#include "store/largepages.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wm {

// Lines kept in a few large blocks of bytes, each found by its place: a
// million lines cost their bytes and eight bytes each, not a million
// allocations.
//
// Read like a vector of string_view. A view stays valid until the next change
// of the container, and across a move. A changed line's new bytes go to the
// end of the last block; the old ones stay where they were until the dead
// bytes outweigh the live ones, and then all live lines are copied into one
// block. The blocks left by that copy are freed only at the start of the next
// change, so the line a change replaced or removed can still be read until
// then.
class PackedLines {
public:
    class const_iterator;
    using value_type = std::string_view;
    using iterator = const_iterator;

    PackedLines() = default;
    PackedLines(std::initializer_list<std::string_view> lines);
    PackedLines(const std::vector<std::string>& lines);
    // Adopts bytes already read (size of them used): the lines are cut from
    // them later by AppendAdopted, without copying.
    PackedLines(std::unique_ptr<char[]> bytes, size_t used);
    PackedLines(const PackedLines& other);
    PackedLines(PackedLines&& other) noexcept;
    PackedLines& operator=(const PackedLines& other);
    PackedLines& operator=(PackedLines&& other) noexcept;
    ~PackedLines() = default;

    size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    std::string_view operator[](size_t index) const { return View(places_[index]); }
    std::string_view at(size_t index) const { return View(places_.at(index)); }
    std::string_view front() const { return View(places_.front()); }
    std::string_view back() const { return View(places_.back()); }
    const_iterator begin() const;
    const_iterator end() const;

    void reserve(size_t lines) { ReserveInLargePages(places_, lines); }
    void clear();
    // The line may be a view of a line of this container.
    void push_back(std::string_view line);
    // Returns the line replaced, readable until the next change.
    std::string_view replace(size_t index, std::string_view line);
    // Returns the line removed, readable until the next change.
    std::string_view remove(size_t index);
    void insertFront(std::string_view line);
    // Puts the line before the one at index; at size() it is appended.
    void insert(size_t index, std::string_view line);

    // A line already inside the adopted bytes, taken as it is.
    void AppendAdopted(std::string_view line);
    // After the adopted bytes are cut into lines: whatever lies outside them
    // (breaks, bytes past a zero) counts as dead.
    void FinishAdopting();

    // Bytes of live lines; bytes of lines gone or rewritten (and breaks of
    // adopted bytes) not yet freed; bytes held in blocks (all of those, free
    // room and the blocks kept until the next change).
    size_t LiveBytes() const { return live_; }
    size_t DeadBytes() const { return used_ - live_; }
    size_t HeldBytes() const;
    size_t BlockCount() const { return blocks_.size(); }

    friend bool operator==(const PackedLines& a, const PackedLines& b);

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t used = 0;
        size_t capacity = 0;
        size_t firstWindow = 0; // in windows_
    };

    // A line's place in eight bytes rather than a view's sixteen: the window
    // of its block it starts in, where in the window, and its length. A
    // million lines hold eight megabytes less. A line too long for the
    // length's bits has its length kept aside.
    using Place = uint64_t;
    static constexpr int LengthBits = 24;
    static constexpr int OffsetBits = 24;
    static constexpr uint64_t LongLine = (uint64_t{1} << LengthBits) - 1;
    static constexpr size_t WindowSize = size_t{1} << OffsetBits;
    static constexpr size_t MostWindows = size_t{1} << (64 - LengthBits - OffsetBits);

    using Windows = std::vector<const char*>;
    using LongLengths = std::unordered_map<Place, size_t>;
    static std::string_view ViewOf(Place place, const Windows& windows,
                                   const LongLengths& longLengths) {
        const char* at = windows[place >> (LengthBits + OffsetBits)] +
                         ((place >> LengthBits) & (WindowSize - 1));
        const uint64_t length = place & LongLine;
        return std::string_view(at, length == LongLine ? longLengths.at(place) : length);
    }
    std::string_view View(Place place) const { return ViewOf(place, windows_, longLengths_); }
    // The place of a line of the given length at an offset within a block.
    Place PlaceIn(const Block& block, size_t offset, size_t length);
    // Gives a new block its windows.
    void AddWindows(Block& block);

    // Frees the blocks the last compaction left, now nobody reads them.
    void Settle() { retired_.clear(); }
    // Copies the line to the end of the last block (a new one when it does
    // not fit) and returns its new place.
    Place Store(std::string_view line);
    void CompactIfWasteful();
    // All live lines copied into one block of just their size.
    void Compact();

    std::vector<Block> blocks_;
    std::vector<Block> retired_;
    // Where each window of WindowSize bytes of the blocks begins.
    Windows windows_;
    std::vector<Place> places_;
    // The lengths of lines too long for a place, by their places.
    LongLengths longLengths_;
    size_t live_ = 0;
    size_t used_ = 0;
};

// Reads the lines as views, made from their places as they are read.
class PackedLines::const_iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const PackedLines* lines, size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    std::string_view operator[](difference_type n) const {
        return (*lines_)[index_ + static_cast<size_t>(n)];
    }
    const_iterator& operator++() {
        ++index_;
        return *this;
    }
    const_iterator operator++(int) { return {lines_, index_++}; }
    const_iterator& operator--() {
        --index_;
        return *this;
    }
    const_iterator operator--(int) { return {lines_, index_--}; }
    const_iterator& operator+=(difference_type n) {
        index_ += static_cast<size_t>(n);
        return *this;
    }
    const_iterator& operator-=(difference_type n) {
        index_ -= static_cast<size_t>(n);
        return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
        return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
        return a.index_ <=> b.index_;
    }

private:
    const PackedLines* lines_ = nullptr;
    size_t index_ = 0;
};

inline PackedLines::const_iterator PackedLines::begin() const {
    return {this, 0};
}
inline PackedLines::const_iterator PackedLines::end() const {
    return {this, places_.size()};
}

} // namespace wm
