/*
 * Runs one domino from its pool through standing, falling and back. Spawning stores its data and
 * ends in Reset, which puts it upright in its place; StartPlaying then lets a fall flash and touch
 * things. Update compares each frame with a remembered pose, and the second frame that differs
 * counts as the start of the fall: it starts the flash, opens the way for trigger touches and
 * begins the OnFall reports. Dispose quiets the domino and hands it back to the pool.
 */
#include "playfield/Cell.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Crystal.h"
#include "playfield/Obstacle.h"

#include <cmath>

namespace Playfield {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

namespace {
Color LerpUnclamped(Color a, Color b, float t) {
    return a + (b - a) * t;
}
} // namespace

void Cell::SetParts(Platform::Rigidbody* body, Platform::BoxCollider* collider,
                    Platform::MeshRenderer* renderer) {
    _rigidbody = body;
    _collider = collider;
    _renderer = renderer;
}

// Only parts that SetParts has not given are looked up.
void Cell::Awake() {
    _touching.reserve(8);
    if (!_rigidbody) _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (!_collider) _collider = Object().GetComponent<Platform::BoxCollider>();
    if (!_renderer) _renderer = Object().GetComponentInChildren<Platform::MeshRenderer>(true);
}

// The body is looked up here as well, so this does not depend on Awake having run. It is made
// kinematic first, so physics does not move the domino while it is placed.
void Cell::OnSpawning(const SerializedCell& data, Platform::Transform&) {
    if (!_rigidbody) _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (_rigidbody) _rigidbody->SetKinematic(true);
    // The grid's third coordinate is the height: coords (3, 5, 0) become the local position (3, 0,
    // 5).
    GetTransform().SetLocalPosition({data.coords.x, data.coords.z, data.coords.y});
    GetTransform().SetRotation(Quaternion::AngleAxis(data.angle, Vector3::Up()));
}

void Cell::OnSpawned(const SerializedCell& data, Platform::Transform& grid,
                     Platform::MemoryPool<Cell>& pool) {
    KREVOLT_ASSERT(_pool == nullptr, "a domino is spawned while it is out of its pool");
    _pool = &pool;
    coords = data.coords;
    color = data.color;
    emissionColor = data.emission;
    angle = data.angle;
    colorAfterFall = data.colorAfterFall;
    Object().SetParent(&grid.Object(), true);
    // Comes last because it reads the fields set above and places the domino relative to its new
    // parent.
    Reset();
}

void Cell::OnDespawned() {
    _pool = nullptr;
}

// Listeners are dropped first, so the next user of this pooled domino does not inherit them.
// Without a pool the domino is only brought to rest.
void Cell::Dispose() {
    OnFall.Clear();
    if (_rigidbody) {
        _rigidbody->SetKinematic(true);
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity({});
    }
    StopAllRoutines();
    _flash.running = false;
    Object().SetTag("domino");
    if (_pool) _pool->Despawn(*this);
}

// Puts the domino back where its data says, with its flash and fall state cleared. The body is
// left kinematic.
void Cell::Reset(float) {
    if (!_rigidbody) _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (_rigidbody) _rigidbody->SetKinematic(true);
    StopAllRoutines();
    _flash.running = false;
    _isFlashing = false;
    if (_rigidbody) _rigidbody->SetMass(0.0f);
    Object().SetTag("domino");
    GetTransform().SetLocalPosition({coords.x, coords.z, coords.y});
    GetTransform().SetRotation(Quaternion::AngleAxis(angle, Vector3::Up()));
    _isPlaying = false;
    _setMoving = false;
    _fallCount = 0;
    _fallStartTime = 0.0f;
    if (_rigidbody) _rigidbody->SetMass(MASS_AT_RESET);
    SetColor(color, false);
    SetEmission(Platform::Color::Black());
}

void Cell::StartPlaying() {
    _fallCount = 0;
    _isPlaying = true;
}

// With `colorAfterFall` the domino shows white while `color` keeps the real one, which the flash
// brings out at its end. `forceUpdate` shows the real colour at once.
void Cell::SetColor(Platform::Color c, bool forceUpdate) {
    color = c;
    ShowColor(colorAfterFall && !forceUpdate ? Platform::Color::White() : c);
}

void Cell::ShowColor(Platform::Color shown) {
    _shownColor = shown;
    ApplyToRenderer();
}

void Cell::SetEmission(Platform::Color emission) {
    _shownEmission = emission;
    ApplyToRenderer();
}

// Both colours are written each time, so changing one keeps the other. The property ids are looked
// up only once.
void Cell::ApplyToRenderer() {
    if (!_renderer) return;
    static const int colorId = Platform::Material::PropertyToID("_Color");
    static const int emissionId = Platform::Material::PropertyToID("_Emission");
    Platform::MaterialPropertyBlock& block = _renderer->PropertyBlock();
    block.SetColor(colorId, _shownColor);
    block.SetColor(emissionId, _shownEmission);
}

void Cell::Start() {
    const Platform::Transform& t = GetTransform();
    _initialAngle = t.EulerAngles().z;
    _initialYpos = t.Position().y;
    _initialXpos = t.Position().x;
    _fallStartTime = GetEngine().GetTime().SceneTime();
    _fallCount = 0;
    SetColor(color, false);
}

void Cell::StartFlash(float time) {
    _isFlashing = true;
    // An emission colour with almost no alpha counts as not set, and the default flash is used.
    const Platform::Color flash = emissionColor.a > 0.01f ? emissionColor : DEFAULT_FLASH;
    _flash = {true, time, 0.0f, flash, color, flash * 0.5f};
    ShowColor(flash);
    SetEmission(_flash.peak);
    // The first step runs at elapsed 0, so it shows the full flash colour in this same frame.
    StepFlash();
}

// Fades from the flash colour to the domino's own and the glow to black. With a time of 0.4 and
// 0.1 elapsed, t is 0.25: a quarter of the way in colour, three quarters of the glow left. A time
// of 0 goes straight to the end without dividing.
void Cell::StepFlash() {
    if (_flash.elapsed < _flash.time) {
        const float t = _flash.elapsed / _flash.time;
        ShowColor(LerpUnclamped(_flash.from, _flash.to, t));
        SetEmission(LerpUnclamped(_flash.peak, Platform::Color::Black(), t));
        _flash.elapsed += GetEngine().GetTime().deltaTime;
        return;
    }
    _flash.running = false;
    ShowColor(_flash.to);
    SetEmission(Platform::Color::Black());
}

void Cell::Update() {
    if (_flash.running) StepFlash();
    const Platform::Transform& t = GetTransform();
    const Vector3 p = t.Position();
    // Off the table a domino would fall on for ever, every frame a movement that keeps the throw
    // going to its time limit: it is held where it is, out of sight, until the stage is set up again.
    if (p.y < OFF_TABLE_HEIGHT) {
        if (_rigidbody && !_rigidbody->IsKinematic()) {
            _rigidbody->SetVelocity({});
            _rigidbody->SetAngularVelocity({});
            _rigidbody->SetKinematic(true);
        }
        // A domino held below the table reports no more falls.
        return;
    }
    const Vector3 e = t.EulerAngles();
    // The roll is compared the short way round: a standing domino that trembles by a hundredth of a
    // degree across zero reads 0 then 359.99, which is no movement.
    const bool moved = std::fabs(Platform::Mathf::DeltaAngle(_initialAngle, e.z)) > FALL_TOLERANCE ||
                       std::fabs(p.y - _initialYpos) > MOVE_TOLERANCE ||
                       std::fabs(p.x - _initialXpos) > MOVE_TOLERANCE;
    if (!moved) return;
    // The first differing frame is only counted and the remembered pose stays, so a single twitch
    // starts nothing. The count is not cleared by a still frame in between.
    ++_fallCount;
    if (_fallCount < 2) return;
    const float now = GetEngine().GetTime().SceneTime();
    if (_fallCount == 2) {
        if (_isPlaying && !_isFlashing) StartFlash(FLASH_TIME);
        _fallStartTime = now;
        // Done once until the next Reset, even if StartPlaying sets the count back.
        if (_isPlaying && !_setMoving) {
            _setMoving = true;
            TouchStoodIn();
        }
    }
    // From here on each movement is measured from the last one, so a domino that has come to rest
    // stops reporting.
    _initialAngle = e.z;
    _initialYpos = p.y;
    _initialXpos = p.x;
    // Early in the fall every movement is reported; later only those of a domino pitched far
    // enough over.
    if (now - _fallStartTime < REPORT_ALL_TIME || std::fabs(e.x) > PITCHED_OVER)
        OnFall.Raise(this, FallEventArgs::Empty);
}

void Cell::OnCollisionEnter(const Platform::Collision& collision) {
    if (!collision.object || !collision.object->CompareTag("domino")) return;
    // Counted because several dominoes can touch at once: with two neighbours, losing one leaves 1
    // and the flag stays set.
    ++_collidingCount;
    _isCollidingWithOther = true;
}

void Cell::OnCollisionExit(const Platform::Collision& collision) {
    if (!collision.object || !collision.object->CompareTag("domino")) return;
    if (--_collidingCount <= 0) _isCollidingWithOther = false;
}

void Cell::OnTriggerEnter(Platform::Collider& other) {
    // A standing domino touches what it stands beside at set-up and again after every restart.
    if (_setMoving) Touch(other);
}

// A crystal is collected and goes no further; another object is activated if it is an Obstacle,
// which is how a falling domino sets off a Bomb.
void Cell::Touch(Platform::Collider& other) {
    Platform::SceneObject& o = other.Object();
    if (o.CompareTag("crystal")) {
        if (Crystal* crystal = o.GetComponent<Crystal>()) crystal->Collect();
        return;
    }
    if (Obstacle* obstacle = o.GetComponent<Obstacle>()) obstacle->Activate(ObstacleTouch::DOMINO);
}

// Triggers the domino already stood in sent their enter event before it moved, when it was
// ignored, and send no new one. They are therefore searched for when the fall starts.
void Cell::TouchStoodIn() {
    if (!_collider) return;
    const Platform::Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 size = _collider->Size();
    // The query takes half sizes in world units: a collider 2 high at scale 0.5 gives 2 * 0.5 *
    // 0.5 = 0.5.
    const Vector3 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f};
    _touching.clear();
    GetEngine().Physics().OverlapBox(t.TransformPoint(_collider->Center()), half, t.Rotation(),
                                     Platform::PhysicsLayers::ALL_LAYERS, _touching);
    for (Platform::Collider* c : _touching)
        if (c && c->IsTrigger()) Touch(*c); // queries see only enabled bodies
}

} // namespace Playfield
