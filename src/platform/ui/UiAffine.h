#pragma once

#include "platform/core/Vector2.h"
#include "platform/ui/UiRect.h"

#include <utility>

namespace Platform {

// Scale then offset, per axis: how a node's local coordinates map into canvas units. Interface
// nodes never rotate, so this is all the transform the toolkit needs.
struct UiAffine {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};

    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Vector2 Inverse(Vector2 p) const {
        return {scale.x != 0.0f ? (p.x - offset.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (p.y - offset.y) / scale.y : 0.0f};
    }
    // A negative size stays negative (an empty rectangle); a negative scale mirrors the position only.
    UiRect Apply(const UiRect& r) const {
        float x0 = offset.x + scale.x * r.x, x1 = offset.x + scale.x * r.XMax();
        float y0 = offset.y + scale.y * r.y, y1 = offset.y + scale.y * r.YMax();
        if (scale.x < 0) std::swap(x0, x1);
        if (scale.y < 0) std::swap(y0, y1);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // This mapping after a local scale `s` about `pivot`.
    UiAffine ScaledAbout(Vector2 pivot, Vector2 s) const {
        // p -> pivot + (p - pivot) * s, then this.
        Vector2 innerOffset{pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y};
        return {{scale.x * s.x, scale.y * s.y}, Apply(innerOffset)};
    }
};

} // namespace Platform
