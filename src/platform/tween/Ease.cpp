/*
 * Maps a normalised time to eased progress. EaseFunction settles both ends first, then picks one
 * formula per curve; the power and bounce families share small helpers, which are mirrored or
 * halved to give the out and in-out forms. Nothing here keeps state, so calls may come in any
 * order. The helpers do no range checks and count on EaseFunction to pass them a time within 0 to
 * 1.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Mathf.h"

#include <cmath>

namespace Platform {
namespace {

constexpr float HALF_PI = Mathf::PI * 0.5f;
// Overshoot of the Back curves (about 10 %) and its in-out variant.
constexpr float BACK_OVERSHOOT = 1.70158f;
// About 2.595. Each half of the in-out curve is drawn at half height, so a half must overshoot by
// about 20 % to show 10 %.
constexpr float BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525f;
// Angular speeds of the Elastic curves: a period of 0.3 (0.45 for in-out) of the duration.
constexpr float ELASTIC_FREQ = 2.0f * Mathf::PI / 3.0f;
constexpr float ELASTIC_FREQ_IN_OUT = 2.0f * Mathf::PI / 4.5f;

float Pow(float base, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= base;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
// The in curve turned half a turn about the middle: n = 2, t = 0.25 gives 1 - 0.5625 = 0.4375.
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
float InOutPow(float t, int n) {
    // Scale so the two halves meet at (0.5, 0.5): 2^(n-1) t^n.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

float OutBounce(float t) {
    // Four parabolic hops of shrinking height; 2.75 spreads them over [0, 1].
    constexpr float k = 7.5625f;
    // k is d squared, so the first hop reaches exactly 1 at t = 1/d. The later offsets 0.75,
    // 0.9375 and 0.984375 make each hop meet the next at 1 too: the second starts 0.5/d from its
    // centre, and 0.25 + 0.75 = 1.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

} // namespace

float EaseFunction(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also maps NaN to the start
    // Some formulas miss their ends, so these returns must stay ahead of the switch: InExpo would
    // give 2^-10, about 0.001, at t = 0.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine:
        return std::sin(t * HALF_PI);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) * 0.5f;
    case Ease::InElastic:
        // The 10.75 shift puts the sine at -1 when t = 1, so the curve arrives at exactly 1 there.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC_FREQ);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC_FREQ) + 1.0f;
    case Ease::InOutElastic: {
        // At t = 0.5 the angle is a quarter turn back and s is -1, so both halves give 0.5 and
        // join.
        float s = std::sin((20.0f * t - 11.125f) * ELASTIC_FREQ_IN_OUT);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                        : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case Ease::InBack:
        // Dips below zero before rising: t = 0.4 gives about -0.1.
        return (BACK_OVERSHOOT + 1.0f) * t * t * t - BACK_OVERSHOOT * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK_OVERSHOOT + 1.0f) * u * u * u + BACK_OVERSHOOT * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = BACK_OVERSHOOT_IN_OUT;
        if (t < 0.5f) {
            // Each half runs on its own doubled time. At t = 0.5, u is 1 here and -1 in the other
            // half, and both give 0.5.
            float u = 2.0f * t;
            return u * u * ((c + 1.0f) * u - c) * 0.5f;
        }
        float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that is no named curve, which then plays as linear.
    return t;
}

} // namespace Platform
