#pragma once

#include "platform/services/IHaptics.h"

#include <optional>

namespace Ball::Helpers {

// The feedback for the ball's first counted hit, by its squared speed; none for a soft touch.
inline std::optional<Platform::HapticKind> HitHaptic(float squaredSpeed) {
    if (squaredSpeed > 50.0f) return Platform::HapticKind::HeavyImpact;
    if (squaredSpeed > 20.0f) return Platform::HapticKind::MediumImpact;
    if (squaredSpeed > 10.0f) return Platform::HapticKind::LightImpact;
    if (squaredSpeed > 8.0f) return Platform::HapticKind::Selection;
    return std::nullopt;
}

} // namespace Ball::Helpers
