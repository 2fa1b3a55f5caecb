/*
 * Scalar helpers for interpolation, wrapping and comparison, with angles in degrees. Several build
 * on Clamp and Repeat, so a change to either also alters the interpolation and angle results.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Platform::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;
inline constexpr float EPSILON = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends are caught first because they would divide by zero. The ends may run downwards: a
    // = 10, b = 0, v = 4 gives 0.6.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float Abs(float v) {
    return std::fabs(v);
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}

// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps upwards: t = -1 with length 3
    // gives -1 + 3 = 2.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the tiny fixed minimum lets two zeros pass
    // the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
}

inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot: from 9 to 10 with maxDelta 3 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Degrees wrapped into [0, 360); a value that rounds to 360 reads as 0.
inline float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;
    return r;
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    return d > 180.0f ? d - 360.0f : d;
}

} // namespace Platform::Mathf
