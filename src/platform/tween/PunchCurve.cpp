/*
 * Computes a punch offset as a sine wave under a linearly falling amplitude.
 */
#include "platform/tween/PunchCurve.h"

#include "platform/core/Mathf.h"

#include <cmath>

namespace Platform {

// Flooring keeps whole swings, so the wave itself ends at zero: vibrato 10 over 0.35 seconds gives
// 3.
PunchCurve::PunchCurve(Vector3 punch, float duration, int vibrato, float elasticity)
    : _punch(punch), _swings(Mathf::Max(2.0f, std::floor(static_cast<float>(vibrato) * duration))),
      _elasticity(Mathf::Clamp01(elasticity)) {}

Vector3 PunchCurve::At(float p) const {
    if (p <= 0.0f || p >= 1.0f) return Vector3::Zero();
    float wave = std::sin(Mathf::PI * _swings * p);
    if (wave < 0.0f) wave *= _elasticity;
    return _punch * (wave * (1.0f - p));
}

} // namespace Platform
