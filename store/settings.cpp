#include "store/settings.h"

#include "store/numbers.h"
#include "store/tagged.h"

namespace wm {
namespace {

void SetNumberFallbacks(MainState& state) {
    state.Proportion = 0;
    state.WindowWidth = 700;
    state.WindowHeight = 480;
}

} // namespace

void ApplySettingsLine(LineList& lines, MainState& state) {
    if (lines.empty() || TagValue(lines[0], 'o') != "opcje") {
        state.ShowHints = true;
        state.ShowInfo = true;
        state.ShowErrors = true;
        state.AskConfirm = true;
        state.DynamicSearch = false;
        state.ShowStats = true;
        SetNumberFallbacks(state);
        return;
    }
    state.SettingsText = lines[0];
    lines.remove(0);
    const std::string_view text = state.SettingsText;
    bool* const flags[] = {&state.ShowHints,  &state.ShowInfo,      &state.ShowErrors,
                           &state.AskConfirm, &state.DynamicSearch, &state.ShowStats};
    const char flagKeys[] = {'h', 'i', 'b', 'q', 's', 't'};
    for (int k = 0; k < 6; ++k)
        *flags[k] = TagValue(text, flagKeys[k]) == "1";

    int32_t* const numbers[] = {&state.Proportion, &state.WindowWidth, &state.WindowHeight};
    const char numberKeys[] = {'p', 'x', 'y'};
    for (int k = 0; k < 3; ++k) {
        const auto value = TryReadWhole(TagValue(text, numberKeys[k]));
        if (!value) {
            SetNumberFallbacks(state);
            return;
        }
        *numbers[k] = *value;
    }
}

std::string BuildSettingsLine(const MainState& state) {
    std::string line = "<o|opcje|o>";
    const bool flags[] = {state.ShowHints,  state.ShowInfo,      state.ShowErrors,
                          state.AskConfirm, state.DynamicSearch, state.ShowStats};
    const char keys[] = {'h', 'i', 'b', 'q', 's', 't'};
    for (int k = 0; k < 6; ++k) {
        line += '<';
        line += keys[k];
        line += flags[k] ? "|1|" : "|0|";
        line += keys[k];
        line += '>';
    }
    line += "<p|" + WriteWhole(state.Proportion) + "|p><x|" + WriteWhole(state.WindowWidth) +
            "|x><y|" + WriteWhole(state.WindowHeight) + "|y>";
    return line;
}

} // namespace wm
