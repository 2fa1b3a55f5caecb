#include "levels/SchemeService.h"

#include "ball/DirectionIndicator.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/tween/TweenManager.h"

namespace Levels {

std::shared_ptr<Platform::Material> SchemeService::SceneSky() const {
    // The sky component's material: the render settings take it only once the scene is enabled.
    if (_deps.sky) return _deps.sky->SkyMaterial();
    return _deps.renderSettings ? _deps.renderSettings->Skybox() : nullptr;
}

void SchemeService::Initialize() {
    _skyMaterial = SceneSky();
    Platform::Log::Dev("scheme service init");
}

void SchemeService::SetScheme(const Scheme& scheme) {
    if (_skyMaterial.expired()) _skyMaterial = SceneSky();
    if (_deps.light) {
        _deps.light->SetColor(scheme.lightColor);
        _deps.light->SetIntensity(scheme.lightIntense);
    }
    FadeSky(scheme);
    if (_deps.indicator) _deps.indicator->SetColor(scheme.indicatorColor);
    _currentScheme = scheme;
}

void SchemeService::FadeSky(const Scheme& scheme) {
    std::shared_ptr<Platform::Material> sky = _skyMaterial.lock();
    // A scheme without a picture (made in code) leaves the sky as it is.
    if (!sky || !scheme.background) return;
    const int fadeId = Platform::Material::FadeId();
    const bool fadeToMain = sky->GetFloat(fadeId) > 0.5f;
    sky->SetTexture(fadeToMain ? Platform::Material::MainTexId() : Platform::Material::SecondTexId(),
                    scheme.background);
    // A load during a fade takes over from where the sky stands; two tweens would fight over the value.
    _fade.Kill();
    if (!_deps.tweens) {
        sky->SetFloat(fadeId, fadeToMain ? 0.0f : 1.0f);
        return;
    }
    Platform::Material* material = sky.get();
    _fade = _deps.tweens
                ->To<float>([material, fadeId] { return material->GetFloat(fadeId); },
                            [material, fadeId](float f) { material->SetFloat(fadeId, f); },
                            fadeToMain ? 0.0f : 1.0f, FADE_TIME)
                .SetTarget(Platform::TweenTarget{material, std::weak_ptr<const void>(sky)});
}

} // namespace Levels
