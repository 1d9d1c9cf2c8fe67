// Building the details view: the kind is found by the selected name as the
// lookup rule says, the memo holds exactly the blocks whose conditions hold
// (the location and minimum among them),
// in order, each value as stored or as a number that reads back, and a value
// that does not read stops the view after the lines before it.
#include "FuzzCheck.h"
#include "kinds/kindinfo.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "store/stocklines.h"
#include "store/tagged.h"

#include <cmath>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>

using namespace wm;

namespace {

std::string T(const char* utf8) {
    return FromUnicode(QString::fromUtf8(utf8));
}

// The lookup rule as written: the first line whose name, lowered, equals the
// wanted name trimmed and lowered.
int Lookup(const LineList& lines, std::string_view name) {
    const std::string wanted = Lower(Trim(name));
    for (size_t k = 0; k < lines.size(); ++k)
        if (Lower(TagValue(lines[k], 'n')) == wanted) return static_cast<int>(k);
    return -1;
}

// A product shown in the memo: the written form of the value, which reads back.
void CheckProduct(const std::string& shown, const std::string& label, double value) {
    FUZZ_REQUIRE(shown == label + WriteFrac(value) + " PLN");
    if (std::isfinite(value)) FUZZ_REQUIRE(TryReadFrac(WriteFrac(value)).has_value());
}

void CheckMemo(std::string_view line, const KindTotals* stats) {
    std::vector<std::string> memo;
    bool stopped = false;
    try {
        AppendKindInfo(line, stats, memo);
    } catch (const ConversionError&) {
        stopped = true;
    }
    const std::string_view n = TagValue(line, 'n');
    const std::string_view i = TagValue(line, 'i');
    const std::string_view u = TagValue(line, 'u');
    const std::string_view s = TagValue(line, 's');
    const std::string_view o = TagValue(line, 'o');
    const std::string_view c = TagValue(line, 'c');
    std::vector<std::string> expected = {std::string(n), "",
                                         T("Dostępne (szt.): ") + std::string(i),
                                         T("Użyte (ogólnie): ") + std::string(u)};
    if (!s.empty()) {
        expected.emplace_back();
        expected.push_back("Synonimy: " + std::string(s));
    }
    const std::string_view l = TagValue(line, 'l');
    const std::string_view m = TagValue(line, 'm');
    if (!l.empty() || !m.empty()) expected.emplace_back();
    if (!l.empty()) expected.push_back("Lokalizacja: " + std::string(l));
    if (!m.empty()) expected.push_back("Minimum (szt.): " + std::string(m));
    const auto price = TryReadFrac(c);
    const auto onHand = TryReadFrac(i);
    const auto used = TryReadFrac(u);
    const bool priceShown = price && *price != 0;
    FUZZ_REQUIRE(stopped == (!price || (priceShown && (!onHand || !used))));
    if (stopped) {
        FUZZ_REQUIRE(memo == expected);
        return;
    }
    size_t at = expected.size();
    const size_t lines = at + (priceShown ? 4 : 0) + (o.empty() ? 0 : 3) +
                         (stats != nullptr ? (stats->withMinimum > 0 ? 8 : 7) : 0);
    FUZZ_REQUIRE(memo.size() == lines);
    FUZZ_REQUIRE(std::equal(expected.begin(), expected.end(), memo.begin()));
    for (const std::string& shown : memo)
        FUZZ_REQUIRE(shown.find_first_of("\r\n") == std::string::npos);
    if (priceShown) {
        FUZZ_REQUIRE(memo[at].empty());
        FUZZ_REQUIRE(memo[at + 1] == "Cena jednostkowa: " + std::string(c) + " PLN");
        CheckProduct(memo[at + 2], "Cena za wszystkie: ", *price * *onHand);
        CheckProduct(memo[at + 3], T("Cena za użyte: "), *price * *used);
        at += 4;
    }
    if (!o.empty()) {
        FUZZ_REQUIRE(memo[at].empty() && memo[at + 1] == "Opis:" && memo[at + 2] == o);
        at += 3;
    }
    if (stats != nullptr) {
        FUZZ_REQUIRE(memo[at].empty());
        FUZZ_REQUIRE(memo[at + 1] == T("Satystyka Ogólna:"));
        FUZZ_REQUIRE(memo[at + 2] == T("Rodzaje elementów: ") + std::to_string(stats->KindCount));
        FUZZ_REQUIRE(memo[at + 3] ==
                     T("Elementów ogółem: ") + std::to_string(stats->TotalAvailable));
        FUZZ_REQUIRE(memo[at + 4] == T("Użytych ogółem: ") + std::to_string(stats->TotalUsed));
        CheckProduct(memo[at + 5], "Cena Wszystkich: ", stats->ValueAvailable);
        CheckProduct(memo[at + 6], T("Cena Użytych: "), stats->ValueUsed);
        if (stats->withMinimum > 0)
            FUZZ_REQUIRE(memo[at + 7] == T("Do uzupełnienia: ") +
                                             std::to_string(stats->belowMinimum) + T(" rodzajów"));
    }
}

double AnyDouble(FuzzedDataProvider& in) {
    const uint64_t bits = in.ConsumeIntegral<uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    KindTotals state;
    const bool showStats = in.ConsumeBool();
    state.KindCount = in.ConsumeIntegral<int32_t>();
    state.TotalAvailable = in.ConsumeIntegral<int32_t>();
    state.TotalUsed = in.ConsumeIntegral<int32_t>();
    state.ValueAvailable = AnyDouble(in);
    state.ValueUsed = AnyDouble(in);
    state.withMinimum = in.ConsumeIntegral<int32_t>();
    state.belowMinimum = in.ConsumeIntegral<int32_t>();
    const uint8_t selected = in.ConsumeIntegral<uint8_t>();
    LineList lines;
    lines.assign(SplitStockText(in.ConsumeRemainingBytesAsString()));
    if (lines.empty()) return 0;
    // The list entry is a line's name; the view shows the line the lookup finds.
    const std::string_view entry = TagValue(lines[selected % lines.size()], 'n');
    const int index = FindKindIndex(lines, entry);
    FUZZ_REQUIRE(index == Lookup(lines, entry));
    if (index >= 0) CheckMemo(lines[static_cast<size_t>(index)], showStats ? &state : nullptr);
    return 0;
}
