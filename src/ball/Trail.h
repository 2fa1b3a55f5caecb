#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace Platform {
class Material;
class Rigidbody;
class TrailRenderer;
class Transform;
} // namespace Platform
namespace Levels {
class GameFlowService;
}

namespace Ball {

class ClickBall;

// The scene's trail behind the ball in play: hidden while a stage or level changes and while a new
// ball settles in.
class Trail : public Platform::Component {
public:
    static constexpr float ShowDelay = 1.0f;

    void Init(Levels::GameFlowService* flowService) { _flowService = flowService; }
    void SetBall(ClickBall* ball);
    // What the game flow's stage and level changes call: hide now, and come back a second after.
    void OnChanging();
    void OnChanged();

    ClickBall* CurrentBall() const { return _ball; }
    Platform::TrailRenderer* Renderer() const { return _renderer; }

    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Routine ShowAfter(int steps);

    Platform::Rigidbody* ballBody = nullptr;
    Platform::Transform* ballTransform = nullptr;
    float speedMult = 1.0f;
    float rotMult = 1.0f;
    std::shared_ptr<Platform::Material> _mat;
    ClickBall* _ball = nullptr;
    Platform::TrailRenderer* _renderer = nullptr;
    Levels::GameFlowService* _flowService = nullptr;
    bool _ballSet = false;
    Platform::RoutineHandle _showing = 0;
};

} // namespace Ball
