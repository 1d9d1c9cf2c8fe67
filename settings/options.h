#pragma once
#include <cstdint>

namespace wm {

// The proportion slider runs the other way round from Proportion: its left end
// is the narrowest list.
inline constexpr int ProportionSliderMax = 30;

// The slider position for a Proportion, held to the slider's range; a
// hand-edited stock file may hold any 32-bit value.
int ProportionSliderPosition(int32_t proportion);
int32_t ProportionAtSlider(int position);

} // namespace wm
