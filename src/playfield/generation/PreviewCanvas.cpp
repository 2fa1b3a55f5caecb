/*
 * Draws shapes into an RGBA byte buffer. Rectangles, discs and lines are all turned into corner
 * lists for FillPolygon, which measures how much of each pixel is covered and passes that to
 * Blend. Blit bypasses this path and copies bytes directly.
 */
#include "playfield/generation/PreviewCanvas.h"

#include <algorithm>
#include <cmath>

namespace Playfield::Generation {

namespace {

constexpr int SAMPLES = 4; // per axis

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5, which becomes 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

// Sizes below 1 become 1, so the buffer always holds a pixel for PixelAt to clamp to. _rgba is
// sized from the members, which works because they are declared before it.
PreviewCanvas::PreviewCanvas(int width, int height, Platform::Color background)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = ToByte(background.r);
        _rgba[i + 1] = ToByte(background.g);
        _rgba[i + 2] = ToByte(background.b);
        // The canvas starts opaque whatever the background's alpha; Blend leaves this byte alone.
        _rgba[i + 3] = 255;
    }
}

// Positions outside the canvas read the nearest edge pixel.
Platform::Color PreviewCanvas::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p =
        &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does no bounds check, so the caller must clip x and y first. Opaque white at coverage 0.5 over a
// black pixel gives 128 in each colour channel.
void PreviewCanvas::Blend(int x, int y, Platform::Color color, float coverage) {
    const float a = std::clamp(color.a, 0.0f, 1.0f) * coverage;
    if (a <= 0.0f) return;
    std::uint8_t* p =
        &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    const float c[3] = {color.r, color.g, color.b};
    for (int k = 0; k < 3; ++k)
        p[k] = ToByte(p[k] / 255.0f * (1.0f - a) + std::clamp(c[k], 0.0f, 1.0f) * a);
}

void PreviewCanvas::FillPolygon(const std::vector<Point>& corners, Platform::Color color) {
    if (corners.size() < 3) return;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        // One infinite or NaN corner drops the whole polygon, since its bounds could not be turned
        // into pixel indices.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Signed area gives the winding, so a point is inside when it is on the inner side of every edge.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Corners on one line enclose nothing and give no winding to test against.
    if (area == 0.0f) return;
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    auto inside = [&](float x, float y) {
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // Multiplying by the sign makes both windings agree. A point exactly on an edge counts
            // as inside. The test holds only for convex shapes, as a concave one would lose the
            // parts behind its edges' extensions.
            if (sign * ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) < 0.0f) return false;
        }
        return true;
    };
    // The bounds are cut to the canvas, which is what keeps Blend's indices valid. A polygon
    // wholly off the canvas leaves an empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
              y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis; 4 hits of 16
            // give a coverage of 0.25.
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx)
                    hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES);
            if (hits) Blend(x, y, color, static_cast<float>(hits) / (SAMPLES * SAMPLES));
        }
}

// The axes are half extents from the centre and may be rotated. Centre (5, 5) with axes (2, 0) and
// (0, 1) spans (3, 4) to (7, 6).
void PreviewCanvas::FillRect(Point c, Point ax, Point ay, Platform::Color color) {
    FillPolygon({{c.x - ax.x - ay.x, c.y - ax.y - ay.y},
                 {c.x + ax.x - ay.x, c.y + ax.y - ay.y},
                 {c.x + ax.x + ay.x, c.y + ax.y + ay.y},
                 {c.x - ax.x + ay.x, c.y - ax.y + ay.y}},
                color);
}

void PreviewCanvas::FillDisc(Point centre, float radius, Platform::Color color) {
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (!(radius > 0.0f)) return;
    std::vector<Point> corners;
    // Larger discs get more sides: radius 10 gives 20, small ones stay at 12 and those from radius
    // 48 up stop at 96.
    const int n = std::clamp(static_cast<int>(radius * 2.0f), 12, 96);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        corners.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    FillPolygon(corners, color);
}

void PreviewCanvas::DrawLine(Point a, Point b, float thickness, Platform::Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coinciding ends have no direction, and the divisions by len below would fail.
    if (!(len > 0.0f)) return;
    const float h = thickness * 0.5f;
    // Half the line's length along it and half its thickness across it, as FillRect expects. From
    // (0, 0) to (10, 0) at thickness 2 these are (5, 0) and (0, 1), so the ends are square and
    // stop at a and b.
    const Point along{dx / len * 0.5f * len, dy / len * 0.5f * len};
    const Point across{-dy / len * h, dx / len * h};
    FillRect({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, along, across, color);
}

void PreviewCanvas::Blit(const PreviewCanvas& source, int x, int y) {
    for (int sy = 0; sy < source._height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= _height) continue;
        for (int sx = 0; sx < source._width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= _width) continue;
            const size_t s =
                (static_cast<size_t>(sy) * static_cast<size_t>(source._width) + static_cast<size_t>(sx)) * 4;
            const size_t d =
                (static_cast<size_t>(ty) * static_cast<size_t>(_width) + static_cast<size_t>(tx)) * 4;
            // All four bytes replace the target without blending, alpha included.
            std::copy_n(&source._rgba[s], 4, &_rgba[d]);
        }
    }
}

} // namespace Playfield::Generation
