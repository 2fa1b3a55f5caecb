/*
 * Swaps a launched ball's physics layer as it enters and leaves the trigger. Both handlers first
 * pass the collider through LaunchedBall, which returns null for an object not tagged as a ball,
 * without a ClickBall or not yet fired; such an object is left as it is.
 */
#include "ball/behaviours/ChangeBallLayer.h"

#include "ball/ClickBall.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace Ball::Behaviours {

namespace {
ClickBall* LaunchedBall(Platform::Collider& other) {
    Platform::SceneObject& o = other.Object();
    if (!o.CompareTag("ball")) return nullptr;
    ClickBall* ball = o.GetComponent<ClickBall>();
    return ball && ball->IsFired() ? ball : nullptr;
}

// The object's layer and its body's: the body pairs by the layer it was given.
void PutInLayer(Platform::Collider& collider, std::int32_t layer) {
    collider.Object().SetLayer(layer);
    if (Platform::PhysicsBody* body = collider.Body()) body->SetLayer(layer);
}
} // namespace

void ChangeBallLayer::OnTriggerEnter(Platform::Collider& other) {
    ClickBall* ball = LaunchedBall(other);
    if (!ball) return;
    PutInLayer(other, LayerOnEnter);
    ball->ShadowOff();
}

void ChangeBallLayer::OnTriggerExit(Platform::Collider& other) {
    ClickBall* ball = LaunchedBall(other);
    if (!ball) return;
    // LayerOnExit is a fixed value, not the layer the ball had before it entered.
    PutInLayer(other, LayerOnExit);
    ball->ShadowOn();
}

} // namespace Ball::Behaviours
