#include "platform/physics/Collider.h"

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
Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
} // namespace

void Collider::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    if (_body) _body->SetTrigger(trigger);
}

void Collider::SetMaterial(PhysicMaterial material) {
    _material = std::move(material);
    if (_body) _body->SetMaterial(_material);
}

void Collider::SetCenter(Vector3 c) {
    _center = c;
    if (_body) {
        // The centre is part of the shape: rebuild the body.
        DestroyBody();
        if (IsActiveAndEnabled()) CreateBody();
    }
}

Bounds Collider::Bounds() const {
    if (_body) return _body->WorldBounds();
    const Transform& t = GetTransform();
    Vector3 he = Vector3::Scale(LocalHalfExtents(), AbsScale(t.LossyScale()));
    return {t.TransformPoint(_center), he};
}

void Collider::OnEnable() {
    if (!_body) {
        CreateBody();
        return;
    }
    // While inactive the object may have been moved or rescaled: come back as it is now.
    if (!(AbsScale(GetTransform().LossyScale()) == _bodyScale)) RefreshShape();
    _body->SetPose(GetTransform().Position(), GetTransform().Rotation());
    GetTransform().ClearPhysicsDirty();
    _body->SetEnabled(true);
}

void Collider::OnDisable() {
    if (_body) _body->SetEnabled(false);
}

void Collider::OnDestroy() {
    DestroyBody();
}

void Collider::CreateBody() {
    PhysicsScene& scene = GetEngine().Physics();
    _rigidbody = Object().GetComponent<Rigidbody>();
    BodyDesc desc;
    const Transform& t = GetTransform();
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
    _body = scene.World().CreateBody(desc);
    GetTransform().ClearPhysicsDirty();
    scene.Register(*this);
}

void Collider::DestroyBody() {
    if (!_body) return;
    GetEngine().Physics().Unregister(*this);
    _body->user = nullptr;
    GetEngine().Physics().World().DestroyBody(_body);
    _body = nullptr;
    if (_rigidbody && _rigidbody->_collider == this) _rigidbody->_collider = nullptr;
}

void Collider::RefreshShape() {
    if (!_body) return;
    BodyDesc desc;
    _bodyScale = AbsScale(GetTransform().LossyScale());
    FillShape(desc, _bodyScale);
    if (desc.shape == BodyShape::Box)
        _body->SetHalfExtents(desc.halfExtents);
    else
        _body->SetRadius(desc.radius);
}

void Collider::SyncFromTransform() {
    Transform& t = GetTransform();
    if (!t.PhysicsDirty()) return;
    t.ClearPhysicsDirty();
    if (!(AbsScale(t.LossyScale()) == _bodyScale)) RefreshShape();
    _body->SetPose(t.Position(), t.Rotation());
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    RefreshShape();
}

void BoxCollider::FillShape(BodyDesc& desc, Vector3 s) const {
    desc.shape = BodyShape::Box;
    desc.halfExtents = Vector3::Scale(_size * 0.5f, s);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshShape();
}

void SphereCollider::FillShape(BodyDesc& desc, Vector3 s) const {
    desc.shape = BodyShape::Sphere;
    desc.radius = _radius * std::max({s.x, s.y, s.z});
}

} // namespace Platform
