#pragma once

#include <cstdint>
#include <vector>

namespace SkyGen {

struct Rgb {
    float r, g, b;
};

// One sky picture: a vertical gradient with a soft glow, a lighter band at the horizon, stretched clouds
// and, at night, stars. Positions are fractions of the picture (y = 0 at the top).
struct SkyRecipe {
    const char* name;
    struct Stop {
        float y;
        Rgb color;
    };
    std::vector<Stop> gradient; // top to bottom
    struct Glow {
        float x, y;   // centre
        float rx, ry; // reach
        Rgb color;
        float strength; // 0..1 at the centre
    } glow;
    struct Band {
        float y, halfHeight;
        Rgb color;
        float strength;
    } horizon;
    struct Clouds {
        float top, bottom; // where they may form
        float cover;       // 0 none .. 1 overcast
        float stretch;     // horizontal stretch of the shapes
        Rgb color;
        float opacity;
        std::uint32_t seed;
    } clouds;
    struct Stars {
        int count;
        float bottom; // none below this height
        float brightness;
        std::uint32_t seed;
    } stars;
};

// RGBA8 rows from the top. Only additions, multiplications and square roots of floats, so the bytes are
// the same on every machine (built without contracted multiply-adds).
std::vector<std::uint8_t> PaintSky(const SkyRecipe& recipe, int width, int height);

} // namespace SkyGen
