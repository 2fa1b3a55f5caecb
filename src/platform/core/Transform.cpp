/*
 * Converts between local and world placement, with the local values as the source of truth.
 * Setters taking world values first translate them into the parent's space, then store them and
 * call MarkDirty, which invalidates the whole subtree. World getters go through UpdateCache, which
 * pulls the parent's values first, so a stale chain is recomputed from the top down on the first
 * read.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace Platform {

Transform* Transform::Parent() const {
    SceneObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    // Children of a clean-cached transform may still hold stale caches only if they were computed after
    // ours; so we always walk the subtree.
    _cacheValid = false;
    // Separate from the cache flag: reading the pose makes the cache valid again but leaves this
    // set until the physics side clears it.
    _physicsDirty = true;
    for (SceneObject* child : _owner.Children())
        child->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    // Normalized because Quaternion::Inverse merely negates x, y and z, which is the inverse only
    // at unit length.
    _localRotation = r.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::UpdateCache() const {
    if (_cacheValid) return;
    if (const Transform* parent = Parent()) {
        _worldRotation = (parent->Rotation() * _localRotation).Normalized();
        // The matrix applies the parent's scale and rotation as well: under an unrotated parent at
        // x = 10 with scale 2, a local x of 1 lands at 12.
        _worldPosition = parent->LocalToWorldMatrix().MultiplyPoint3x4(_localPosition);
        _lossyScale = Vector3::Scale(parent->LossyScale(), _localScale);
        _localToWorld =
            parent->LocalToWorldMatrix() * Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    } else {
        _worldRotation = _localRotation;
        _worldPosition = _localPosition;
        _lossyScale = _localScale;
        _localToWorld = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    }
    _cacheValid = true;
}

Vector3 Transform::Position() const {
    UpdateCache();
    return _worldPosition;
}
Quaternion Transform::Rotation() const {
    UpdateCache();
    return _worldRotation;
}
Vector3 Transform::LossyScale() const {
    UpdateCache();
    return _lossyScale;
}
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateCache();
    return _localToWorld;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The inverse is computed on each call, not cached.
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(world);
}

void Transform::SetPosition(Vector3 p) {
    if (const Transform* parent = Parent())
        _localPosition = parent->InverseTransformPoint(p);
    else
        _localPosition = p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion r) {
    // World rotation is parent * local, so the local one is the parent's inverse * world, in that
    // order.
    if (const Transform* parent = Parent())
        _localRotation = (Quaternion::Inverse(parent->Rotation()) * r).Normalized();
    else
        _localRotation = r.Normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    // Both local values from the parent's current pose, then one walk of the subtree (this runs for
    // every moving body after each physics step).
    if (const Transform* parent = Parent()) {
        _localPosition = parent->InverseTransformPoint(p);
        _localRotation = (Quaternion::Inverse(parent->Rotation()) * r).Normalized();
    } else {
        _localPosition = p;
        _localRotation = r.Normalized();
    }
    MarkDirty();
}

void Transform::SetPoseFromPhysics(Vector3 p, Quaternion r) {
    SetPositionAndRotation(p, r);
    // Must follow the call above, which sets the flag. Only this object's flag is cleared;
    // descendants stay flagged, as their bodies did not move with the step.
    _physicsDirty = false;
}

void Transform::Rotate(Vector3 axis, float degrees) {
    // Multiplying on the left turns about a world axis; on the right it would be a local one.
    SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

} // namespace Platform
