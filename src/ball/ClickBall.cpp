/*
 * Runs a ball through its life: waiting to be dragged, launched, hitting things, and fading out.
 * Pointer events record the finger and drive the indicator, and releasing it calls Fire, which
 * turns the wide drag trigger into a real body and sends it off. From then on collisions, triggers
 * and the height check in Update act on it, guarded by flags so that the first hit, the domino
 * push, leaving the table and hiding are not repeated. Init has to come before any drag, since the
 * services it stores are used without null checks. Other components follow along through the
 * events raised here.
 */
#include "ball/ClickBall.h"

#include "ball/BallHelper.h"
#include "ball/DirectionIndicator.h"
#include "ball/HitHaptics.h"
#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/IHaptics.h"
#include "platform/tween/TweenManager.h"
#include "playfield/Crystal.h"
#include "playfield/IStageCamera.h"
#include "playfield/Obstacle.h"
#include "remote/RemoteSettingsHandler.h"
#include "sound/ISoundManager.h"

#include <utility>

namespace Ball {

using Platform::Vector3;

namespace {
// The arguments are copied into the coroutine, but the body is a plain pointer and must still
// exist when the wait ends. The routine is started on the ball, so SetStartPoint's StopAllRoutines
// cancels a change still pending.
Platform::Routine SetMassAfter(Platform::Rigidbody* body, float seconds, float mass) {
    co_await Platform::WaitForSeconds{seconds};
    body->SetMass(mass);
}
} // namespace

// Keeps only addresses, so everything passed in must outlive the ball.
void ClickBall::Init(DirectionIndicator& indicator_, Playfield::IStageCamera& camService,
                     const Remote::RemoteSettingsHandler& settings, Platform::Camera& camera,
                     Sound::ISoundManager& soundManager, Platform::IHaptics& haptics) {
    indicator = &indicator_;
    _camService = &camService;
    _settings = &settings;
    _camera = &camera;
    _soundManager = &soundManager;
    _haptics = &haptics;
}

// Null entries in either list are skipped where they are used, and a null renderer makes Awake
// search the children for one.
void ClickBall::SetParts(Platform::MeshRenderer* renderer, std::vector<Platform::TrailRenderer*> trails,
                         std::vector<BallHelper*> helpers) {
    _renderer = renderer;
    _trails = std::move(trails);
    _helpers = std::move(helpers);
}

void ClickBall::Awake() {
    _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    _collider = Object().GetComponent<Platform::SphereCollider>();
    if (!_renderer) _renderer = Object().GetComponentInChildren<Platform::MeshRenderer>(true);
    if (_renderer) _material = &_renderer->material();
    _startPoint = GetTransform().Position();
    // Has to be read before Start enlarges the collider; Fire restores this value.
    if (_collider) _startColliderRadius = _collider->Radius();
    // The scan list is cleared and refilled on use, so the reserved room spares allocations during
    // a collision.
    _scan.reserve(32);
    if (!_rigidbody || !_collider) Platform::Log::Warning("ball without a rigid body or a sphere collider");
}

void ClickBall::OnEnable() {
    SetTrailsActive(false);
}

void ClickBall::Start() {
    if (!_collider) return;
    // A trigger first, so the wide drag volume never stands in the world as a solid body (it would
    // wake every domino at rest within its reach). It only catches the pointer (queries find it) and
    // meets nothing until fired: no handler acts on a ball not yet fired, and on a large stage it would
    // pair with every domino of the table, all of them looked at again every step.
    if (_rigidbody) _rigidbody->SetDetectCollisions(false);
    _collider->SetIsTrigger(true);
    // The enlarged radius gives the finger a bigger target than the visible ball.
    _collider->SetRadius(_startColliderRadius * DRAG_COLLIDER_SCALE);
}

// Makes the ball ready to aim from where it stands now, so move it first: drags are measured from
// _startPoint and the aiming plane lies at its height.
void ClickBall::SetStartPoint() {
    StopAllRoutines();
    _onDisabling = false;
    _fired = false;
    _hittedCell = false;
    _startPoint = GetTransform().Position();
    OnPositionSet.Raise(*this);
}

float ClickBall::MaximumDrag() const {
    return _settings->IndicatorMaximum();
}

Vector3 ClickBall::ScreenToPlaneSpace() const {
    // Pointer y counts down from the top while the camera wants it from the bottom: on a screen
    // 1080 high, y = 200 becomes 880.
    const float bottomUp = static_cast<float>(_camera->PixelHeight()) - _pointer.y;
    const Platform::Ray ray = _camera->ScreenPointToRay(Platform::Vector2{_pointer.x, bottomUp});
    Vector3 hit;
    // A ray that misses the plane yields the start point, which Fire treats as having no
    // direction.
    if (!Platform::RayHorizontalPlane(ray, _startPoint.y, hit)) return _startPoint;
    const float maximum = MaximumDrag();
    const Vector3 offset = hit - _startPoint;
    // Beyond the limit the point is pulled back along the same line: with a maximum of 3, a finger
    // 5 units away counts as 3 units away.
    if (offset.Magnitude() > maximum) return _startPoint + offset.Normalized() * maximum;
    return hit;
}

void ClickBall::OnBeginDrag(const Platform::PointerEventData& data) {
    if (_fired) return;
    _pointer = data.position;
    indicator->Show();
    _haptics->Selection();
    OnStartDrag.Raise(*this);
}

void ClickBall::OnDrag(const Platform::PointerEventData& data) {
    if (_fired) return;
    _pointer = data.position;
    indicator->SetPoint(data.position);
}

void ClickBall::OnEndDrag(const Platform::PointerEventData& data) {
    if (_fired) return;
    _pointer = data.position;
    Fire();
}

void ClickBall::Fire() {
    _soundManager->BallFire();
    const Vector3 s = _startPoint;
    const Vector3 p = ScreenToPlaneSpace();
    const float minimum = _settings->IndicatorMinimum();
    const float drag = indicator->GetDistance();
    // Too short a drag cancels the shot. The body, the collider and _fired are still untouched
    // here, so the player can simply drag again.
    if (drag < minimum) {
        indicator->Hide();
        return;
    }
    // The drag only chooses the direction: every launch uses the curve's value at 1.
    const float power = indicator->EvaluatePower(1.0f);
    if (_collider) {
        // The radius shrinks before the trigger is switched off and collisions are switched on; in
        // another order the wide drag volume could stand in the world as a solid.
        _collider->SetRadius(_startColliderRadius);
        _collider->SetIsTrigger(false);
    }
    if (_rigidbody) _rigidbody->SetDetectCollisions(true);
    _haptics->Selection();
    _fired = true;
    // The ball flies away from the finger, like a slingshot: starting at the origin with the
    // finger at (2, 0, 0), the direction is (-1, 0, 0).
    const Vector3 towardsStart = s - p;
    // Below a length of about 0.000001 the direction stays zero, which avoids dividing by almost
    // nothing.
    const Vector3 direction = towardsStart.SqrMagnitude() > 1e-12f ? towardsStart.Normalized() : Vector3{};
    if (_rigidbody) {
        // Must come before the velocity change, since a kinematic body is not moved by forces or
        // impulses.
        _rigidbody->SetKinematic(false);
        _rigidbody->SetCollisionDetectionMode(Platform::CollisionDetectionMode::ContinuousDynamic);
        _rigidbody->AddVelocityChange(direction * (MaximumDrag() * power * forceMultiplier));
    }
    indicator->Hide();
    for (BallHelper* helper : _helpers)
        if (helper) helper->Reset();
    // Raised once the body is already moving and _fired is set, so listeners see a launched ball;
    // BallParticles starts its sparks here.
    OnFired.Raise(*this, FireArgs{});
    SetTrailsActive(true);
}

void ClickBall::Update() {
    // Only a launched ball can fall off, and _outtable keeps the event from being raised again on
    // each later frame below the limit.
    if (!_fired || _outtable || GetTransform().Position().y >= OUT_TABLE_HEIGHT) return;
    _outtable = true;
    OnOutTable.Raise(*this);
    Hide();
}

void ClickBall::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::SceneObject* other = collision.object;
    if (!other) return;
    // Stands before the first-hit check, so a ball that has already struck a wall still pushes the
    // dominoes it reaches later.
    if (!_hittedCell && other->CompareTag("domino")) PushNearDominoes();
    if (_onDisabling || !_fired || other->CompareTag("falledDomino")) return;
    // Touching the ground does not use up the first hit, so a ball rolling along it can still
    // score one on a wall or domino.
    if (collision.collider &&
        collision.collider->SharedMaterial().name.find("GroundPlane") != std::string::npos)
        return;
    CountFirstHit(collision);
}

