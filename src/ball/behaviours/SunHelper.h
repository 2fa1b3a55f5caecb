#pragma once

#include "ball/BallHelper.h"
#include "platform/core/Event.h"
#include "platform/core/Vector3.h"

#include <memory>

namespace Platform {
class Camera;
class MeshRenderer;
class RenderComponent;
class Transform;
} // namespace Platform

namespace Ball {
class ClickBall;
class IBallStage;
} // namespace Ball

namespace Ball::Behaviours {

// A glow that follows the ball one unit in front of it towards the camera, lying on the table's grid
// rather than on the ball (so the ball's own spin and hops leave it alone); it fades when the ball
// hides and goes with the ball.
class SunHelper : public BallHelper {
public:
    static constexpr float SHINE_FADE_SECONDS = 2.0f;
    static constexpr float SPHERE_FADE_SECONDS = 1.5f;

    struct Parts {
        Platform::Transform* shinePlain = nullptr;          // the flat glow
        Platform::Transform* clickBall = nullptr;           // the ball's transform
        ClickBall* ball = nullptr;                          // the ball
        Platform::RenderComponent* shineRenderer = nullptr; // the glow's renderer
        Platform::MeshRenderer* shineSphere = nullptr;      // may be absent
    };
    void SetParts(const Parts& parts);
    void Init(IBallStage& levelService, Platform::Camera& camera) {
        _levelService = &levelService;
        _camera = &camera;
    }

    void Reset() override {}

    // Null once it is gone.
    Platform::Transform* Shine() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PositionSet();
    void Hidden();

    Platform::Transform* shinePlain = nullptr;
    Platform::Transform* clickBall = nullptr;
    ClickBall* ball = nullptr;
    Platform::RenderComponent* _shineRenderer = nullptr;
    Platform::MeshRenderer* shineSphere = nullptr;
    IBallStage* _levelService = nullptr;
    Platform::Camera* _camera = nullptr;
    Platform::Vector3 _camOffset;
    bool _posSet = false;
    std::weak_ptr<const void> _shineLife;
    Platform::Subscription _hideSubscription = 0;
    Platform::Subscription _positionSubscription = 0;
    bool _subscribed = false;
};

} // namespace Ball::Behaviours
