#pragma once
#include <optional>
#include <string_view>

namespace wm {

// The comment on the program's page that carries the published version.
inline constexpr std::string_view VersionMarker = "<!--wersja:";

// The version after the page's first marker: at most four characters, a period
// read as the decimal comma. Nothing when there is no marker or no number.
std::optional<double> PublishedVersion(std::string_view page);

enum class VersionVerdict { Failed, Newer, UpToDate };

VersionVerdict CheckVersion(std::string_view page, double programVersion);

} // namespace wm
