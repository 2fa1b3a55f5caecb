#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace Platform {
class Engine;
class RawImage;
class SceneObject;
class Texture;
} // namespace Platform

namespace Screens::Elements {

// Rays turning slowly behind a reward screen, with a glow at their centre that fades in on demand.
// The interface draws no rotation, so the rays are a set of pictures of the rays a little further
// round each, made once, and the turn shows the one for the angle reached.
class BackgroundEffect : public Platform::Component {
public:
    static constexpr int RAYS = 12;
    static constexpr int PHASES = 15; // pictures over one ray's turn (30 degrees)
    static constexpr int SIZE = 256;
    static constexpr float GLOW_SECONDS = 0.3f;

    BackgroundEffect(Platform::RawImage& rays, Platform::RawImage& glow);

    // Builds the effect filling `parent` (the rays and the glow behind the screen's content).
    static BackgroundEffect& Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                    float raysSize = 1900.0f, float glowSize = 900.0f);

    void OnEnable() override;
    void Update() override;
    void ShowGlow();

    float Angle() const { return _angle; }
    float GlowAlpha() const;

private:
    Platform::RawImage& _rays;
    Platform::RawImage& _glow;
    std::vector<std::shared_ptr<const Platform::Texture>> _phases;
    float _rotationSpeed = 6.0f; // degrees per second
    float _angle = 0.0f;
    int _shown = -1;
    Platform::Tween _glowFade;
};

} // namespace Screens::Elements
