// TagValue and the number readers: a number written reads back the same, the
// readers agree with readers written apart from them, a value the kind editor
// lets through reads back from the line it builds, and TagValue gives the
// text between the first opening and the first closing marker.
#include "FuzzCheck.h"
#include "kinds/kindeditor.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <regex>

using namespace wm;
using wm::fuzz::OracleWhole;

namespace {

// A fractional number by a regular expression and strtod; nothing for an
// overflow, as no double holds it.
std::optional<double> OracleFrac(std::string_view text) {
    static const std::regex form(" *[+-]?([0-9]+,?[0-9]*|,[0-9]+)([eE][+-]?[0-9]+)? *");
    if (!std::regex_match(text.begin(), text.end(), form)) return std::nullopt;
    std::string plain;
    for (const char c : text)
        if (c != ' ') plain.push_back(c == ',' ? '.' : c);
    errno = 0;
    const double value = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

void CheckWritten(int32_t whole, double frac) {
    FUZZ_REQUIRE(TryReadWhole(WriteWhole(whole)) == whole);
    if (!std::isfinite(frac)) return;
    const std::string written = WriteFrac(frac);
    const auto read = TryReadFrac(written);
    FUZZ_REQUIRE(read.has_value());
    // The value rounded to 15 significant digits, and written alike again.
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.14e", frac);
    const double expected = std::strtod(rounded, nullptr);
    if (std::isfinite(expected))
        FUZZ_REQUIRE(*read == expected);
    else // rounding passes the largest double: within the 15 digits all the same
        FUZZ_REQUIRE(std::fabs(*read - frac) <= std::fabs(frac) * 1e-14);
    FUZZ_REQUIRE(WriteFrac(*read) == written);
    FUZZ_REQUIRE(written.find('.') == std::string::npos);
}

void CheckReaders(std::string_view text) {
    const auto whole = TryReadWhole(text);
    FUZZ_REQUIRE(whole == OracleWhole(text));
    const auto frac = TryReadFrac(text);
    if (whole) FUZZ_REQUIRE(frac == double(*whole));
    // std::regex recurses per character: keep it to short texts.
    if (text.size() <= 200) {
        const auto expected = OracleFrac(text);
        FUZZ_REQUIRE(frac.has_value() == expected.has_value());
        if (frac) FUZZ_REQUIRE(*frac == *expected);
    }
}

void CheckChecked(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + b;
    const int64_t difference = int64_t(a) - b;
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    FUZZ_REQUIRE(CheckedAdd(a, b) ==
                 (fits(sum) ? std::optional<int32_t>(int32_t(sum)) : std::nullopt));
    FUZZ_REQUIRE(CheckedSub(a, b) ==
                 (fits(difference) ? std::optional<int32_t>(int32_t(difference)) : std::nullopt));
}

void CheckTagValue(std::string_view line, char key) {
    const std::string_view value = TagValue(line, key);
    const std::string open = {'<', key, '|'};
    const std::string close = {'|', key, '>'};
    const size_t o = line.find(open);
    const size_t c = line.find(close);
    // The value starts after the first opening marker (at the third
    // character when there is none) and ends at the first closing marker.
    const size_t start = o == std::string_view::npos ? 2 : o + 3;
    if (c == std::string_view::npos || c <= start) {
        FUZZ_REQUIRE(value.empty());
    } else {
        FUZZ_REQUIRE(value.data() == line.data() + start);
        FUZZ_REQUIRE(value.size() == c - start);
    }
}

// What the kind editor stores reads back from the kind line built of it.
void CheckEditorValues(FuzzedDataProvider& in) {
    const bool utf8 = in.ConsumeBool();
    const auto typed = [&](size_t most) {
        const std::string bytes = in.ConsumeRandomLengthString(most);
        return utf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                    : ToUnicode(bytes);
    };
    const EditorValue name = EditorText("Nazwa", typed(40));
    const EditorValue synonyms = EditorText("Synonimy", typed(40));
    const EditorValue description = EditorDescription(typed(80));
    const auto price = StoredPrice(NormalisePrice(typed(24)));
    const int32_t onHand = in.ConsumeIntegral<int32_t>();
    const int32_t used = in.ConsumeIntegral<int32_t>();
    if (!name.refusal.isEmpty() || !synonyms.refusal.isEmpty() || !description.refusal.isEmpty() ||
        !price)
        return;
    const std::string line = KindLine(name.stored, WriteWhole(onHand), WriteWhole(used),
                                      synonyms.stored, description.stored, *price);
    FUZZ_REQUIRE(TagValue(line, 'n') == name.stored);
    FUZZ_REQUIRE(TagValue(line, 's') == synonyms.stored);
    FUZZ_REQUIRE(TagValue(line, 'o') == description.stored);
    FUZZ_REQUIRE(TagValue(line, 'c') == *price);
    FUZZ_REQUIRE(TryReadWhole(TagValue(line, 'i')) == onHand);
    FUZZ_REQUIRE(TryReadWhole(TagValue(line, 'u')) == used);
    FUZZ_REQUIRE(TryReadFrac(TagValue(line, 'c')).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int32_t a = in.ConsumeIntegral<int32_t>();
    const int32_t b = in.ConsumeIntegral<int32_t>();
    const uint64_t bits = in.ConsumeIntegral<uint64_t>();
    double frac;
    std::memcpy(&frac, &bits, sizeof frac);
    CheckWritten(a, frac);
    CheckChecked(a, b);
    const char key = static_cast<char>(in.ConsumeIntegral<uint8_t>());
    CheckEditorValues(in);
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckReaders(text);
    CheckTagValue(text, key);
    CheckTagValue(text, "niusoc"[static_cast<uint8_t>(key) % 6]);
    return 0;
}
