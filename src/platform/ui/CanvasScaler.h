#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace Platform {

// Chooses the canvas scale factor from the screen size, so layouts authored for the reference
// resolution fit any screen. In match mode the factor interpolates between "fit the width"
// (match 0) and "fit the height" (match 1) in log space, so a match of 0.5 on a screen twice as wide
// and half as tall as the reference gives 1, not 1.25.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatch { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode) { _mode = mode; }
    ScreenMatch Match() const { return _screenMatch; }
    void SetScreenMatch(ScreenMatch m) { _screenMatch = m; }
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r);
    float MatchValue() const { return _match; }
    void SetMatchValue(float match); // clamped to [0, 1]
    float ConstantScale() const { return _constantScale; }
    void SetConstantScale(float s);

    float ComputeScaleFactor(Vector2 screen) const;
    static float ScaleFor(Vector2 screen, Vector2 reference, ScreenMatch mode, float match);

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    ScreenMatch _screenMatch = ScreenMatch::MatchWidthOrHeight;
    Vector2 _reference{1080.0f, 1920.0f};
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

} // namespace Platform
