#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// Texts kept one after another in one buffer, each found by where it starts:
// a million names are then two blocks of memory rather than a million.
class PackedTexts {
public:
    // Empties it, with room for this many texts.
    void Clear(size_t count) {
        bytes_.clear();
        starts_.clear();
        starts_.reserve(count);
    }
    // Starts a new text at the end; Append adds to it.
    void Start() { starts_.push_back(bytes_.size()); }
    void Append(std::string_view piece) { bytes_ += piece; }
    void Add(std::string_view text) {
        Start();
        Append(text);
    }

    size_t Count() const { return starts_.size(); }
    // Where a text starts in Bytes(); Count() gives the end of the last one.
    size_t StartOf(size_t index) const {
        return index < starts_.size() ? starts_[index] : bytes_.size();
    }
    std::string_view At(size_t index) const {
        return std::string_view(bytes_).substr(starts_[index], StartOf(index + 1) - starts_[index]);
    }
    // All texts in a row, to scan or to change byte for byte.
    const std::string& Bytes() const { return bytes_; }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
    std::vector<size_t> starts_;
};

} // namespace wm
