#pragma once

#include "platform/core/Color.h"

namespace Playfield {

// Colour corrector for loaded dominoes: pure reds become the palette's red.
class ColorMatcher {
public:
    Platform::Color MatchWithPaletter(Platform::Color color) const {
        // Red is widened to double before the test, so a stored 0.8f (0.800000011...) counts as above 0.8.
        if (color.b < 0.1f && color.g < 0.1f && static_cast<double>(color.r) > 0.8)
            return {0.7f, 0.0f, 0.0f, color.a};
        return color;
    }
};

} // namespace Playfield
