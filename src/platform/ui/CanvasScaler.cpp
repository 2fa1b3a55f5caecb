/*
 * Validates the scaling settings and turns a screen size into a scale factor, either the constant
 * one or one derived from the width and height ratios.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(r.x > 0) || !(r.y > 0)) {
        Log::Warning("CanvasScaler: reference resolution must be positive; keeping the previous one");
        return;
    }
    _reference = r;
}

void CanvasScaler::SetMatchValue(float match) {
    _match = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
}

void CanvasScaler::SetConstantScale(float s) {
    if (!(s > 0)) {
        Log::Warning("CanvasScaler: constant scale must be positive; keeping the previous one");
        return;
    }
    _constantScale = s;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constantScale;
    return ScaleFor(screen, _reference, _screenMatch, _match);
}

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatch mode, float match) {
    // Falls back to 1 before the divisions and logarithms below can meet a zero or negative size.
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1.0f;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
    case ScreenMatch::Expand:
        // The smaller ratio keeps the whole reference area on screen; the larger one below fills
        // the screen instead.
        return std::min(sx, sy);
    case ScreenMatch::Shrink:
        return std::max(sx, sy);
    case ScreenMatch::MatchWidthOrHeight:
        break;
    }
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Ratios of 4 and 1 at match 0.5 average to log 1, giving a factor of 2.
    const float logScale = std::log2(sx) * (1.0f - m) + std::log2(sy) * m;
    return std::exp2(logScale);
}

} // namespace Platform
