#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>

namespace Platform {
class Material;
class Rigidbody;
class TrailRenderer;
class Transform;
} // namespace Platform

namespace Ball {

class ClickBall;

// The scene's trail behind the ball in play: hidden while a stage or level changes and while a new
// ball settles in. It wears the colours of the ball it follows.
class Trail : public Platform::Component {
public:
    static constexpr float SHOW_DELAY = 1.0f;

    // Follows `ball` from now on (null: none). The trail shows two seconds after, or as soon as the ball
    // is launched, so every throw draws its trail.
    void SetBall(ClickBall* ball);
    // What the game flow's stage and level changes call (the composition subscribes them): hide now,
    // and come back a second after.
    void OnChanging();
    void OnChanged();

    ClickBall* CurrentBall() const { return _ball; }
    Platform::TrailRenderer* Renderer() const { return _renderer; }

    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Routine ShowAfter(int steps);
    void TakeRenderer();
    bool BallAlive() const { return _ballSet && !_ballLifetime.expired(); }

    Platform::Rigidbody* ballBody = nullptr;
    Platform::Transform* ballTransform = nullptr;
    float speedMult = 1.0f;
    float rotMult = 1.0f;
    std::shared_ptr<Platform::Material> _mat;
    ClickBall* _ball = nullptr;
    Platform::TrailRenderer* _renderer = nullptr;
    bool _ballSet = false;
    Platform::RoutineHandle _showing = 0;
    std::weak_ptr<const void> _ballLifetime;
    // Between a stage or level change's start and its end.
    bool _changing = false;
};

} // namespace Ball
