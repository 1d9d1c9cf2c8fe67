#include "store/packedlines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wm {
namespace {

// A new block holds this share of the bytes already held, within bounds:
// few blocks for a growing list, little room unused in a large one.
constexpr size_t BlockShare = 8;
constexpr size_t SmallestBlock = 4096;
constexpr size_t LargestBlock = 4 << 20;

} // namespace

PackedLines::PackedLines(std::initializer_list<std::string_view> lines) {
    views_.reserve(lines.size());
    for (const std::string_view line : lines)
        push_back(line);
}

PackedLines::PackedLines(const std::vector<std::string>& lines) {
    views_.reserve(lines.size());
    for (const std::string& line : lines)
        push_back(line);
}

PackedLines::PackedLines(std::unique_ptr<char[]> bytes, size_t used) {
    if (!bytes) return;
    blocks_.push_back(Block{std::move(bytes), used, used});
    used_ = used;
}

PackedLines::PackedLines(const PackedLines& other) : views_(other.views_), live_(other.live_) {
    Compact();
    Settle();
}

PackedLines::PackedLines(PackedLines&& other) noexcept
    : blocks_(std::move(other.blocks_)), retired_(std::move(other.retired_)),
      views_(std::move(other.views_)), live_(std::exchange(other.live_, 0)),
      used_(std::exchange(other.used_, 0)) {
    other.blocks_.clear();
    other.retired_.clear();
    other.views_.clear();
}

PackedLines& PackedLines::operator=(const PackedLines& other) {
    if (this != &other) *this = PackedLines(other);
    return *this;
}

PackedLines& PackedLines::operator=(PackedLines&& other) noexcept {
    if (this == &other) return *this;
    blocks_ = std::move(other.blocks_);
    retired_ = std::move(other.retired_);
    views_ = std::move(other.views_);
    live_ = std::exchange(other.live_, 0);
    used_ = std::exchange(other.used_, 0);
    other.blocks_.clear();
    other.retired_.clear();
    other.views_.clear();
    return *this;
}

void PackedLines::clear() {
    blocks_.clear();
    retired_.clear();
    views_.clear();
    live_ = 0;
    used_ = 0;
}

std::string_view PackedLines::Store(std::string_view line) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < line.size()) {
        const size_t share = std::clamp(used_ / BlockShare, SmallestBlock, LargestBlock);
        const size_t capacity = std::max(share, line.size());
        // Not zeroed: every byte is written before it is read.
        blocks_.push_back(Block{std::unique_ptr<char[]>(new char[capacity]), 0, capacity});
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.used;
    // The line may lie in an earlier part of this very block; never overlaps.
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    block.used += line.size();
    used_ += line.size();
    live_ += line.size();
    return std::string_view(at, line.size());
}

void PackedLines::push_back(std::string_view line) {
    Settle();
    views_.push_back(Store(line));
}

std::string_view PackedLines::replace(size_t index, std::string_view line) {
    Settle();
    const std::string_view old = views_.at(index);
    views_[index] = Store(line);
    live_ -= old.size();
    CompactIfWasteful();
    return old;
}

std::string_view PackedLines::remove(size_t index) {
    Settle();
    const std::string_view old = views_.at(index);
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(index));
    live_ -= old.size();
    CompactIfWasteful();
    return old;
}

void PackedLines::insertFront(std::string_view line) {
    Settle();
    const std::string_view stored = Store(line);
    views_.insert(views_.begin(), stored);
}

void PackedLines::AppendAdopted(std::string_view line) {
    views_.push_back(line);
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
    if (used_ - live_ > live_) Compact();
}

void PackedLines::Compact() {
    Block block;
    block.capacity = live_;
    if (live_ > 0) block.bytes.reset(new char[live_]);
    for (std::string_view& view : views_) {
        char* at = block.bytes.get() + block.used;
        if (!view.empty()) std::memcpy(at, view.data(), view.size());
        view = std::string_view(at, view.size());
        block.used += view.size();
    }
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
