#pragma once
#include "catalogue/catalogue.h"
#include "store/settings.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// What the last few searches of one catalogue found, while its names stay as
// they were: a text typed again (as when erasing letter by letter) is found
// without a scan, and a longer text is looked for only among the few kinds a
// text it contains found.
class SearchMemory {
public:
    // The kinds found for the text, if remembered at this names version.
    const std::vector<uint32_t>* Recall(uint64_t namesVersion, std::string_view wanted) const;
    // The fewest kinds remembered for a text that the wanted text contains:
    // every kind the wanted text finds is among them.
    const std::vector<uint32_t>* Narrowest(uint64_t namesVersion, std::string_view wanted) const;
    // Remembers what the text found, forgetting the oldest beyond a few
    // texts or beyond as many kinds found as the stock has kinds.
    void Keep(uint64_t namesVersion, std::string wanted, const std::vector<uint32_t>& rows,
              size_t kinds);

private:
    struct Found {
        std::string wanted;
        std::vector<uint32_t> rows;
    };
    uint64_t namesVersion_ = 0;
    std::vector<Found> recent_; // the newest last
    size_t rowsHeld_ = 0;
};

// The search's ways beyond the text as typed, each off unless chosen.
struct SearchWays {
    // A text without a Polish letter finds the names with them: lacznik
    // finds Łącznik. A text with one is looked for as typed.
    bool withoutPolish = false;
    // A text that is a part's value (4k7, 100nF, 2R2: ReadValue) finds,
    // besides the names holding it, those holding the same value in any
    // form, with the same unit where both name one.
    bool values = false;
};
SearchWays SearchWaysOf(const Settings& settings);

// The lines of the kinds whose name or synonyms contain the typed search text
// (trimmed, letter case ignored), in the kind list's order, so the list can
// show them without sorting. An empty text matches every kind. The
// catalogue keeps the lower-cased names and synonyms, or for a large stock
// where they stand in the lines, so a search at every keystroke only scans
// them; with a memory, often not even that. A value's other forms come from
// the catalogue's index of values, read afresh at each search. A text that
// starts with "@" finds instead the kinds whose location contains the rest
// (LocationRows).
std::vector<uint32_t> FilterKindRows(Catalogue& catalogue, const QString& typed,
                                     SearchMemory* memory = nullptr, SearchWays ways = {});

} // namespace wm
