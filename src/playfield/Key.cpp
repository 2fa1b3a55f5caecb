/*
 * Takes a collectible piece through waiting, collected and restored. SetParts records the start
 * state and starts endless idle tweens, Activate collects once and lets Hide shrink and fade the
 * parts, and Reset writes the recorded state back. The tweens write straight into shared
 * transforms and materials, so Hide and Reset stop the glow and emission loops before they write
 * colours of their own. Init must run before Activate, which uses both services.
 */
#include "playfield/Key.h"

#include "economy/KeysService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "sound/ISoundManager.h"

namespace Playfield {

using Platform::Color;
using Platform::Vector3;

namespace {
// The tween holds the material by reference, so it must be killed before the material goes.
// Setting the material as target is what lets KillTweensOf find it later.
Platform::Tween ColorTo(Platform::TweenManager& tweens, Platform::Material& m, Color end, float time) {
    return tweens.To<Color>([&m] { return m.GetColor(); }, [&m](Color c) { m.SetColor(c); }, end, time)
        .SetTarget(&m);
}
} // namespace

void Key::SetParts(Platform::Transform* mesh, Platform::MeshRenderer* renderer, Platform::MeshRenderer* glow,
                   Platform::ParticleSystem* collectBurst, Platform::ParticleSystem* idleSparkle) {
    meshTransform = mesh;
    _renderer = renderer;
    glowRenderer = glow;
    collectParticles = collectBurst;
    particles = idleSparkle;
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // Any part may be null; its material then stays null and the steps that depend on it are
    // skipped. The start values are read before any tween starts, since Reset restores them.
    if (_renderer) _material = &_renderer->material();
    if (meshTransform) _startPos = meshTransform->LocalPosition();
    if (_material) _startEmission = _material->GetColor(Platform::Material::EmissionColorId());
    _startScale = GetTransform().LocalScale();
    _emissionMult = 1.0f;
    if (glowRenderer) {
        _glowMaterial = &glowRenderer->material();
        _glowMaterial->SetColor(_fadeColor);
    }
    if (particles) {
        particles->Object().SetActive(true);
        particles->Play();
    }
    if (meshTransform) {
        Platform::Transform& t = *meshTransform;
        // Yoyo with -1 loops runs back and forth without end: 2.0 up by 0.2, then 2.0 back down.
        _positionTween =
            tweens
                .To<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 p) { t.SetLocalPosition(p); },
                             _startPos + Vector3{0.0f, BOB_HEIGHT, 0.0f}, IDLE_TIME)
                .SetLoops(-1, Platform::LoopType::Yoyo)
                .SetTarget(&t);
    }
    if (_material) {
        _emissionTween =
            tweens
                .To<float>([this] { return _emissionMult; },
                           [this](float v) {
                               _emissionMult = v;
                               // Scales the recorded emission, not the current one, so the factor
                               // doesn't compound: at v = 1.5 a channel that started at 0.4
                               // becomes 0.6.
                               _material->SetColor(Platform::Material::EmissionColorId(), _startEmission * v);
                           },
                           EMISSION_PEAK, IDLE_TIME)
                .SetLoops(-1, Platform::LoopType::Yoyo);
    }
    if (_glowMaterial)
        _glowTween =
            ColorTo(tweens, *_glowMaterial, _hideColor, IDLE_TIME).SetLoops(-1, Platform::LoopType::Yoyo);
}

void Key::Activate(std::string_view) {
    if (_isCollected) return;
    _soundManager->Key();
    Platform::Log::Dev("Key collected!");
    if (collectParticles) collectParticles->Restart();
    if (particles) particles->Stop();
    Hide();
    // Set before the service is told, so a further touch stops at the check above and the key
    // counts once.
    _isCollected = true;
    _keysService->CollectKey();
}

void Key::KillGlowAnimations() {
    // This tween was given no target, so only its handle can stop it.
    _emissionTween.Kill();
    _glowTween.Kill();
}

void Key::Hide() {
    Platform::TweenManager& tweens = GetEngine().Tweens();
    Platform::Transform& t = GetTransform();
    tweens
        .To<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, Vector3{},
                     HIDE_SCALE_TIME)
        .SetEase(Platform::Ease::OutBounce)
        .SetTarget(&t);
    // The idle glow loop writes the same colour as the glow fade below, so it has to end first.
    KillGlowAnimations();
    if (_material)
        ColorTo(tweens, *_material, _hideColor, HIDE_COLOR_TIME).OnComplete([this] {
            if (collectParticles) collectParticles->Stop();
        });
    if (_glowMaterial) ColorTo(tweens, *_glowMaterial, _hideColor, HIDE_GLOW_TIME);
}

void Key::Reset() {
    if (!_secondReset) {
        // Never cleared again: the first call leaves the idle animations from SetParts running,
        // and each later one does the full restore.
        _secondReset = true;
        return;
    }
    _isCollected = false;
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // The hiding tweens must not keep writing over the restored key.
    tweens.KillTweensOf(&GetTransform());
    if (_material) tweens.KillTweensOf(_material);
    if (_glowMaterial) tweens.KillTweensOf(_glowMaterial);
    GetTransform().SetLocalScale({1, 1, 1});
    KillGlowAnimations();
    if (_material) _material->SetColor(_showColor);
    if (_glowMaterial) _glowMaterial->SetColor(_showColor);
    if (meshTransform) meshTransform->SetLocalPosition(_startPos);
    GetTransform().SetLocalScale(_startScale);
    if (_material) _material->SetColor(Platform::Material::EmissionColorId(), _startEmission);
}

void Key::OnDestroy() {
    // The tweens hold pointers into this key's parts.
    Platform::TweenManager& tweens = GetEngine().Tweens();
    _positionTween.Kill();
    KillGlowAnimations();
    tweens.KillTweensOf(&GetTransform());
    if (_material) tweens.KillTweensOf(_material);
    if (_glowMaterial) tweens.KillTweensOf(_glowMaterial);
}

} // namespace Playfield
