#pragma once

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <cmath>
#include <concepts>
#include <cstdint>

namespace Platform {

// The value types To() can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
    std::same_as<T, Color> || std::same_as<T, Quaternion>;

namespace TweenMath {

// a(1 - p) + bp: exact at both ends, so finished tweens land on their values bit for bit.
template <class T>
T Lerp(T a, T b, float p) {
    return a * (1.0f - p) + b * p;
}
inline Quaternion Lerp(Quaternion a, Quaternion b, float p) {
    if (p <= 0.0f) return a;
    if (p >= 1.0f) return b;
    return Quaternion::Slerp(a, b, p);
}

template <class T>
T Offset(T start, T by) {
    return start + by;
}
inline Quaternion Offset(Quaternion start, Quaternion by) {
    return start * by;
}

// The range of round k of an incremental loop begins at start + k * change.
template <class T>
T Shift(T start, T end, std::int64_t k) {
    return k == 0 ? start : start + (end - start) * static_cast<float>(k);
}
inline Quaternion Shift(Quaternion start, Quaternion end, std::int64_t k) {
    if (k == 0) return start;
    // Repeat the rotation start -> end k times: scale its angle, keep its axis.
    Quaternion d = end * Quaternion::Inverse(start);
    if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
    float half = std::acos(d.w > 1.0f ? 1.0f : d.w);
    float s = std::sin(half);
    if (s < 1e-6f) return start;
    float kHalf = half * static_cast<float>(k);
    float f = std::sin(kHalf) / s;
    Quaternion dk{d.x * f, d.y * f, d.z * f, std::cos(kHalf)};
    return dk * start;
}

} // namespace TweenMath
} // namespace Platform
