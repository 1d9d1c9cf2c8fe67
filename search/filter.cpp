#include "search/filter.h"

#include "search/location.h"
#include "store/codepage.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace wm {
namespace {

// Below one kind in this many, kinds are few: sorting the kinds found beats
// walking the whole list order, and reading their texts one by one beats
// scanning all of it.
constexpr size_t FewHits = 16;

// The kinds found, in line order, put in the list's order.
std::vector<uint32_t> InListOrder(Catalogue& catalogue, std::vector<uint32_t> rows) {
    const size_t count = catalogue.size();
    const std::vector<uint32_t>& order = catalogue.Order();
    if (rows.size() * FewHits < count) {
        // Few kinds found: their places in the list, sorted, name them.
        const std::vector<uint32_t>& ranks = catalogue.Ranks();
        for (uint32_t& row : rows)
            row = ranks[row];
        std::sort(rows.begin(), rows.end());
        for (uint32_t& row : rows)
            row = order[row];
        return rows;
    }
    // Many: one walk down the list picks them.
    std::vector<uint8_t> found(count);
    for (const uint32_t row : rows)
        found[row] = 1;
    rows.clear();
    for (const uint32_t index : order)
        if (found[index] != 0) rows.push_back(index);
    return rows;
}

// Texts remembered, and kinds found in all of them at most per kind of the
// stock: the memory stays below one more list's worth.
constexpr size_t RememberedTexts = 8;

} // namespace

const std::vector<uint32_t>* SearchMemory::Recall(uint64_t namesVersion,
                                                  std::string_view wanted) const {
    if (namesVersion != namesVersion_) return nullptr;
    for (const Found& found : recent_)
        if (found.wanted == wanted) return &found.rows;
    return nullptr;
}

const std::vector<uint32_t>* SearchMemory::Narrowest(uint64_t namesVersion,
                                                     std::string_view wanted) const {
    if (namesVersion != namesVersion_) return nullptr;
    const std::vector<uint32_t>* narrowest = nullptr;
    for (const Found& found : recent_)
        if (wanted.find(found.wanted) != std::string_view::npos &&
            (!narrowest || found.rows.size() < narrowest->size()))
            narrowest = &found.rows;
    return narrowest;
}

void SearchMemory::Keep(uint64_t namesVersion, std::string wanted,
                        const std::vector<uint32_t>& rows, size_t kinds) {
    if (namesVersion != namesVersion_) {
        recent_.clear();
        rowsHeld_ = 0;
        namesVersion_ = namesVersion;
    }
    recent_.push_back({std::move(wanted), rows});
    rowsHeld_ += rows.size();
    while (recent_.size() > RememberedTexts || (rowsHeld_ > kinds && recent_.size() > 1)) {
        rowsHeld_ -= recent_.front().rows.size();
        recent_.erase(recent_.begin());
    }
}

std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed,
                                     SearchMemory* memory) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    // No stored name holds a character the code page cannot hold.
    if (lossy) return {};
    std::string wanted = Lower(Trim(encoded));
    if (wanted.empty()) return catalogue.Order();
    // Where the kinds lie rather than what they are called; kept from the
    // memory, whose texts are names.
    if (wanted.front() == LocationSearchMark)
        return InListOrder(catalogue,
                           LocationRows(catalogue, Trim(std::string_view(wanted).substr(1))));
    const SearchText& search = catalogue.Search();
    const PackedLines& lines = catalogue.packed();
    if (!memory) return InListOrder(catalogue, search.Find(wanted, lines));
    const uint64_t names = catalogue.lineList().namesVersion();
    if (const std::vector<uint32_t>* rows = memory->Recall(names, wanted)) return *rows;
    // A search of all the text reads every kind's; a few kinds' texts are
    // cheaper read one by one, and their list order stays.
    const std::vector<uint32_t>* among = memory->Narrowest(names, wanted);
    std::vector<uint32_t> rows = among && among->size() * FewHits < catalogue.size()
                                     ? search.Find(wanted, lines, among)
                                     : InListOrder(catalogue, search.Find(wanted, lines));
    memory->Keep(names, std::move(wanted), rows, catalogue.size());
    return rows;
}

} // namespace wm
