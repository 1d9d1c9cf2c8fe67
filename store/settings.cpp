/*
 * Turns the stock's first line into Settings and back, and compares two Settings. Tables pair each
 * switch and number with its one-letter key, so reading, building and comparing loop over the same
 * pairs; the order keys u, g and r are handled by hand. Optional keys are left out at their
 * default, so reading must put that default back when a key is absent.
 */
#include "store/settings.h"

#include "store/numbers.h"
#include "store/tagged.h"

#include <cmath>
#include <utility>

namespace wm {
namespace {

// The settings line's keys, in the order the line holds them.
constexpr std::pair<bool Settings::*, char> FlagKeys[] = {
    {&Settings::ShowHints, 'h'},  {&Settings::ShowInfo, 'i'},      {&Settings::ShowErrors, 'b'},
    {&Settings::AskConfirm, 'q'}, {&Settings::DynamicSearch, 's'}, {&Settings::ShowStats, 't'}};
constexpr std::pair<int32_t Settings::*, char> NumberKeys[] = {
    {&Settings::Proportion, 'p'}, {&Settings::WindowWidth, 'x'}, {&Settings::WindowHeight, 'y'}};
// Switches added later, after the numbers: each is written only when set, so
// a line with them off is the line of before.
constexpr std::pair<bool Settings::*, char> LaterFlagKeys[] = {
    {&Settings::searchWithoutPolish, 'd'}, {&Settings::recognizeValues, 'v'}};

void SetNumberFallbacks(Settings& state) {
    state.Proportion = 0;
    state.WindowWidth = 700;
    state.WindowHeight = 480;
}

void SetOrderDefaults(Settings& state) {
    state.priceUpdate = PriceUpdate::Keep;
    state.grossPrices = false;
    state.orderRate.clear();
}

// A value that does not read leaves its default: a hand-edited line must not
// change prices in a way nobody chose.
void ReadOrderKeys(std::string_view text, Settings& state) {
    // Reset first, so a key absent from this line does not keep a value from the settings read
    // before.
    SetOrderDefaults(state);
    const auto update = TryReadWhole(TagValue(text, 'u'));
    // The range check comes before the cast: a 3 or a 0 leaves Keep.
    if (update && (*update == 1 || *update == 2)) state.priceUpdate = PriceUpdate(*update);
    state.grossPrices = TagValue(text, 'g') == "1";
    const std::string_view rate = TagValue(text, 'r');
    // Kept as the text typed, not the number; zero, a negative or a non-finite rate leaves it
    // empty.
    if (const auto value = TryReadFrac(rate); value && *value > 0 && std::isfinite(*value))
        state.orderRate = rate;
}

} // namespace

bool SameChoices(const Settings& a, const Settings& b) {
    for (const auto& [flag, key] : FlagKeys)
        if (a.*flag != b.*flag) return false;
    for (const auto& [flag, key] : LaterFlagKeys)
        if (a.*flag != b.*flag) return false;
    // A change in grossPrices or orderRate alone still counts as the same.
    return a.Proportion == b.Proportion && a.priceUpdate == b.priceUpdate;
}

void ApplySettingsLine(LineList& lines, Settings& state) {
    // A first line without the mark stays in the list as a kind, and SettingsText is not touched.
    if (lines.empty() || TagValue(lines[0], 'o') != "opcje") {
        state.ShowHints = true;
        state.ShowInfo = true;
        state.ShowErrors = true;
        state.AskConfirm = true;
        state.DynamicSearch = false;
        state.ShowStats = true;
        for (const auto& [flag, key] : LaterFlagKeys)
            state.*flag = false;
        SetOrderDefaults(state);
        SetNumberFallbacks(state);
        return;
    }
    // Copied before the removal, since the values read below are views into this text.
    state.SettingsText = lines[0];
    lines.remove(0);
    const std::string_view text = state.SettingsText;
    for (const auto& [flag, key] : FlagKeys)
        state.*flag = TagValue(text, key) == "1";
    for (const auto& [flag, key] : LaterFlagKeys)
        state.*flag = TagValue(text, key) == "1";
    ReadOrderKeys(text, state);
    for (const auto& [number, key] : NumberKeys) {
        const auto value = TryReadWhole(TagValue(text, key));
        if (!value) {
            // One unreadable number resets all three, those already read too: p 30 and x 800 with
            // a broken y give 0, 700 and 480.
            SetNumberFallbacks(state);
            return;
        }
        state.*number = *value;
    }
}

std::string BuildSettingsLine(const Settings& state) {
    std::string line = "<o|opcje|o>";
    const auto add = [&](char key, std::string_view value) {
        // For key p and value 30 this appends <p|30|p>.
        line.append({'<', key, '|'}).append(value).append({'|', key, '>'});
    };
    for (const auto& [flag, key] : FlagKeys)
        add(key, state.*flag ? "1" : "0");
    for (const auto& [number, key] : NumberKeys)
        add(key, WriteWhole(state.*number));
    for (const auto& [flag, key] : LaterFlagKeys)
        if (state.*flag) add(key, "1");
    // Weighted gives <u|2|u>; Keep writes nothing.
    if (state.priceUpdate != PriceUpdate::Keep)
        add('u', WriteWhole(static_cast<int>(state.priceUpdate)));
    if (state.grossPrices) add('g', "1");
    if (!state.orderRate.empty()) add('r', state.orderRate);
    return line;
}

} // namespace wm
