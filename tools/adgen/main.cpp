// krevolt-adgen OUTDIR: paints the pictures of the studio's own advertisements (made-up games of the
// studio) into OUTDIR/<creative>.png. The committed pictures in assets/textures/ads are its output
// (checked by a test); assets/ads/creatives.json names them.
#include "platform/assets/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 400;
constexpr int HEIGHT = 440;

struct Rgb {
    float r, g, b;
};

// Takes 0xRRGGBB to channels from 0 to 1: 0x3C8DE0 gives 60/255, 141/255 and 224/255, about 0.24,
// 0.55 and 0.88.
Rgb Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A picture being painted: shapes are laid over it with a soft one-pixel edge.
class Canvas {
public:
    Canvas() : _pixels(static_cast<size_t>(WIDTH * HEIGHT), Rgb{0, 0, 0}) {}

    void Gradient(Rgb top, Rgb bottom) {
        // Dividing by HEIGHT - 1 makes the last row exactly the bottom colour. Every pixel is
        // overwritten, so a painter calls this before it lays any shape.
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                At(x, y) = Mix(top, bottom, static_cast<float>(y) / (HEIGHT - 1));
    }
    // An ellipse at (cx, cy) with radii (rx, ry).
    void Ellipse(float cx, float cy, float rx, float ry, Rgb colour, float alpha = 1.0f) {
        Shape(cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, colour, alpha, [&](float x, float y) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            // The root is 1 on the outline, and the smaller radius turns what is left into pixels.
            // That is exact for a circle only: one pixel inside the long end of a 46 by 18 cloud
            // it gives 18/46, about 0.39, so the edge is softer there. Both radii must be above
            // zero.
            return (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
        });
    }
    void Circle(float cx, float cy, float r, Rgb colour, float alpha = 1.0f) {
        Ellipse(cx, cy, r, r, colour, alpha);
    }
    // A rectangle with rounded corners of radius `radius`.
    void Box(float x0, float y0, float x1, float y1, float radius, Rgb colour, float alpha = 1.0f) {
        Shape(x0 - 1, y0 - 1, x1 + 1, y1 + 1, colour, alpha, [&](float x, float y) {
            // How far the point lies past the straight part of the side, 0 within it. The radius
            // must not exceed half the shorter side; at exactly half, as in the 80 by 16
            // platforms, the ends become half circles.
            const float qx = std::max(std::abs(x - (x0 + x1) * 0.5f) - ((x1 - x0) * 0.5f - radius), 0.0f);
            const float qy = std::max(std::abs(y - (y0 + y1) * 0.5f) - ((y1 - y0) * 0.5f - radius), 0.0f);
            return radius - std::sqrt(qx * qx + qy * qy);
        });
    }
    std::vector<std::uint8_t> Rgba() const {
        std::vector<std::uint8_t> out;
        out.reserve(_pixels.size() * 4);
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (const Rgb& p : _pixels) {
            out.push_back(byte(p.r));
            out.push_back(byte(p.g));
            out.push_back(byte(p.b));
            out.push_back(255);
        }
        return out;
    }

private:
    // Rows follow one another from the top, an order Rgba() keeps. Nothing checks the bounds, so
    // callers must stay on the canvas.
    Rgb& At(int x, int y) { return _pixels[static_cast<size_t>(y * WIDTH + x)]; }
    // `inside` is the distance into the shape (negative outside), in pixels.
    template <typename Inside>
    void Shape(float x0, float y0, float x1, float y1, Rgb colour, float alpha, Inside inside) {
        // Clipping lets shapes hang over the edges, as the first track piece of Marble Rush does
        // from x = -20; a shape wholly outside leaves the loops empty.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(WIDTH - 1, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(HEIGHT - 1, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                // Sampled at the pixel's centre. Adding 0.5 gives half cover on the outline
                // itself: a distance of 0.25 covers 0.75, which alpha 0.85 brings to about 0.64.
                const float cover = std::clamp(inside(x + 0.5f, y + 0.5f) + 0.5f, 0.0f, 1.0f) * alpha;
                if (cover > 0.0f) At(x, y) = Mix(At(x, y), colour, cover);
            }
    }
    std::vector<Rgb> _pixels;
};

