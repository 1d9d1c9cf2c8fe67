#pragma once
#include "store/largepages.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// Lines kept in a few large blocks of bytes, each found by a view: a million
// lines cost their bytes and one view each, not a million allocations.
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
    using value_type = std::string_view;
    using const_iterator = std::vector<std::string_view>::const_iterator;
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

    size_t size() const { return views_.size(); }
    bool empty() const { return views_.empty(); }
    std::string_view operator[](size_t index) const { return views_[index]; }
    std::string_view at(size_t index) const { return views_.at(index); }
    std::string_view front() const { return views_.front(); }
    std::string_view back() const { return views_.back(); }
    const_iterator begin() const { return views_.begin(); }
    const_iterator end() const { return views_.end(); }

    void reserve(size_t lines) { ReserveInLargePages(views_, lines); }
    void clear();
    // The line may be a view of a line of this container.
    void push_back(std::string_view line);
    // Returns the line replaced, readable until the next change.
    std::string_view replace(size_t index, std::string_view line);
    // Returns the line removed, readable until the next change.
    std::string_view remove(size_t index);
    void insertFront(std::string_view line);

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
    };

    // Frees the blocks the last compaction left, now nobody reads them.
    void Settle() { retired_.clear(); }
    // Copies the line to the end of the last block (a new one when it does
    // not fit) and returns its new place.
    std::string_view Store(std::string_view line);
    void CompactIfWasteful();
    // All live lines copied into one block of just their size.
    void Compact();

    std::vector<Block> blocks_;
    std::vector<Block> retired_;
    std::vector<std::string_view> views_;
    size_t live_ = 0;
    size_t used_ = 0;
};

} // namespace wm
