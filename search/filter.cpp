#include "search/filter.h"

#include "catalogue/polish.h"
#include "catalogue/values.h"
#include "search/location.h"
#include "store/codepage.h"

#include <algorithm>
#include <iterator>
#include <optional>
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

SearchWays SearchWaysOf(const Settings& settings) {
    return {settings.searchWithoutPolish, settings.recognizeValues};
}

namespace {

// The kinds whose texts hold the wanted text, lowered (and folded when so
// asked), in list order.
std::vector<uint32_t> TextRows(Catalogue& catalogue, std::string wanted, bool folded,
                               SearchMemory* memory) {
    const SearchText& search = catalogue.Search();
    const PackedLines& lines = catalogue.packed();
    if (!memory) return InListOrder(catalogue, search.Find(wanted, lines, nullptr, folded));
    // What a folded text found is remembered apart from what a text as typed
    // found: the same text finds more folded. The names versions are one
    // counter, far below the top bit.
    const uint64_t names = catalogue.lineList().namesVersion() | (folded ? uint64_t{1} << 63 : 0);
    if (const std::vector<uint32_t>* rows = memory->Recall(names, wanted)) return *rows;
    // A search of all the text reads every kind's; a few kinds' texts are
    // cheaper read one by one, and their list order stays.
    const std::vector<uint32_t>* among = memory->Narrowest(names, wanted);
    std::vector<uint32_t> rows =
        among && among->size() * FewHits < catalogue.size()
            ? search.Find(wanted, lines, among, folded)
            : InListOrder(catalogue, search.Find(wanted, lines, nullptr, folded));
    memory->Keep(names, std::move(wanted), rows, catalogue.size());
    return rows;
}

// The typed text for reading a value: the ohm and the Greek mu, which the
// code page lacks, as the names write them.
std::optional<ElectricValue> TypedValue(const QString& typed) {
    QString text = typed;
    text.replace(QChar(0x03A9), "Ohm").replace(QChar(0x2126), "Ohm");
    text.replace(QChar(0x03BC), QChar(0x00B5));
    bool lossy = false;
    const std::string encoded = FromUnicode(text, &lossy);
    if (lossy) return std::nullopt;
    return ReadValue(encoded);
}

// Both lists of kinds, each in list order, as one.
std::vector<uint32_t> Union(Catalogue& catalogue, const std::vector<uint32_t>& some,
                            const std::vector<uint32_t>& others) {
    if (others.empty()) return some;
    const std::vector<uint32_t>& ranks = catalogue.Ranks();
    std::vector<uint32_t> rows;
    rows.reserve(some.size() + others.size());
    std::set_union(some.begin(), some.end(), others.begin(), others.end(), std::back_inserter(rows),
                   [&](uint32_t a, uint32_t b) { return ranks[a] < ranks[b]; });
    return rows;
}

} // namespace

std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed,
                                     SearchMemory* memory, SearchWays ways) {
    bool lossy = false;
    const std::string encoded = FromUnicode(typed, &lossy);
    const std::optional<ElectricValue> value =
        ways.values ? TypedValue(typed) : std::optional<ElectricValue>();
    std::vector<uint32_t> rows;
    // No stored name holds a character the code page cannot hold.
    if (!lossy) {
        std::string wanted = Lower(Trim(encoded));
        if (wanted.empty()) return catalogue.Order();
        // Where the kinds lie rather than what they are called; kept from the
        // memory, whose texts are names.
        if (wanted.front() == LocationSearchMark)
            return InListOrder(catalogue,
                               LocationRows(catalogue, Trim(std::string_view(wanted).substr(1))));
        const bool folded = ways.withoutPolish && !HasPolishLetter(wanted);
        if (folded) wanted = FoldPolish(wanted);
        rows = TextRows(catalogue, std::move(wanted), folded, memory);
    }
    if (!value) return rows;
    return Union(catalogue, rows, InListOrder(catalogue, catalogue.Values().Find(*value)));
}

} // namespace wm
