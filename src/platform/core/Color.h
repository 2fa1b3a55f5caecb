/*
 * Four-float colour arithmetic that can run at compile time. Only the blend factor of Lerp is
 * clamped, so sums, differences and scaled colours may leave 0 to 1, and alpha takes part in the
 * operators like any other component.
 */
#pragma once

#include <cstdint>

namespace Platform {

// RGBA colour, components nominally 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // Alpha counts as much as the colour parts. A difference of 0.001 in one component alone gives
    // about 1e-6, far above the limit that operator== uses.
    constexpr float SqrDistance(Color o) const {
        Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
    }
    // Equal when the squared distance is below 1e-10.
    constexpr bool operator==(Color o) const { return SqrDistance(o) < 1e-10f; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        // A t of 1.5 gives y and -1 gives x. NaN fails both comparisons and reaches the result.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return x + (y - x) * t;
    }
    // From 0xRRGGBB.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0. Bits above the low 24 are
        // masked off.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // The engine's yellow (1, 0.92, 0.016).
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

} // namespace Platform
