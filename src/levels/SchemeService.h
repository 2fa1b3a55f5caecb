#pragma once

#include "levels/Scheme.h"
#include "platform/tween/Tween.h"
#include "util/IInitializable.h"

#include <memory>

namespace Platform {
class Light;
class Material;
class RenderSettings;
class Sky;
class TweenManager;
} // namespace Platform
namespace Ball {
class DirectionIndicator;
}

namespace Levels {

// Applies a level's visual scheme: the scene light's colour and intensity, a cross-fade of the sky to the
// scheme's picture and the aim's colour.
class SchemeService : public Util::IInitializable {
public:
    struct Deps {
        Platform::TweenManager* tweens = nullptr;
        Platform::Light* light = nullptr;
        Ball::DirectionIndicator* indicator = nullptr;
        // The scene's sky; without one, the sky the engine's render settings hold.
        const Platform::Sky* sky = nullptr;
        const Platform::RenderSettings* renderSettings = nullptr;
    };
    static constexpr float FADE_TIME = 2.0f;

    SchemeService() = default;
    explicit SchemeService(const Deps& deps) : _deps(deps) {}
    SchemeService(const SchemeService&) = delete;
    SchemeService& operator=(const SchemeService&) = delete;
    void Init(const Deps& deps) { _deps = deps; }

    // Takes the scene's sky material.
    void Initialize() override;
    // The sky's picture fades in over the old one on whichever of the material's two slots is fading out.
    void SetScheme(const Scheme& scheme);

    // The scheme last applied (the built-in look before any).
    const Scheme& CurrentScheme() const { return _currentScheme; }
    std::shared_ptr<Platform::Material> SkyMaterial() const { return _skyMaterial.lock(); }

private:
    std::shared_ptr<Platform::Material> SceneSky() const;
    void FadeSky(const Scheme& scheme);

    Deps _deps;
    std::weak_ptr<Platform::Material> _skyMaterial;
    Platform::Tween _fade;
    Scheme _currentScheme;
};

} // namespace Levels