void ClickBall::PushNearDominoes() {
    Platform::PhysicsScene& physics = GetEngine().Physics();
    const Vector3 ball = GetTransform().Position();
    _scan.clear();
    physics.OverlapSphere(ball, _scanRadius, physics.Layers().LayerMask("Domino"), _scan);
    for (Platform::Collider* c : _scan) {
        Platform::Rigidbody* b = c->AttachedRigidbody();
        if (!b) continue;
        const Vector3 d = c->GetTransform().Position();
        const Vector3 towardsBall = ball - d;
        const Vector3 u = towardsBall.SqrMagnitude() > 1e-12f ? towardsBall.Normalized() : Vector3{};
        // Clearing the old velocity makes the push the same whatever the domino was doing before.
        b->SetVelocity({});
        // The push acts half a unit towards the ball from the body and 0.3 above the collider's
        // position. With the ball at the origin and a domino at (2, 0, 0), that is (1.5, 0.3, 0),
        // pushed along positive x.
        Vector3 at = b->Position() + u * 0.5f;
        at.y = d.y + 0.3f;
        b->AddVelocityChangeAtPosition(u * -PUSH_SPEED, at);
    }
    // The ball stops where it struck, and the pushed dominoes carry the motion on.
    if (_rigidbody) _rigidbody->SetVelocity({});
    _hittedCell = true;
}

