/*
 * Supplies the colour, easing, vector and noise functions that picture painters build on. The
 * noise is layered: a hash gives each lattice point a fixed value, Noise blends the values around
 * a point, and Fbm and Ridge sum several scales of that, while Cells uses the same values to place
 * scattered seeds. Nothing here keeps state, so a result depends on the arguments alone and calls
 * may come in any order. Changing a constant or the order of float operations can change the
 * painted bytes.
 */
#include "Paint.h"

#include <cmath>

namespace BallGen {

Rgb Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
Rgba Opaque(Rgb c) {
    return {c.r, c.g, c.b, 1.0f};
}
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
float Smooth(float t) {
    // The cubic leaves 0..1 outside that range, hence the clamp. It is flat at both ends: 0.25
    // gives about 0.156.
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
float SmoothStep(float a, float b, float v) {
    // With a > b the step falls instead of rising: a = 0.12, b = 0 and v = 0.03 give t = 0.75,
    // then about 0.84. Equal edges would divide by zero.
    return Smooth((v - a) / (b - a));
}
float Floor(float x) {
    return std::floor(x);
}
float Fract(float x) {
    return x - std::floor(x);
}
float Abs(float x) {
    return x < 0 ? -x : x;
}
float Max(float a, float b) {
    return a > b ? a : b;
}
float Min(float a, float b) {
    return a < b ? a : b;
}
float Sqrt(float x) {
    // Rounding can push a value such as 1 - y * y just below zero; that gives 0 here rather than
    // NaN.
    return x > 0.0f ? std::sqrt(x) : 0.0f;
}

float Sin(float x) {
    // Into [-pi, pi], then to [-pi/2, pi/2] by symmetry, then an odd polynomial.
    const float twoPi = 2.0f * PI;
    // For x = 4 this subtracts one turn, leaving about -2.283; the fold below makes it -0.858,
    // whose sine is the same, -0.757. The polynomial is accurate only near zero, so it needs both
    // steps.
    x = x - twoPi * std::floor((x + PI) / twoPi);
    if (x > PI * 0.5f) x = PI - x;
    if (x < -PI * 0.5f) x = -PI - x;
    const float x2 = x * x;
    return x * (1.0f -
                x2 / 6.0f *
                    (1.0f - x2 / 20.0f * (1.0f - x2 / 42.0f * (1.0f - x2 / 72.0f * (1.0f - x2 / 110.0f)))));
}
float Cos(float x) {
    return Sin(x + PI * 0.5f);
}

float Dot(Dir a, Dir b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Dir Normalize(Dir d) {
    const float l = Sqrt(Dot(d, d));
    // A zero vector has no direction, so it becomes straight up instead of dividing by zero.
    return l > 0 ? Dir{d.x / l, d.y / l, d.z / l} : Dir{0, 1, 0};
}
Dir Cross(Dir a, Dir b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Dir Add(Dir a, Dir b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Dir Mul(Dir a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}

namespace {
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t seed) {
    // Each coordinate has its own multiplier, so swapped coordinates hash differently. Unsigned
    // overflow wraps, which keeps the result well defined.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ z * 0xcb1ab31fu ^ seed * 0x165667b1u;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0xc2b2ae35u;
    h ^= h >> 15;
    return h;
}
} // namespace

float Lattice(int x, int y, int z, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result stays below 1;
    // all 32 bits could round up to it.
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                   static_cast<std::uint32_t>(z), seed) >>
                              8) /
           16777216.0f;
}

float Noise(float x, float y, float z, std::uint32_t seed) {
    // Floor, not a plain cast, which would truncate towards zero: -0.3 belongs to cell -1 with
    // fraction 0.7.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
              z0 = static_cast<int>(std::floor(z));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0)),
                fz = Smooth(z - static_cast<float>(z0));
    auto at = [&](int i, int j, int k) { return Lattice(x0 + i, y0 + j, z0 + k, seed); };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float a = lerp(lerp(at(0, 0, 0), at(1, 0, 0), fx), lerp(at(0, 1, 0), at(1, 1, 0), fx), fy);
    const float b = lerp(lerp(at(0, 0, 1), at(1, 0, 1), fx), lerp(at(0, 1, 1), at(1, 1, 1), fx), fy);
    return lerp(a, b, fz);
}

float Fbm(Dir p, float frequency, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f, f = frequency;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(p.x * f + 17.0f, p.y * f + 31.0f, p.z * f + 7.0f,
                     seed + static_cast<std::uint32_t>(o) * 977u) *
               amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2.0f;
    }
    // Dividing by the summed weights, 0.96875 for five octaves, restores the range 0 to 1. At
    // least one octave is needed.
    return sum / total;
}

float Ridge(Dir p, float frequency, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f, f = frequency;
    for (int o = 0; o < octaves; ++o) {
        const float n = Noise(p.x * f + 3.0f, p.y * f + 11.0f, p.z * f + 19.0f,
                              seed + static_cast<std::uint32_t>(o) * 613u);
        // Peaks where the noise crosses 0.5; squaring narrows the crease: n = 0.75 gives 0.5, then
        // 0.25.
        const float r = 1.0f - Abs(n * 2.0f - 1.0f);
        sum += r * r * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2.0f;
    }
    return sum / total;
}

Dir SpherePoint(int i, int count) {
    const float golden = 2.39996323f; // pi * (3 - sqrt 5)
    // Equal steps in height cut the sphere into bands of equal area. The half step keeps points
    // off the poles: of 42, the first has y of about 0.976.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = Sqrt(1.0f - y * y);
    const float a = golden * static_cast<float>(i);
    return {Cos(a) * r, y, Sin(a) * r};
}

void Cells(Dir p, float frequency, std::uint32_t seed, float& nearest, float& second, float& id) {
    const float x = p.x * frequency, y = p.y * frequency, z = p.z * frequency;
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y)),
              zi = static_cast<int>(std::floor(z));
    nearest = 1e9f, second = 1e9f, id = 0.0f;
    // A neighbouring cell's seed can be nearer than the point's own, so all 27 cells are searched.
    // Distances are in cell widths, after scaling by `frequency`.
    for (int k = -1; k <= 1; ++k)
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const int cx = xi + i, cy = yi + j, cz = zi + k;
                const float sx = static_cast<float>(cx) + Lattice(cx, cy, cz, seed);
                const float sy = static_cast<float>(cy) + Lattice(cx, cy, cz, seed + 1u);
                const float sz = static_cast<float>(cz) + Lattice(cx, cy, cz, seed + 2u);
                const float dx = sx - x, dy = sy - y, dz = sz - z;
                const float d = Sqrt(dx * dx + dy * dy + dz * dz);
                if (d < nearest) {
                    // The old nearest must move down before it is overwritten. `id` is the same
                    // throughout a cell, so callers can pick out some cells by it.
                    second = nearest;
                    nearest = d;
                    id = Lattice(cx, cy, cz, seed + 3u);
                } else if (d < second) {
                    second = d;
                }
            }
}

} // namespace BallGen
