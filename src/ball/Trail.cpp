#include "ball/Trail.h"

#include "ball/ClickBall.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

namespace Ball {

void Trail::Awake() {
    _renderer = Object().GetComponent<Platform::TrailRenderer>();
    if (_renderer) _mat = _renderer->sharedMaterial();
}

void Trail::SetBall(ClickBall* ball) {
    _ball = ball;
    ballTransform = ball ? &ball->GetTransform() : nullptr;
    ballBody = ball ? ball->Body() : nullptr;
    _ballSet = ball != nullptr;
    if (_renderer) _renderer->SetEnabled(false);
    if (_mat) _mat->SetColor(Platform::Color::White());
    if (ballTransform) GetTransform().SetPosition(ballTransform->Position());
    if (_renderer) _renderer->Clear();
    StopRoutine(_showing);
    _showing = StartRoutine(ShowAfter(2));
}

void Trail::OnChanging() {
    StopRoutine(_showing);
    if (_renderer) _renderer->SetEnabled(false);
}

void Trail::OnChanged() {
    StopRoutine(_showing);
    _showing = StartRoutine(ShowAfter(1));
}

Platform::Routine Trail::ShowAfter(int steps) {
    for (int i = 0; i < steps; ++i)
        co_await Platform::WaitForSeconds{ShowDelay};
    if (_renderer) _renderer->SetEnabled(true);
}

void Trail::LateUpdate() {
    // Follows the ball before the trail takes its point for this frame.
    if (_ballSet && ballTransform && !_ball->IsHiding())
        GetTransform().SetPosition(ballTransform->Position());
}

} // namespace Ball
