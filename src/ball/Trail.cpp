#include "ball/Trail.h"

#include "ball/ClickBall.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"

namespace Ball {

void Trail::Awake() {
    TakeRenderer();
}

void Trail::TakeRenderer() {
    if (_renderer) return;
    _renderer = Object().GetComponent<Platform::TrailRenderer>();
    if (_renderer) _mat = _renderer->sharedMaterial();
}

void Trail::SetBall(ClickBall* ball) {
    // The level loaded with the scene gives its ball before this component's Awake.
    TakeRenderer();
    _ball = ball;
    ballTransform = ball ? &ball->GetTransform() : nullptr;
    ballBody = ball ? ball->Body() : nullptr;
    _ballLifetime = ball ? ball->Object().Lifetime() : std::weak_ptr<const void>();
    _ballSet = ball != nullptr;
    if (_renderer) _renderer->SetEnabled(false);
    if (_mat) _mat->SetColor(Platform::Color::White());
    if (_renderer && ball) _renderer->SetColorGradient(ball->TrailColor());
    if (ballTransform) GetTransform().SetPosition(ballTransform->Position());
    if (_renderer) _renderer->Clear();
    StopRoutine(_showing);
    _showing = _ballSet ? StartRoutine(ShowAfter(2)) : 0;
}

void Trail::OnChanging() {
    StopRoutine(_showing);
    _showing = 0;
    _changing = true;
    if (_renderer) _renderer->SetEnabled(false);
}

void Trail::OnChanged() {
    StopRoutine(_showing);
    _showing = StartRoutine(ShowAfter(1));
}

Platform::Routine Trail::ShowAfter(int steps) {
    for (int i = 0; i < steps; ++i)
        co_await Platform::WaitForSeconds{SHOW_DELAY};
    _showing = 0;
    _changing = false;
    if (_renderer) _renderer->SetEnabled(true);
}

void Trail::LateUpdate() {
    if (!BallAlive()) return;
    // A throw inside the settling delay still draws its trail; a change of stage or level keeps it hidden.
    if (_renderer && !_renderer->Enabled() && !_changing && _ball->IsFired() && !_ball->IsHiding()) {
        StopRoutine(_showing);
        _showing = 0;
        _renderer->Clear();
        _renderer->SetEnabled(true);
    }
    // Follows the ball before the trail takes its point for this frame.
    if (ballTransform && !_ball->IsHiding()) GetTransform().SetPosition(ballTransform->Position());
}

} // namespace Ball
