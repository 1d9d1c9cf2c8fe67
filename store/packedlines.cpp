/*
 * Keeps a list of lines as bytes in blocks plus one eight-byte place per line, so the list's order
 * lives in places_ and not in the order of the bytes. Changes go through Store, which appends to
 * the last block, while PlaceIn turns block and offset into the place that reading decodes. The
 * totals used_ and live_ tell how much is dead, and Compact rewrites the live lines once that is
 * more than half. Blocks it replaces wait in retired_ until Settle.
 */
#include "store/packedlines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace wm {
namespace {

// A new block holds this share of the bytes already held, within bounds:
// few blocks for a growing list, little room unused in a large one.
constexpr size_t BlockShare = 8;
// The eighth applies between 32 KiB and 32 MiB of used bytes: at 800,000 used, the next block gets
// 100,000.
constexpr size_t SmallestBlock = 4096;
constexpr size_t LargestBlock = 4 << 20;

} // namespace

PackedLines::PackedLines(std::initializer_list<std::string_view> lines) {
    places_.reserve(lines.size());
    for (const std::string_view line : lines)
        push_back(line);
}

PackedLines::PackedLines(const std::vector<std::string>& lines) {
    places_.reserve(lines.size());
    for (const std::string& line : lines)
        push_back(line);
}

// The block counts as full, so the next line with any bytes opens another. live_ stays 0: adopted
// bytes are dead until AppendAdopted claims them.
PackedLines::PackedLines(std::unique_ptr<char[]> bytes, size_t used) {
    if (!bytes) return;
    blocks_.push_back(Block{std::move(bytes), used, used});
    AddWindows(blocks_.back());
    used_ = used;
}

// The places still name the other's windows, which Compact reads from.
PackedLines::PackedLines(const PackedLines& other)
    : windows_(other.windows_), places_(other.places_), longLengths_(other.longLengths_),
      live_(other.live_) {
    Compact();
    Settle();
}

PackedLines::PackedLines(PackedLines&& other) noexcept
    : blocks_(std::move(other.blocks_)), retired_(std::move(other.retired_)),
      windows_(std::move(other.windows_)), places_(std::move(other.places_)),
      longLengths_(std::move(other.longLengths_)), live_(std::exchange(other.live_, 0)),
      used_(std::exchange(other.used_, 0)) {
    // A moved-from list must be empty and usable; the bytes themselves did not move, so the window
    // pointers taken over still hold.
    other.clear();
}

PackedLines& PackedLines::operator=(const PackedLines& other) {
    // The copy is finished before anything here changes, so a failed allocation leaves this list
    // as it was.
    if (this != &other) *this = PackedLines(other);
    return *this;
}

PackedLines& PackedLines::operator=(PackedLines&& other) noexcept {
    if (this == &other) return *this;
    blocks_ = std::move(other.blocks_);
    retired_ = std::move(other.retired_);
    windows_ = std::move(other.windows_);
    places_ = std::move(other.places_);
    longLengths_ = std::move(other.longLengths_);
    live_ = std::exchange(other.live_, 0);
    used_ = std::exchange(other.used_, 0);
    other.clear();
    return *this;
}

void PackedLines::clear() {
    blocks_.clear();
    retired_.clear();
    windows_.clear();
    places_.clear();
    longLengths_.clear();
    live_ = 0;
    used_ = 0;
}

// With firstWindow 2, offset 20,000,000 falls in window 3 at 3,222,784. A line may run past its
// window's end, as a block's windows are contiguous. A length of exactly 16,777,215 is also kept
// aside, since that value is the marker.
PackedLines::Place PackedLines::PlaceIn(const Block& block, size_t offset, size_t length) {
    const Place place = static_cast<Place>(block.firstWindow + offset / WindowSize)
                            << (LengthBits + OffsetBits) |
                        static_cast<Place>(offset % WindowSize) << LengthBits;
    if (length < LongLine) return place | length;
    longLengths_[place | LongLine] = length;
    return place | LongLine;
}

