#include "settings/options.h"

#include <algorithm>

namespace wm {

int ProportionSliderPosition(int32_t proportion) {
    // In 64 bits, so that the far ends of the 32-bit range cannot overflow.
    const int64_t position = int64_t{ProportionSliderMax} - proportion;
    return static_cast<int>(std::clamp<int64_t>(position, 0, ProportionSliderMax));
}

int32_t ProportionAtSlider(int position) {
    return ProportionSliderMax - position;
}

} // namespace wm
