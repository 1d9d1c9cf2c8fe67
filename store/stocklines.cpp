#include "store/stocklines.h"

#include "store/codepage.h"
#include "store/tagged.h"

namespace wm {

void LineList::Touch() {
    // Unique across all lists, so a cache keyed by version never mistakes a
    // new list for an old one at the same address.
    static uint64_t counter = 0;
    version_ = ++counter;
}

void LineList::clear() {
    lines_.clear();
    Touch();
}

void LineList::assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    Touch();
}

void LineList::append(std::string line) {
    lines_.push_back(std::move(line));
    Touch();
}

void LineList::replace(size_t index, std::string line) {
    lines_.at(index) = std::move(line);
    Touch();
}

void LineList::remove(size_t index) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    Touch();
}

void LineList::insertFront(std::string line) {
    lines_.insert(lines_.begin(), std::move(line));
    Touch();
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
