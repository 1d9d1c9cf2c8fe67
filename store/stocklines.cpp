#include "store/stocklines.h"

#include "store/codepage.h"
#include "store/tagged.h"

namespace wm {

void LineList::clear() {
    lines_.clear();
    ++version_;
}

void LineList::assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    ++version_;
}

void LineList::append(std::string line) {
    lines_.push_back(std::move(line));
    ++version_;
}

void LineList::replace(size_t index, std::string line) {
    lines_.at(index) = std::move(line);
    ++version_;
}

void LineList::remove(size_t index) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    ++version_;
}

void LineList::insertFront(std::string line) {
    lines_.insert(lines_.begin(), std::move(line));
    ++version_;
}

int FindKindIndex(const LineList& lines, std::string_view name) {
    const std::string wanted = Lower(Trim(name));
    const auto& map = LowerMap();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view stored = TagValue(lines[i], 'n');
        if (stored.size() != wanted.size()) continue;
        bool equal = true;
        for (size_t k = 0; k < stored.size() && equal; ++k)
            equal =
                map[static_cast<unsigned char>(stored[k])] == static_cast<unsigned char>(wanted[k]);
        if (equal) return static_cast<int>(i);
    }
    return -1;
}

} // namespace wm