void ClickBall::CountFirstHit(const Platform::Collision& collision) {
    Platform::SceneObject& other = *collision.object;
    // Closes the way here for later collisions until SetStartPoint clears the flag.
    _onDisabling = true;
    // This is the squared speed, which the listeners, haptics and sounds all receive: 10 units a
    // second gives 100, and a table hit then shakes the camera by 0.02.
    const float v = _rigidbody ? _rigidbody->Velocity().SqrMagnitude() : 0.0f;
    OnHit.Raise(*this, HitArgs{other.Tag(), v});
    if (auto haptic = Helpers::HitHaptic(v)) _haptics->Play(*haptic);
    if (other.CompareTag("table")) {
        _camService->Shake(v * 0.0002f, 0.5f, 2.5f);
        _soundManager->BorderHit(v);
        return;
    }
    if (other.CompareTag("wall") || other.CompareTag("movingWall")) _soundManager->WallHit(v);
    if (auto* obstacle = other.GetComponent<Playfield::Obstacle>()) obstacle->Activate("ball");
}

void ClickBall::OnTriggerEnter(Platform::Collider& other) {
    if (!_fired) return;
    Platform::SceneObject& o = other.Object();
    if (o.CompareTag("crystal")) {
        // Searches upwards as well, so the collider may sit on a child of the crystal.
        if (auto* crystal = o.GetComponentInParent<Playfield::Crystal>()) crystal->Collect();
        return;
    }
    if (auto* obstacle = o.GetComponentInParent<Playfield::Obstacle>()) obstacle->Activate("ball");
}

void ClickBall::Hide() {
    if (_hiding) return;
    OnHide.Raise(*this);
    _hiding = true;
    if (_rigidbody) StartRoutine(SetMassAfter(_rigidbody, _settings->BallMassZeroTimer(), 0.0f));
    if (!_material) return;
    _material->SetBlend(Platform::BlendMode::Alpha);
    Platform::Material* material = _material;
    std::weak_ptr<const void> life = Object().Lifetime();
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // The look's other pieces fade in step with the ball's own material, each from its own alpha.
    std::vector<std::pair<Platform::Material*, float>> parts;
    // Each part's alpha is noted before the fade starts, because the tween overwrites it on every
    // step.
    for (Platform::MeshRenderer* part : _lookParts) {
        if (!part) continue;
        Platform::Material* m = &part->material();
        // A part that is already transparent keeps its own blend mode.
        if (!m->IsTransparent()) m->SetBlend(Platform::BlendMode::Alpha);
        parts.emplace_back(m, m->GetColor().a);
    }
    const float start = material->GetColor().a;
    Platform::Tween fade = tweens.Float(start, 0.0f, 1.0f, [material, parts, start](float a) {
        Platform::Color c = material->GetColor();
        c.a = a;
        material->SetColor(c);
        // Scales the parts by the ball's remaining share: from a start of 0.8, reaching 0.4 gives
        // 0.5, so a part that began at 0.5 is now at 0.25. A ball that starts at 0 gives 0 instead
        // of dividing by zero.
        const float share = start > 0.0f ? a / start : 0.0f;
        for (const auto& [m, alpha] : parts) {
            Platform::Color pc = m->GetColor();
            pc.a = alpha * share;
            m->SetColor(pc);
        }
    });
    _hideAnimation = tweens.CreateSequence();
    _hideAnimation.Append(fade).SetTarget(Platform::TweenTarget{this, life}).OnComplete([this, life] {
        // The ball may be destroyed during the fade, so its lifetime is checked before any member
        // is touched.
        if (life.expired()) return;
        if (_renderer) _renderer->SetEnabled(false);
        for (Platform::MeshRenderer* part : _lookParts)
            if (part) part->SetEnabled(false);
        if (_collider) _collider->SetEnabled(false);
        if (_rigidbody) {
            // Takes back what Fire did in reverse order: the collision mode first, then kinematic,
            // then collisions off.
            _rigidbody->SetCollisionDetectionMode(Platform::CollisionDetectionMode::ContinuousSpeculative);
            _rigidbody->SetKinematic(true);
            _rigidbody->SetDetectCollisions(false);
        }
    });
}

void ClickBall::KillAnim() {
    _hideAnimation.Kill();
}

void ClickBall::ShadowOff() {
    // Concerns shadows falling on the ball; the one it casts is unaffected.
    if (_renderer) _renderer->SetReceiveShadows(false);
}

void ClickBall::ShadowOn() {
    if (_renderer) _renderer->SetReceiveShadows(true);
}

void ClickBall::SetTrailsActive(bool on) {
    // Switches the trail's whole object, so anything else on that object goes on and off with it.
    for (Platform::TrailRenderer* trail : _trails)
        if (trail) trail->Object().SetActive(on);
}

} // namespace Ball
