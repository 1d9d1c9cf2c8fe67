/*
 * Checks that a version number is read out of a page's marker comment and judged against a fixed
 * program version. Each table row holds a page, the number expected from it and the expected
 * verdict, and one parameterized test body runs them all. Both functions get the raw page, so a
 * wrong reading and a wrong judgement show up as separate failures.
 */
#include "about/versioncheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace wm;
using namespace std::string_literals;

namespace {

// Rows depend on this value: 0.77 is newer, while 0.76 and 0.75 are up to date.
constexpr double ProgramVersion = 0.76;

struct MarkerCase {
    // Becomes the test's name suffix, so it must be unique and hold no spaces or hyphens.
    const char* name;
    std::string page;
    // Empty when no number can be read, which the rows pair with Failed.
    std::optional<double> published;
    VersionVerdict verdict;
};
// GoogleTest finds this by argument type, so it must stay in MarkerCase's namespace.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class Marker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Marker, ReadsTheVersionAndJudgesIt) {
    const MarkerCase& c = GetParam();
    // Compared exactly, without tolerance: "0,80" must give the same double as the literal 0.8.
    EXPECT_EQ(PublishedVersion(c.page), c.published);
    EXPECT_EQ(CheckVersion(c.page, ProgramVersion), c.verdict);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, Marker, ::testing::Values(
    MarkerCase{"Newer", "<html><!--wersja:0.77--></html>", 0.77, VersionVerdict::Newer},
    MarkerCase{"EqualIsUpToDate", "<!--wersja:0.76-->", 0.76, VersionVerdict::UpToDate},
    MarkerCase{"LowerIsUpToDate", "<!--wersja:0.75-->", 0.75, VersionVerdict::UpToDate},
    MarkerCase{"WholeNumberAbove", "<!--wersja:1.00-->", 1.0, VersionVerdict::Newer},
    MarkerCase{"CommaIsTheDecimalSeparator", "<!--wersja:0,80-->", 0.8, VersionVerdict::Newer},
    MarkerCase{"FourCharactersTakeTheHyphen", "<!--wersja:1.2-->", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"FifthCharacterIsNotRead", "<!--wersja:0.765-->", 0.76, VersionVerdict::UpToDate},
    MarkerCase{"PageEndingThreeAfterTheMarker", "<p><!--wersja:0.8", 0.8, VersionVerdict::Newer},
    MarkerCase{"NothingAfterTheMarker", "<p><!--wersja:", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"OnlyTheFirstMarkerCounts", "<!--wersja:0.70--><!--wersja:0.99-->", 0.7, VersionVerdict::UpToDate},
    MarkerCase{"BadFirstMarkerIsNotRescuedByLaterOne", "<!--wersja:v0.9--><!--wersja:0.99-->", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"LettersInsteadOfDigits", "<!--wersja:abcd-->", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"NoMarker", "<html><body>wersja 0.99</body></html>", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"MarkerIsCaseSensitive", "<!--WERSJA:0.99-->", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"EmptyPage", "", std::nullopt, VersionVerdict::Failed},
    MarkerCase{"ZeroAndHighBytesBeforeTheMarker", "\xB3\0\xFF<!--wersja:0.90-->"s, 0.9, VersionVerdict::Newer}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
