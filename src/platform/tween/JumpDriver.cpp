/*
 * Moves a position in a straight line between two ends and lifts y by parabolic hops. Capture must
 * run before Apply, since it fixes the ends that Apply blends.
 */
#include "platform/tween/JumpDriver.h"

#include "platform/tween/TweenValue.h"

#include <cmath>
#include <utility>

namespace Platform {

JumpDriver::JumpDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float height, int jumps)
    : _getter(std::move(getter)), _setter(std::move(setter)), _given(end), _height(height),
      _jumps(static_cast<float>(jumps < 1 ? 1 : jumps)) {}

void JumpDriver::Capture(bool from, bool relative) {
    Vector3 current = _getter ? _getter() : Vector3{};
    Vector3 other = relative ? current + _given : _given;
    _start = from ? other : current;
    _end = from ? current : other;
}

void JumpDriver::Apply(float p, std::int64_t round) {
    if (!_setter) return;
    Vector3 a = TweenMath::Shift(_start, _end, round);
    Vector3 b = TweenMath::Shift(_start, _end, round + 1);
    Vector3 v = TweenMath::Lerp(a, b, p);
    // The ends skip the hop, so the position lands exactly on them.
    if (p > 0.0f && p < 1.0f) {
        float hop = p * _jumps;
        // u is the place within the current hop. With 3 jumps, p = 0.5 gives hop 1.5 and u 0.5,
        // the top: 4 * 0.5 * 0.5 = 1 times the height.
        float u = hop - std::floor(hop);
        v.y += _height * 4.0f * u * (1.0f - u);
    }
    _setter(v);
}

} // namespace Platform
