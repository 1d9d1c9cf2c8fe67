#pragma once
#include "store/errors.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Tagged lines: fields "<k|value|k>" with a one-letter key, no escaping.
namespace wm {

// The value of the field with the key; the markers are found as plain
// substrings wherever they stand, and the value is returned as it is.
std::string_view TagValue(std::string_view line, char key);
// TagValue of each of the distinct keys (at most eight), into values, from one pass
// over the line instead of one search for each.
void TagValues(std::string_view line, std::string_view keys, std::string_view* values);

// The optional fields of a kind line after its price: where the kind lies, the
// pieces below which it is to be bought again, and its datasheet's address or
// path. A field is written only when its value is not empty, so that a kind
// without them keeps the line an older program writes.
struct KindExtras {
    std::string_view location;
    std::string_view minimum;
    std::string_view datasheet;
};
KindExtras KindExtrasOf(std::string_view line);

// A kind's line in its fixed form: fields n, i, u, s, o, c, one blank between,
// then l, m and k for the extras that are not empty.
std::string KindLine(std::string_view name, std::string_view onHand, std::string_view used,
                     std::string_view synonyms, std::string_view description,
                     std::string_view price, const KindExtras& extras = {});

// The keys of the kind line, in the order written, and of the settings line.
inline constexpr std::string_view KindKeys = "niusoclmk";
inline constexpr std::string_view SettingsKeys = "ohibqstpxy";

// The first marker ("<k|" or "|k>") of any key of either line that the text
// holds, or an empty view when it holds none. Such text would read back
// differently once written into a line. A text starting "k>" or ending "<k"
// would form a marker with the "|" standing beside it in the line; that
// piece is given as found.
std::string_view FindMarker(std::string_view text);

// A kind's line with new counts, its name, synonyms, description, price and
// extras copied as read. A hand-edited line whose values hold markers would read
// back other values once rebuilt: then ConversionError naming the kind.
std::string RebuiltKindLine(std::string_view line, std::string_view onHand, std::string_view used);

// The line of the stock file that holds the kind at index of the stock: the
// settings line is line 1, so the first kind is line 2.
inline size_t StockFileLineOf(size_t index) {
    return index + 2;
}

// A conversion error met in the kind line at index, thrown again with the
// kind's name and its line of the stock file after the message, so that the
// user can mend a hand-edited file: "... (rodzaj „NE555”, wiersz 5 pliku)".
[[noreturn]] void ThrowInKind(const ConversionError& error, std::string_view line, size_t index);

// Runs read, which reads values of the kind line at index; a conversion error
// it throws comes out naming the kind (ThrowInKind). Costs nothing unless it
// throws, so it may wrap the reading of every line of a large stock.
template <class Read> decltype(auto) ReadingKind(std::string_view line, size_t index, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const ConversionError& error) {
        ThrowInKind(error, line, index);
    }
}

} // namespace wm
