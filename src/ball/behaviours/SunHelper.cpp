/*
 * Keeps a glow between the ball and the camera and fades it out when the ball hides. OnEnable
 * subscribes to the ball's two events: the position event hangs the glow on the grid and starts
 * the following in LateUpdate, and the hide event starts the fades. SetParts must come before
 * OnEnable, which does nothing without a ball. The glow can go before this component does, so it
 * is reached through Shine().
 */
#include "ball/behaviours/SunHelper.h"

#include "ball/ClickBall.h"
#include "ball/IBallStage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

namespace {
Platform::Tween FadeAlpha(Platform::TweenManager& tweens, Platform::Material* material, float seconds,
                          std::weak_ptr<const void> life) {
    // Lowering alpha would not show on an opaque material, so that one is switched to alpha
    // blending; other modes are kept.
    material->SetBlend(material->Blend() == Platform::BlendMode::Opaque ? Platform::BlendMode::Alpha
                                                                        : material->Blend());
    return tweens
        .Float(material->GetColor().a, 0.0f, seconds,
               [material](float a) {
                   // The colour is read afresh at each step, so a change to its other channels
                   // during the fade survives.
                   Platform::Color c = material->GetColor();
                   c.a = a;
                   material->SetColor(c);
               })
        .SetTarget(Platform::TweenTarget{material, std::move(life)});
}
} // namespace

void SunHelper::SetParts(const Parts& parts) {
    shinePlain = parts.shinePlain;
    clickBall = parts.clickBall;
    ball = parts.ball;
    _shineRenderer = parts.shineRenderer;
    shineSphere = parts.shineSphere;
    _shineLife = shinePlain ? shinePlain->Object().Lifetime() : std::weak_ptr<const void>();
}

Platform::Transform* SunHelper::Shine() const {
    // The lifetime is tested before Object() is called, since the pointer may dangle once it has
    // expired.
    return shinePlain && !_shineLife.expired() && !shinePlain->Object().IsDestroyed() ? shinePlain : nullptr;
}

void SunHelper::OnEnable() {
    Platform::Log::Dev(std::string("ball==null ") + (ball ? "False" : "True"));
    // The flag keeps a repeated enable from adding the handlers twice.
    if (!ball || _subscribed) return;
    _subscribed = true;
    _hideSubscription = ball->OnHide.Subscribe([this](ClickBall&) { Hidden(); });
    _positionSubscription = ball->OnPositionSet.Subscribe([this](ClickBall&) { PositionSet(); });
}

void SunHelper::OnDisable() {
    if (!ball || !_subscribed) return;
    _subscribed = false;
    ball->OnHide.Unsubscribe(_hideSubscription);
    ball->OnPositionSet.Unsubscribe(_positionSubscription);
}

void SunHelper::PositionSet() {
    Platform::Transform* shine = Shine();
    Platform::Transform* grid = _levelService ? _levelService->CurrentGridTransform() : nullptr;
    if (shine && grid) shine->Object().SetParent(&grid->Object(), true);
    // Following starts even when there is no glow or grid to join.
    _posSet = true;
}

void SunHelper::LateUpdate() {
    Platform::Transform* shine = Shine();
    if (!shine) return;
    Platform::Camera* camera = _camera ? _camera : Platform::Camera::Main(GetEngine());
    if (!camera) return;
    const Platform::Vector3 towards = camera->GetTransform().Position() - shine->Position();
    // The direction is measured from the glow itself. With the ball and glow at the origin and the
    // camera at z = -10, the offset is (0, 0, -1). A camera standing on the glow leaves the last
    // offset in use.
    if (towards.SqrMagnitude() > 1e-12f) _camOffset = towards.Normalized();
    if (_posSet && clickBall) shine->SetPosition(clickBall->Position() + _camOffset);
}

void SunHelper::Hidden() {
    Platform::Transform* shine = Shine();
    Platform::TweenManager& tweens = GetEngine().Tweens();
    if (shine && _shineRenderer) {
        Platform::SceneObject* object = &shine->Object();
        Platform::Engine* engine = &GetEngine();
        // The completion callback holds this handle and not the component, which may be gone
        // before the fade ends.
        std::weak_ptr<const void> life = _shineLife;
        FadeAlpha(tweens, &_shineRenderer->material(), SHINE_FADE_SECONDS, life)
            .OnComplete([engine, object, life] {
                if (!life.expired() && !object->IsDestroyed()) engine->Destroy(*object);
            });
    }
    // The sphere's fade is bound to this component's object, and the sphere is not destroyed at
    // its end.
    if (shineSphere) FadeAlpha(tweens, &shineSphere->material(), SPHERE_FADE_SECONDS, Object().Lifetime());
}

void SunHelper::OnDestroy() {
    // Once it hangs on the grid the glow no longer goes with the ball's hierarchy, so it is
    // destroyed by hand.
    if (Platform::Transform* shine = Shine()) GetEngine().Destroy(shine->Object());
}

} // namespace Ball::Behaviours
