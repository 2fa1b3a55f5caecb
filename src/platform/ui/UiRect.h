#pragma once

#include "platform/core/Vector2.h"

#include <algorithm>

namespace Platform {

// Axis-aligned rectangle: a corner (x, y) and a size. In canvas units the corner is the bottom-left
// (y grows upwards); in screen pixels it is the top-left (y grows downwards). Which one a value is
// in is said where it is produced.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }

    static UiRect FromMinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    // The overlap; empty (zero size) when the two do not meet.
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UiRect& o) const {
        return Vector2{x, y} == Vector2{o.x, o.y} && Vector2{width, height} == Vector2{o.width, o.height};
    }
};

} // namespace Platform
