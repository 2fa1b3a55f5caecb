/*
 * Paints a sky recipe into an RGBA picture, layer over layer. Each row first settles what depends
 * on height alone: the gradient colour and the strength of the horizon and cloud bands. Each pixel
 * then mixes in horizon, glow and clouds in that order, and a second pass blends the stars over
 * the stored bytes. Clouds and stars take their randomness from an integer hash of position and
 * seed, so there is no generator state and the order of drawing does not change the random values.
 */
#include "SkyPainter.h"

#include <algorithm>
#include <cmath>

namespace SkyGen {

namespace {

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// The slope is 0 at both ends, so neighbouring segments join without a visible crease; 0.25 gives
// 0.15625 and 0.5 stays 0.5.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
float SmoothStep(float a, float b, float v) {
    return Smooth((v - a) / (b - a));
}
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    return h;
}
// The shift leaves 24 bits, which a float holds exactly, so the result runs from 0 up to but never
// reaching 1.
float Lattice(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
           16777216.0f;
}

// Value noise on a lattice, wrapping every `period` cells across so the picture's sides meet.
float Noise(float x, float y, int period, std::uint32_t seed) {
    // floor takes -0.3 down to -1, leaving a fraction of 0.7; a plain cast would give 0 and a
    // negative fraction.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0));
    const float fy = Smooth(y - static_cast<float>(y0));
    // The second remainder handles negative columns: with period 4, column 4 becomes 0 and -1
    // becomes 3. Rows do not wrap.
    auto at = [&](int i, int j) { return Lattice(((i % period) + period) % period, j, seed); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Adds five octaves, each twice as fine and half as strong as the one before. The period equals
// the frequency, so x from 0 to 1 spans whole periods and every octave wraps. The weights 0.5 down
// to 0.03125 add up to 0.96875, hence the divisor.
float Fbm(float x, float y, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f;
    int period = 4;
    for (int octave = 0; octave < 5; ++octave) {
        const float f = static_cast<float>(period);
        sum += Noise(x * f, y * f, period, seed + static_cast<std::uint32_t>(octave) * 977u) * amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / 0.96875f;
}

// Needs at least one stop, sorted by y. Two stops at the same y make a hard edge without dividing
// by zero, because a y past the first is already past the second.
Rgb Gradient(const SkyRecipe& r, float y) {
    const auto& g = r.gradient;
    if (y <= g.front().y) return g.front().color;
    for (std::size_t i = 1; i < g.size(); ++i)
        if (y <= g[i].y)
            return Mix(g[i - 1].color, g[i].color, Smooth((y - g[i - 1].y) / (g[i].y - g[i - 1].y)));
    return g.back().color;
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

} // namespace

std::vector<std::uint8_t> PaintSky(const SkyRecipe& r, int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int j = 0; j < height; ++j) {
        const float y = (static_cast<float>(j) + 0.5f) / static_cast<float>(height);
        const Rgb base = Gradient(r, y);
        const float band = r.horizon.strength *
                           (1.0f - SmoothStep(0.0f, 1.0f, std::abs(y - r.horizon.y) / r.horizon.halfHeight));
        // With top 0.06 and bottom 0.48 the clouds fade in until 0.14, are full to 0.40 and are
        // gone at 0.48.
        const float cloudBand = SmoothStep(r.clouds.top, r.clouds.top + 0.08f, y) *
                                (1.0f - SmoothStep(r.clouds.bottom - 0.08f, r.clouds.bottom, y));
        for (int i = 0; i < width; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(width);
            Rgb c = Mix(base, r.horizon.color, band);
            // The glow falls off as 1 / (1 + 8 d^2): a bright core with a long soft reach.
            const float dx = (x - r.glow.x) / r.glow.rx, dy = (y - r.glow.y) / r.glow.ry;
            const float glow = r.glow.strength / (1.0f + 8.0f * (dx * dx + dy * dy));
            c = Mix(c, r.glow.color, Clamp01(glow));
            if (r.clouds.cover > 0.0f && cloudBand > 0.0f) {
                // Dividing by aspect makes the stretch hold in pixels: at 270 by 480 and stretch
                // 3, one pixel down moves through the noise three times as far as one pixel
                // across.
                const float n = Fbm(x, y * r.clouds.stretch / aspect, r.clouds.seed);
                const float threshold = 1.0f - r.clouds.cover;
                // A cover of 0.5 leaves the sky clear where the noise is 0.5 or less and reaches
                // full density at 0.72.
                const float density = SmoothStep(threshold, threshold + 0.22f, n) * cloudBand;
                // Lit from above: tops a little lighter than the bellies.
                const float shade =
                    0.9f + 0.1f * Fbm(x + 0.013f, y * r.clouds.stretch / aspect - 0.02f, r.clouds.seed);
                const Rgb cloud{r.clouds.color.r * shade, r.clouds.color.g * shade, r.clouds.color.b * shade};
                c = Mix(c, cloud, density * r.clouds.opacity);
            }
            std::uint8_t* p = &px[(static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(i)) *
                                  4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = 255;
        }
    }
    // Stars: soft dots of two or three pixels, fewer towards the horizon.
    for (int s = 0; s < r.stars.count; ++s) {
        const float sx = Lattice(s, 1, r.stars.seed) * static_cast<float>(width);
        // The product of two even rolls averages a quarter, which crowds stars towards the top:
        // with bottom 0.5 and height 480 they lie above row 240, at row 60 on average.
        const float sy = Lattice(s, 2, r.stars.seed) * Lattice(s, 3, r.stars.seed) * r.stars.bottom *
                         static_cast<float>(height);
        const float bright = r.stars.brightness * (0.35f + 0.65f * Lattice(s, 4, r.stars.seed));
        const float radius = 0.8f + 0.9f * Lattice(s, 5, r.stars.seed);
        // The radius stays below 1.7 pixels, so two pixels each way cover the whole dot.
        for (int j = static_cast<int>(sy) - 2; j <= static_cast<int>(sy) + 2; ++j)
            for (int i = static_cast<int>(sx) - 2; i <= static_cast<int>(sx) + 2; ++i) {
                if (i < 0 || j < 0 || i >= width || j >= height) continue;
                const float dx = static_cast<float>(i) + 0.5f - sx, dy = static_cast<float>(j) + 0.5f - sy;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = bright * (1.0f - SmoothStep(0.0f, radius, d));
                if (a <= 0.0f) continue;
                std::uint8_t* p = &px[(static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(i)) *
                                      4];
                // Blends towards white and leaves alpha alone; overlapping stars build on each
                // other because the stored byte is read back.
                for (int k = 0; k < 3; ++k)
                    p[k] = Byte(static_cast<float>(p[k]) / 255.0f * (1.0f - a) + a);
            }
    }
    return px;
}

} // namespace SkyGen
