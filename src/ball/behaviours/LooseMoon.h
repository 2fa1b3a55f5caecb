#pragma once

#include "ball/BallHelper.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform {
class Collider;
class MeshRenderer;
class Rigidbody;
class SceneObject;
class TrailRenderer;
class Transform;
} // namespace Platform

namespace Ball {
class IBallStage;
}

namespace Ball::Behaviours {

class Rotator;

// A moon that circles the ball while it waits and is set loose at launch: it stays on the table, drops
// and fades away while the ball flies on.
class LooseMoon : public BallHelper {
public:
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float LOOSE_TRAIL_TIME = 0.1f;

    struct Parts {
        Platform::Transform* moonCenter = nullptr;
        Platform::Rigidbody* moonBody = nullptr;
        Platform::MeshRenderer* moonRenderer = nullptr;
        Platform::Collider* moonCollider = nullptr;
        Rotator* rotator = nullptr;
        std::vector<Platform::TrailRenderer*> trails;
    };
    void SetParts(Parts parts);
    void Init(IBallStage& levelService) { _levelService = &levelService; }

    void Reset() override;
    void OnDestroy() override;

    bool IsLoose() const { return _loose; }
    Platform::Transform* MoonCenter() const { return moonCenter; }

private:
    Platform::Transform* moonCenter = nullptr;
    Platform::Rigidbody* moonBody = nullptr;
    Platform::MeshRenderer* moonRenderer = nullptr;
    Platform::Collider* moonCollider = nullptr;
    Rotator* rotator = nullptr;
    std::vector<Platform::TrailRenderer*> trails;
    IBallStage* _levelService = nullptr;
    Platform::Tween _fade;
    bool _loose = false;
    // What was handed to the table, by lifetime: the grid may go before the ball does.
    std::vector<std::pair<Platform::SceneObject*, std::weak_ptr<const void>>> _handedOver;
};

} // namespace Ball::Behaviours