void PackedLines::AddWindows(Block& block) {
    // Rounded up: 40,000,000 bytes take 3 windows. A block of no bytes still gets one, so an empty
    // line in it has a window to name.
    const size_t count = std::max<size_t>(1, (block.capacity + WindowSize - 1) / WindowSize);
    // Beyond a terabyte of blocks; the memory would run out long before.
    if (windows_.size() + count > MostWindows) throw std::length_error("too many lines' bytes");
    block.firstWindow = windows_.size();
    for (size_t k = 0; k < count; ++k)
        windows_.push_back(block.bytes.get() + k * WindowSize);
}

PackedLines::Place PackedLines::Store(std::string_view line) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < line.size()) {
        const size_t share = std::clamp(used_ / BlockShare, SmallestBlock, LargestBlock);
        const size_t capacity = std::max(share, line.size());
        // Not zeroed: every byte is written before it is read.
        Block block{std::unique_ptr<char[]>(new char[capacity]), 0, capacity};
        // Moving the block afterwards keeps its heap bytes where they are, so the windows made
        // here stay right.
        AddWindows(block);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.used;
    // The line may lie in an earlier part of this very block; never overlaps.
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    const Place place = PlaceIn(block, block.used, line.size());
    block.used += line.size();
    used_ += line.size();
    live_ += line.size();
    return place;
}

void PackedLines::push_back(std::string_view line) {
    // Live lines never lie in retired blocks, so this cannot free a line of this list passed in. A
    // view that replace or remove returned may be freed here, before Store copies it.
    Settle();
    places_.push_back(Store(line));
}

std::string_view PackedLines::replace(size_t index, std::string_view line) {
    Settle();
    const std::string_view old = at(index);
    places_[index] = Store(line);
    // live_ must be right before compaction, which sizes its new block by it.
    live_ -= old.size();
    CompactIfWasteful();
    return old;
}

std::string_view PackedLines::remove(size_t index) {
    Settle();
    const std::string_view old = at(index);
    places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(index));
    live_ -= old.size();
    CompactIfWasteful();
    return old;
}

void PackedLines::insertFront(std::string_view line) {
    Settle();
    const Place stored = Store(line);
    places_.insert(places_.begin(), stored);
}

void PackedLines::insert(size_t index, std::string_view line) {
    Settle();
    const Place stored = Store(line);
    places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(index), stored);
}

// The line must lie in the last block, so cut all adopted lines before adding others. used_
// already counts these bytes.
void PackedLines::AppendAdopted(std::string_view line) {
    const Block& block = blocks_.back();
    places_.push_back(
        PlaceIn(block, static_cast<size_t>(line.data() - block.bytes.get()), line.size()));
    live_ += line.size();
}

void PackedLines::FinishAdopting() {
    // Nobody has read the lines yet: what compaction leaves can go now.
    CompactIfWasteful();
    Settle();
}

size_t PackedLines::HeldBytes() const {
    size_t held = 0;
    for (const Block& block : blocks_)
        held += block.capacity;
    for (const Block& block : retired_)
        held += block.capacity;
    return held;
}

void PackedLines::CompactIfWasteful() {
    // With 100 bytes used, 50 live are left alone and 49 are compacted. Copying thus costs less
    // than the bytes that died.
    if (used_ - live_ > live_) Compact();
}

void PackedLines::Compact() {
    // The old windows and lengths serve the reading while the new are made.
    const Windows windows = std::exchange(windows_, {});
    const LongLengths longLengths = std::exchange(longLengths_, {});
    Block block;
    // Exactly full, so the next line with any bytes starts a new block.
    block.capacity = live_;
    // Empty lines too need a window to name.
    if (!places_.empty()) {
        block.bytes.reset(new char[std::max<size_t>(live_, 1)]);
        AddWindows(block);
    }
    for (Place& place : places_) {
        const std::string_view view = ViewOf(place, windows, longLengths);
        char* at = block.bytes.get() + block.used;
        if (!view.empty()) std::memcpy(at, view.data(), view.size());
        place = PlaceIn(block, block.used, view.size());
        block.used += view.size();
    }
    // Kept rather than freed, because replace and remove return a view into them after this runs.
    for (Block& old : blocks_)
        retired_.push_back(std::move(old));
    blocks_.clear();
    if (block.bytes) blocks_.push_back(std::move(block));
    used_ = live_;
}

bool operator==(const PackedLines& a, const PackedLines& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace wm
