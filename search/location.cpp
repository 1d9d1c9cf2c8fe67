/*
 * Shares the stock's lines out in contiguous parts, searches the locations of each part on its own
 * and joins the results in part order, which keeps the rows in line order.
 */
#include "search/location.h"

#include "catalogue/parallel.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <string>

namespace wm {
namespace {

// Lines a core reads at the least; fewer are read on this thread alone.
constexpr size_t LinesPerPart = 50000;

} // namespace

std::vector<uint32_t> LocationRows(const Catalogue& catalogue, std::string_view wanted) {
    const size_t count = catalogue.size();
    const size_t parts = PartsFor(count, LinesPerPart);
    std::vector<PartResult<std::vector<uint32_t>>> found(parts);
    const auto& lower = LowerMap();
    RunParts(parts, [&](size_t part) {
        std::vector<uint32_t>& rows = found[part].value;
        std::string folded;
        // Each part ends where the next begins: 10 lines in 3 parts give 0-3, 3-6 and 6-10.
        const size_t end = count * (part + 1) / parts;
        for (size_t i = count * part / parts; i < end; ++i) {
            const std::string_view location = TagValue(catalogue[i], 'l');
            // An empty wanted would match an empty location too, so kinds without one are dropped
            // first.
            if (location.empty() || location.size() < wanted.size()) continue;
            folded.assign(location);
            for (char& c : folded)
                c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
            if (folded.find(wanted) != std::string::npos) rows.push_back(static_cast<uint32_t>(i));
        }
    });
    // Relies on at least one part, even for an empty stock.
    std::vector<uint32_t> rows = std::move(found[0].value);
    for (size_t part = 1; part < parts; ++part)
        rows.insert(rows.end(), found[part].value.begin(), found[part].value.end());
    return rows;
}

} // namespace wm
