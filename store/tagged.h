#pragma once
#include <string>
#include <string_view>

// Tagged lines: fields "<k|value|k>" with a one-letter key, no escaping.
namespace wm {

// The value of the field with the key; the markers are found as plain
// substrings wherever they stand, and the value is returned as it is.
std::string_view TagValue(std::string_view line, char key);
// TagValue of each of the distinct keys (at most eight), into values, from one pass
// over the line instead of one search for each.
void TagValues(std::string_view line, std::string_view keys, std::string_view* values);

// A kind's line in its fixed form: fields n, i, u, s, o, c, one blank between.
std::string KindLine(std::string_view name, std::string_view onHand, std::string_view used,
                     std::string_view synonyms, std::string_view description,
                     std::string_view price);

// The keys of the kind line and of the settings line.
inline constexpr std::string_view KindKeys = "niusoc";
inline constexpr std::string_view SettingsKeys = "ohibqstpxy";

// The first marker ("<k|" or "|k>") of any key of either line that the text
// holds, or an empty view when it holds none. Such text would read back
// differently once written into a line. A text starting "k>" or ending "<k"
// would form a marker with the "|" standing beside it in the line; that
// piece is given as found.
std::string_view FindMarker(std::string_view text);

// A kind's line with new counts, its name, synonyms, description and price
// copied as read. A hand-edited line whose values hold markers would read
// back other values once rebuilt: then ConversionError naming the kind.
std::string RebuiltKindLine(std::string_view line, std::string_view onHand, std::string_view used);

} // namespace wm