// Skyhop Tower: a ball bouncing up a tower of platforms into the clouds.
Canvas Skyhop() {
    Canvas c;
    c.Gradient(Hex(0x3C8DE0), Hex(0xBFE6FA));
    for (int i = 0; i < 4; ++i) {
        const float x = 60.0f + 95.0f * i, y = 70.0f + 28.0f * (i % 2);
        c.Ellipse(x, y, 46, 18, Hex(0xFFFFFF), 0.85f);
        c.Ellipse(x + 24, y - 10, 30, 16, Hex(0xFFFFFF), 0.85f);
    }
    c.Box(170, 120, 230, 440, 8, Hex(0x5B6C8F));
    for (int i = 0; i < 6; ++i) {
        // Platforms climb from y = 400 to 140; even ones end at the column's left side, odd ones
        // start at its right.
        const float y = 400.0f - 52.0f * i;
        const float x = i % 2 ? 230.0f : 90.0f;
        c.Box(x, y, x + 80, y + 16, 8, i % 2 ? Hex(0xFF8A3D) : Hex(0x42C98A));
    }
    c.Circle(140, 210, 22, Hex(0xE8364F));
    c.Circle(133, 202, 7, Hex(0xFFFFFF), 0.7f);
    for (int i = 1; i <= 3; ++i)
        c.Circle(140.0f - 8.0f * i, 210.0f + 26.0f * i, 8.0f - 2.0f * i, Hex(0xFFFFFF), 0.5f);
    return c;
}

// Marble Rush: glass marbles racing down a winding track at night.
Canvas MarbleRush() {
    Canvas c;
    c.Gradient(Hex(0x1B1240), Hex(0x4A2A7A));
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        c.Box(-20.0f + 40.0f * i, 300.0f - 160.0f * t - 10.0f, 40.0f + 40.0f * i, 300.0f - 160.0f * t + 14.0f,
              12, Hex(0xF2C14E));
    }
    const Rgb marbles[] = {Hex(0x4FC3F7), Hex(0xFF5C8A), Hex(0x7CE38B), Hex(0xFFFFFF)};
    for (int i = 0; i < 4; ++i) {
        // Roughly follows the track's slope, raised by 34 to put the marbles on top of it: x = 70
        // gives y of about 235.
        const float x = 70.0f + 85.0f * i, y = 300.0f - 160.0f * (x / 360.0f) - 34.0f;
        c.Circle(x, y, 24, marbles[i], 0.85f);
        c.Circle(x - 8, y - 9, 8, Hex(0xFFFFFF), 0.8f);
    }
    // Wrapped multiples scatter the stars without a random source, so each run paints the same
    // sky: i = 5 lands at (85, 33).
    for (int i = 0; i < 30; ++i)
        c.Circle(static_cast<float>((i * 97) % WIDTH), static_cast<float>((i * 53) % 120) + 8.0f, 1.6f,
                 Hex(0xFFFFFF), 0.8f);
    c.Box(0, 360, 400, 440, 0, Hex(0x120B2C));
    return c;
}

// Koi Garden: orange koi among lily pads in a calm green pond.
Canvas KoiGarden() {
    Canvas c;
    c.Gradient(Hex(0x1E8C8A), Hex(0x0F5A66));
    // The ellipses are nested, so their faint white adds up: the centre takes all four layers, 1 -
    // 0.94^4 or about 22% white.
    for (int i = 0; i < 4; ++i)
        c.Ellipse(200, 220, 60.0f + 45.0f * i, 40.0f + 30.0f * i, Hex(0xFFFFFF), 0.06f);
    const float pads[][3] = {{70, 90, 40}, {330, 120, 34}, {90, 360, 46}, {320, 370, 38}, {210, 60, 26}};
    for (const auto& p : pads) {
        c.Circle(p[0], p[1], p[2], Hex(0x4CAF50));
        // A spot in the pond's top colour, wholly inside the pad: the pad at (70, 90) with radius
        // 40 gets one at (90, 82) with radius 12.
        c.Circle(p[0] + p[2] * 0.5f, p[1] - p[2] * 0.2f, p[2] * 0.3f, Hex(0x1E8C8A));
    }
    c.Circle(96, 350, 10, Hex(0xF8BBD0));
    // `dir` is 1 for a fish facing right, -1 for left: x = 250 with -1 puts the tail at 298 and
    // the eye at 220.
    auto koi = [&](float x, float y, float dir, Rgb spot) {
        c.Ellipse(x, y, 44, 18, Hex(0xFF7A1A));
        c.Ellipse(x - dir * 48, y, 14, 16, Hex(0xFF9A4A));
        c.Circle(x + dir * 10, y - 4, 8, spot);
        c.Circle(x + dir * 30, y - 6, 3, Hex(0x202020));
    };
    koi(170, 200, 1.0f, Hex(0xFFFFFF));
    koi(250, 270, -1.0f, Hex(0xD32F2F));
    return c;
}

struct Creative {
    const char* name;
    Canvas (*paint)();
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: krevolt-adgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // With `ec` a failure is reported instead of thrown; a folder that already exists is no error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "krevolt-adgen: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The first failure ends the run with 1; pictures written before it stay.
    for (const Creative& creative : {Creative{"skyhop", Skyhop}, Creative{"marblerush", MarbleRush},
                                     Creative{"koigarden", KoiGarden}}) {
        const std::filesystem::path file = out / (std::string(creative.name) + ".png");
        std::string error;
        if (!Platform::ImageFile::WritePng(file, WIDTH, HEIGHT, creative.paint().Rgba(), error)) {
            std::fprintf(stderr, "krevolt-adgen: %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
