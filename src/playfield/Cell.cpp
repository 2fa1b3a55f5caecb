#include "playfield/Cell.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace Grid {

using Platform::Quaternion;
using Platform::Vector3;

void Cell::SetParts(Platform::Rigidbody* body, Platform::BoxCollider* collider,
                    Platform::MeshRenderer* renderer) {
    _rigidbody = body;
    _collider = collider;
    _renderer = renderer;
}

void Cell::Awake() {
    if (!_rigidbody) _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (!_collider) _collider = Object().GetComponent<Platform::BoxCollider>();
    if (!_renderer) _renderer = Object().GetComponentInChildren<Platform::MeshRenderer>(true);
}

void Cell::OnSpawned(const SerializedCell& data, Platform::Transform& grid,
                     Platform::MemoryPool<Cell>& pool) {
    _pool = &pool;
    coords = data.coords;
    color = data.color;
    emissionColor = data.emission;
    angle = data.angle;
    colorAfterFall = data.colorAfterFall;
    Object().SetParent(&grid.Object(), true);
    Reset();
}

void Cell::OnDespawned() {
    _pool = nullptr;
}

void Cell::Dispose() {
    OnFall.Clear();
    if (_rigidbody) {
        _rigidbody->SetKinematic(true);
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity({});
    }
    StopAllRoutines();
    Object().SetTag("domino");
    if (_pool) _pool->Despawn(*this);
}

void Cell::Reset(float) {
    if (!_rigidbody) _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (_rigidbody) _rigidbody->SetKinematic(true);
    StopAllRoutines();
    _isFlashing = false;
    if (_rigidbody) _rigidbody->SetMass(0.0f);
    Object().SetTag("domino");
    GetTransform().SetLocalPosition({coords.x, coords.z, coords.y});
    GetTransform().SetRotation(Quaternion::AngleAxis(angle, Vector3::Up()));
    _isPlaying = false;
    _fallCount = 0;
    _fallStartTime = 0.0f;
    if (_rigidbody) _rigidbody->SetMass(MassAtReset);
    SetColor(color, false);
    SetEmission(Platform::Color::Black());
}

void Cell::StartPlaying() {
    _fallCount = 0;
    _isPlaying = true;
}

void Cell::SetColor(Platform::Color c, bool forceUpdate) {
    color = c;
    _shownColor = colorAfterFall && !forceUpdate ? Platform::Color::White() : c;
    ApplyToRenderer();
}

void Cell::SetEmission(Platform::Color emission) {
    _shownEmission = emission;
    ApplyToRenderer();
}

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

void Cell::Update() {
    const Platform::Transform& t = GetTransform();
    const Vector3 e = t.EulerAngles();
    const Vector3 p = t.Position();
    const bool moved = std::fabs(e.z - _initialAngle) > fallTolerance ||
                       std::fabs(p.y - _initialYpos) > moveTolerance ||
                       std::fabs(p.x - _initialXpos) > moveTolerance;
    if (!moved) return;
    ++_fallCount;
    if (_fallCount < 2) return;
    const float now = GetEngine().GetTime().SceneTime();
    if (_fallCount == 2) {
        // The flash that marks a playing domino's fall belongs to the play-field behaviour.
        _fallStartTime = now;
    }
    _initialAngle = e.z;
    _initialYpos = p.y;
    _initialXpos = p.x;
    if (now - _fallStartTime < 0.6f || std::fabs(e.x) > 30.0f) OnFall.Raise(this, FallEventArgs::Empty);
}

} // namespace Grid
