#include "catalogue/searchtext.h"

#include "store/codepage.h"
#include "store/tagged.h"

#include <algorithm>

namespace wm {

void SearchText::Clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
}

void SearchText::Build(const LineList& lines) {
    Clear();
    size_t total = 0;
    for (const std::string& line : lines.lines())
        total += TagValue(line, 'n').size() + TagValue(line, 's').size() + 2;
    bytes_.reserve(total);
    starts_.reserve(lines.size());
    for (const std::string& line : lines.lines()) {
        starts_.push_back(bytes_.size());
        bytes_.append(TagValue(line, 'n')).append(1, '\n');
        bytes_.append(TagValue(line, 's')).append(1, '\n');
    }
    LowerInPlace(bytes_);
}

void SearchText::Append(std::string_view line) {
    const size_t from = bytes_.size();
    starts_.push_back(from);
    bytes_.append(TagValue(line, 'n')).append(1, '\n');
    bytes_.append(TagValue(line, 's')).append(1, '\n');
    std::string added = bytes_.substr(from);
    LowerInPlace(added);
    bytes_.replace(from, added.size(), added);
}

size_t SearchText::KindAt(size_t pos, size_t from) const {
    for (int step = 0; step < 8; ++step, ++from)
        if (StartOf(from + 1) > pos) return from;
    // Strides doubling from here, then a binary search within the last one:
    // the steps stay near the kind the search was at, not spread over the
    // whole stock.
    size_t stride = 8;
    while (StartOf(from + stride) <= pos) {
        from += stride;
        stride *= 2;
    }
    const auto begin = starts_.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end =
        starts_.begin() + static_cast<std::ptrdiff_t>(std::min(from + stride, starts_.size()));
    return static_cast<size_t>(std::upper_bound(begin, end, pos) - starts_.begin()) - 1;
}

} // namespace wm
