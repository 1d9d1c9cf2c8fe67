#pragma once
#include "store/mainstate.h"
#include "store/stocklines.h"

namespace wm {

// Reads line 0 into the settings fields and, when it is the settings line,
// takes it off the list; otherwise the fallback values apply.
void ApplySettingsLine(LineList& lines, MainState& state);

// The settings line for the current settings and WindowWidth x WindowHeight.
std::string BuildSettingsLine(const MainState& state);

} // namespace wm
