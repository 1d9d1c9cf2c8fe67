/*
 * Finds the version number in the page's text and ranks it against the running program's; an equal
 * or older published version counts as up to date.
 */
#include "about/versioncheck.h"

#include "store/numbers.h"

#include <algorithm>
#include <string>

namespace wm {

std::optional<double> PublishedVersion(std::string_view page) {
    const size_t at = page.find(VersionMarker);
    if (at == std::string_view::npos) return std::nullopt;
    // From "<!--wersja:1.25-->" this takes "1.25", read as "1,25".
    std::string digits(page.substr(at + VersionMarker.size(), 4));
    std::replace(digits.begin(), digits.end(), '.', ',');
    return TryReadFrac(digits);
}

VersionVerdict CheckVersion(std::string_view page, double programVersion) {
    const std::optional<double> published = PublishedVersion(page);
    if (!published) return VersionVerdict::Failed;
    return *published > programVersion ? VersionVerdict::Newer : VersionVerdict::UpToDate;
}

} // namespace wm
