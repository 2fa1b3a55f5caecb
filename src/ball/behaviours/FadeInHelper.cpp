/*
 * Runs the fade-in shared by several balls and leaves the entrance itself to virtual hooks. Start
 * takes the material, starts the colour tween, then calls Remember and Entrance; Reset stops these
 * and puts the shown colour and the start values back. While enabled, it passes the ball's hit and
 * hide events to the hooks.
 */
#include "ball/behaviours/FadeInHelper.h"

#include "ball/ClickBall.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void FadeInHelper::SetParts(const Parts& parts) {
    ball = parts.ball;
    clickBall = parts.clickBall;
    renderer = parts.renderer;
}

Platform::TweenTarget FadeInHelper::Target() const {
    return Platform::TweenTarget{this, Object().Lifetime()};
}

Platform::TweenManager& FadeInHelper::Tweens() const {
    return GetEngine().Tweens();
}

void FadeInHelper::TakeMaterial() {
    // Taken once, before Start turns on blending: a second look during the fade would find an
    // opaque material transparent.
    if (_material || !renderer) return;
    _material = &renderer->material();
    _opaqueMaterial = !_material->IsTransparent();
}

void FadeInHelper::SetMaterialColor(Platform::Color c) {
    if (_material) _material->SetColor(c);
}

void FadeInHelper::Start() {
    if (!HasFirstFrame()) return;
    TakeMaterial();
    if (_material) {
        // An opaque material shows no alpha: it blends while it fades and is opaque again after.
        if (_opaqueMaterial) _material->SetBlend(Platform::BlendMode::Alpha);
        SetMaterialColor(_hideColor);
        // Copies for the tween's step, so a later change of the fields does not touch a running
        // fade.
        Platform::Material* material = _material;
        const Platform::Color from = _hideColor, to = _showColor;
        _colorTween = Tweens()
                          .Float(0.0f, 1.0f, FADE_SECONDS,
                                 [material, from, to](float t) {
                                     material->SetColor(Platform::Color::Lerp(from, to, t));
                                 })
                          .SetEase(Platform::Ease::Linear)
                          .SetTarget(Target())
                          .OnComplete([this] {
                              // A ball that is hiding keeps its blend mode, so the end of the fade
                              // does not switch off transparency under it.
                              if (_opaqueMaterial && _material && !(clickBall && clickBall->IsHiding()))
                                  _material->SetBlend(Platform::BlendMode::Opaque);
                          });
    }
    // Remember must come first, because Entrance may move or scale the mesh away from the values
    // it stores.
    Remember();
    Entrance();
}

void FadeInHelper::Reset() {
    // The tweens stop before the values are written; a live one would overwrite them on its next
    // step.
    _colorTween.Kill();
    _jumpSequence.Kill();
    KillOwn();
    TakeMaterial();
    SetMaterialColor(_showColor);
    if (_material && _opaqueMaterial && !(clickBall && clickBall->IsHiding()))
        _material->SetBlend(Platform::BlendMode::Opaque);
    Restore();
}

void FadeInHelper::OnEnable() {
    if (!clickBall || _subscribed) return;
    _subscribed = true;
    if (ResetOnDrag()) _dragSubscription = clickBall->OnStartDrag.Subscribe([this](ClickBall&) { Reset(); });
    _hitSubscription = clickBall->OnHit.Subscribe([this](ClickBall&, const HitArgs&) { OnBallHit(); });
    _hideSubscription = clickBall->OnHide.Subscribe([this](ClickBall&) { OnBallHide(); });
}

void FadeInHelper::OnDisable() {
    if (!clickBall || !_subscribed) return;
    _subscribed = false;
    // ResetOnDrag must answer as it did in OnEnable, or the subscription would be left behind.
    if (ResetOnDrag()) clickBall->OnStartDrag.Unsubscribe(_dragSubscription);
    clickBall->OnHit.Unsubscribe(_hitSubscription);
    clickBall->OnHide.Unsubscribe(_hideSubscription);
}

} // namespace Ball::Behaviours
