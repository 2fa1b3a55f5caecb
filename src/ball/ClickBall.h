#pragma once

#include "ball/FireArgs.h"
#include "ball/HitArgs.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Gradient.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/PointerHandlers.h"

#include <vector>

namespace Platform {
class Camera;
class Collider;
class IHaptics;
class Material;
class MeshRenderer;
class Rigidbody;
class SphereCollider;
class TrailRenderer;
} // namespace Platform
namespace Playfield {
class IStageCamera;
}
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class ISoundManager;
}

namespace Ball {

class BallHelper;
class DirectionIndicator;

// The ball the player throws: pressed, dragged away from like a slingshot and released, it flies at
// a fixed speed opposite to the drag. At its first standing domino it stops and pushes the dominoes
// near it away. One ball object serves one try.
class ClickBall : public Platform::Component,
                  public Platform::IBeginDragHandler,
                  public Platform::IDragHandler,
                  public Platform::IEndDragHandler {
public:
    // The pointer drag is caught on a collider this many times the ball's own.
    static constexpr float DRAG_COLLIDER_SCALE = 50.0f;
    // Below this height the ball has left the table.
    static constexpr float OUT_TABLE_HEIGHT = -5.0f;
    static constexpr float PUSH_SPEED = 4.0f;

    // Its collaborators, from the factory that makes it.
    void Init(DirectionIndicator& indicator, Playfield::IStageCamera& camService,
              const Remote::RemoteSettingsHandler& settings, Platform::Camera& camera,
              Sound::ISoundManager& soundManager, Platform::IHaptics& haptics);
    // What the template sets on the component.
    void SetParts(Platform::MeshRenderer* renderer, std::vector<Platform::TrailRenderer*> trails,
                  std::vector<BallHelper*> helpers);

    void SetStartPoint();
    // The pointer's place on the horizontal plane through the start point, at most indicatorMaximum
    // from it; the start point itself when the camera ray misses the plane.
    Platform::Vector3 ScreenToPlaneSpace() const;
    void Fire();
    // Fades the ball out and takes it out of play; once in its life.
    virtual void Hide();
    void KillAnim();
    void ShadowOff();
    void ShadowOn();

    void OnBeginDrag(const Platform::PointerEventData& data) override;
    void OnDrag(const Platform::PointerEventData& data) override;
    void OnEndDrag(const Platform::PointerEventData& data) override;

    bool HittedCell() const { return _hittedCell; }
    bool IsHiding() const { return _hiding; }
    bool IsFired() const { return _fired; }
    bool IsOutTable() const { return _outtable; }
    Platform::Vector3 StartPoint() const { return _startPoint; }
    float ColliderRadius() const { return _startColliderRadius; }
    float ForceMultiplier() const { return forceMultiplier; }
    void SetForceMultiplier(float f) { forceMultiplier = f; }
    const Platform::Gradient& TrailColor() const { return trailColor; }
    void SetTrailColor(const Platform::Gradient& g) { trailColor = g; }
    float ScanRadius() const { return _scanRadius; }
    DirectionIndicator* Indicator() const { return indicator; }
    Platform::Rigidbody* Body() const { return _rigidbody; }
    Platform::SphereCollider* Collider() const { return _collider; }
    // The pointer position the ball last heard of, in screen pixels from the top-left.
    Platform::Vector2 PointerPosition() const { return _pointer; }

    Platform::Event<ClickBall&, const FireArgs&> OnFired;
    Platform::Event<ClickBall&, const HitArgs&> OnHit;
    Platform::Event<ClickBall&> OnHide;
    Platform::Event<ClickBall&> OnPositionSet;
    Platform::Event<ClickBall&> OnOutTable;
    Platform::Event<ClickBall&> OnStartDrag;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    std::vector<Platform::TrailRenderer*> _trails;
    float forceMultiplier = 40.0f;
    DirectionIndicator* indicator = nullptr;
    Platform::Gradient trailColor;
    Playfield::IStageCamera* _camService = nullptr;
    const Remote::RemoteSettingsHandler* _settings = nullptr;
    Platform::Camera* _camera = nullptr;
    std::vector<BallHelper*> _helpers;
    Platform::Rigidbody* _rigidbody = nullptr;
    Platform::MeshRenderer* _renderer = nullptr;
    Platform::SphereCollider* _collider = nullptr;
    Platform::Material* _material = nullptr;
    bool _hiding = false;
    bool _hittedCell = false;
    Platform::Vector3 _startPoint;
    bool _fired = false;
    Platform::Sequence _hideAnimation;
    bool _outtable = false;
    Sound::ISoundManager* _soundManager = nullptr;
    float _startColliderRadius = 0.5f;
    float _scanRadius = 1.0f;
    bool _onDisabling = false;

private:
    void PushNearDominoes();
    void CountFirstHit(const Platform::Collision& collision);
    void SetTrailsActive(bool on);
    float MaximumDrag() const;

    Platform::IHaptics* _haptics = nullptr;
    Platform::Vector2 _pointer;
    std::vector<Platform::Collider*> _scan; // kept between hits, so a push allocates nothing
};

} // namespace Ball
