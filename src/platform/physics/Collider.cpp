/*
 * Ties a scene object's collider to one body in the physics world and keeps the two in step. The
 * first enable builds the body from the transform, the material and any Rigidbody on the object;
 * later disables and enables only switch that body off and on. Setters store the value first and
 * then pass it to the body if there is one, so values set earlier are picked up at creation. A
 * change of size or scale reshapes the body in place, while a new centre needs a new body.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// A mirrored object has a negative scale, which would give negative extents: size 1 at scale -2
// must still give a half extent of 1.
Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
} // namespace

PhysicsBody* Collider::Body() const {
    if (!_bodyId) return nullptr;
    PhysicsBody* body = _world->Find(_bodyId);
    KREVOLT_ASSERT(body != nullptr, "a collider's body was destroyed by someone else");
    return body;
}

void Collider::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    if (PhysicsBody* body = Body()) body->SetTrigger(trigger);
}

void Collider::SetMaterial(PhysicMaterial material) {
    _material = std::move(material);
    if (PhysicsBody* body = Body()) body->SetMaterial(_material);
}

void Collider::SetCenter(Vector3 c) {
    _center = c;
    if (_bodyId) {
        // The centre is part of the shape: rebuild the body.
        DestroyBody();
        // While inactive no body is made here; the next OnEnable finds none and creates it with
        // the new centre.
        if (IsActiveAndEnabled()) CreateBody();
    }
}

Bounds Collider::Bounds() const {
    if (PhysicsBody* body = Body()) return body->WorldBounds();
    const Transform& t = GetTransform();
    Vector3 he = Vector3::Scale(LocalHalfExtents(), AbsScale(t.LossyScale()));
    return {t.TransformPoint(_center), he};
}

void Collider::OnEnable() {
    PhysicsBody* body = Body();
    if (!body) {
        CreateBody();
        return;
    }
    // While inactive the object may have been moved or rescaled: come back as it is now.
    if (!(AbsScale(GetTransform().LossyScale()) == _bodyScale)) RefreshShape();
    // The pose is set before the body is enabled, so it does not re-enter the world at its old
    // place. Clearing the flag spares the next sync the same work.
    body->SetPose(GetTransform().Position(), GetTransform().Rotation());
    GetTransform().ClearPhysicsDirty();
    body->SetEnabled(true);
}

void Collider::OnDisable() {
    if (PhysicsBody* body = Body()) body->SetEnabled(false);
}

void Collider::OnDestroy() {
    DestroyBody();
}

void Collider::CreateBody() {
    PhysicsScene& scene = GetEngine().Physics();
    _rigidbody = Object().GetComponent<Rigidbody>();
    BodyDesc desc;
    const Transform& t = GetTransform();
    // Kept so that later syncs can tell a change of scale from a mere move.
    _bodyScale = AbsScale(t.LossyScale());
    FillShape(desc, _bodyScale);
    desc.center = Vector3::Scale(_center, _bodyScale);
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.isTrigger = _isTrigger;
    desc.layer = Object().Layer();
    desc.material = _material;
    desc.user = this;
    if (_rigidbody) {
        desc.type = BodyType::Rigid;
        desc.kinematic = _rigidbody->_kinematic;
        desc.mass = _rigidbody->_mass;
        desc.linearDamping = _rigidbody->_drag;
        desc.angularDamping = _rigidbody->_angularDrag;
        desc.constraints = _rigidbody->_constraints;
        desc.detectionMode = static_cast<BodyDetectionMode>(_rigidbody->_mode);
        desc.detectCollisions = _rigidbody->_detectCollisions;
        desc.useGravity = _rigidbody->_useGravity;
        _rigidbody->_collider = this;
    } else {
        desc.type = BodyType::Static;
    }
    KREVOLT_ASSERT(!_bodyId, "a collider makes a second body");
    _world = &scene.World();
    // The id must be set before Register, since each registered collider is expected to have a
    // live body.
    _bodyId = _world->CreateBody(desc)->Id();
    GetTransform().ClearPhysicsDirty();
    scene.Register(*this);
}

void Collider::DestroyBody() {
    if (!_bodyId) return;
    // Unregistering comes first, while the id still resolves, so the scene's list does not hold a
    // collider without a body.
    GetEngine().Physics().Unregister(*this);
    if (PhysicsBody* body = Body()) {
        body->user = nullptr;
        _world->DestroyBody(body);
    }
    _bodyId = {};
    // The link is cleared only if it still points here: another collider on the same object may
    // have taken it over in CreateBody.
    if (_rigidbody && _rigidbody->_collider == this) _rigidbody->_collider = nullptr;
}

void Collider::RefreshShape() {
    PhysicsBody* body = Body();
    if (!body) return;
    const Vector3 scale = AbsScale(GetTransform().LossyScale());
    // An object shrunk to nothing (a pickup's vanishing tween) has no shape to give: it keeps its last
    // one until it has a size again, rather than asking for a body of size zero.
    if (!(std::min({scale.x, scale.y, scale.z}) > 0.0f)) return;
    // A scratch description: FillShape writes the shape and its dimensions, and the other fields
    // are not used.
    BodyDesc desc;
    _bodyScale = scale;
    FillShape(desc, _bodyScale);
    if (desc.shape == BodyShape::Box)
        body->SetHalfExtents(desc.halfExtents);
    else
        body->SetRadius(desc.radius);
}

void Collider::SyncFromTransform(PhysicsBody& body) {
    Transform& t = GetTransform();
    if (!t.PhysicsDirty()) return;
    t.ClearPhysicsDirty();
    if (!(AbsScale(t.LossyScale()) == _bodyScale)) RefreshShape();
    body.SetPose(t.Position(), t.Rotation());
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    RefreshShape();
}

void BoxCollider::FillShape(BodyDesc& desc, Vector3 s) const {
    desc.shape = BodyShape::Box;
    // Size (1, 2, 4) at scale (2, 1, 1) gives half extents (1, 1, 2).
    desc.halfExtents = Vector3::Scale(_size * 0.5f, s);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshShape();
}

void SphereCollider::FillShape(BodyDesc& desc, Vector3 s) const {
    desc.shape = BodyShape::Sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    desc.radius = _radius * std::max({s.x, s.y, s.z});
}

} // namespace Platform
