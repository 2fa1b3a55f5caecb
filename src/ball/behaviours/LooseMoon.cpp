/*
 * Sets the moon free from the ball when Reset is called: its turning stops, physics takes it over
 * and its material fades out. The moon's centre and its trails move under the current grid if
 * there is one, and each object moved is noted with its lifetime so that OnDestroy can remove it
 * later. Without a grid they keep their parents.
 */
#include "ball/behaviours/LooseMoon.h"

#include "ball/IBallStage.h"
#include "ball/behaviours/Rotator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void LooseMoon::SetParts(Parts parts) {
    moonCenter = parts.moonCenter;
    moonBody = parts.moonBody;
    moonRenderer = parts.moonRenderer;
    moonCollider = parts.moonCollider;
    rotator = parts.rotator;
    trails = std::move(parts.trails);
}

void LooseMoon::Reset() {
    // Runs once only: a second call would start another fade and note the same objects again.
    if (!moonCenter || _loose) return;
    _loose = true;
    Platform::Transform* grid = _levelService ? _levelService->CurrentGridTransform() : nullptr;
    // Stopped so that it does not go on turning the moon while physics moves it.
    if (rotator) rotator->SetEnabled(false);
    // On the table, not on the ball: the moon stays behind when the ball flies on.
    if (grid) {
        moonCenter->Object().SetParent(&grid->Object(), true);
        _handedOver.emplace_back(&moonCenter->Object(), moonCenter->Object().Lifetime());
    }
    if (moonCollider) moonCollider->SetEnabled(true);
    if (moonBody) {
        moonBody->SetKinematic(false);
        moonBody->AddAcceleration(moonBody->Position() - moonCenter->Position() * 0.005f);
    }
    if (moonRenderer) {
        Platform::Material* material = &moonRenderer->material();
        material->SetBlend(Platform::BlendMode::Alpha);
        Platform::SceneObject* center = &moonCenter->Object();
        // Each step reads the colour again and changes only its alpha. The tween is bound to the
        // centre's lifetime, not the ball's, and at the end the centre is just switched off; a
        // centre handed to the grid is removed in OnDestroy.
        _fade = GetEngine()
                    .Tweens()
                    .Float(material->GetColor().a, 0.0f, FADE_SECONDS,
                           [material](float a) {
                               Platform::Color c = material->GetColor();
                               c.a = a;
                               material->SetColor(c);
                           })
                    .SetTarget(Platform::TweenTarget{material, center->Lifetime()})
                    .OnComplete([center] { center->SetActive(false); });
    }
    for (Platform::TrailRenderer* trail : trails) {
        if (!trail) continue;
        trail->SetTime(LOOSE_TRAIL_TIME);
        if (!grid) continue;
        trail->Object().SetParent(&grid->Object(), true);
        _handedOver.emplace_back(&trail->Object(), trail->Object().Lifetime());
    }
}

// The lifetime is tested first, since the raw pointer must not be read once the object is gone.
void LooseMoon::OnDestroy() {
    // What was handed to the table goes with the ball that brought it.
    for (auto& [object, life] : _handedOver)
        if (!life.expired() && !object->IsDestroyed()) GetEngine().Destroy(*object);
    _handedOver.clear();
}

} // namespace Ball::Behaviours
