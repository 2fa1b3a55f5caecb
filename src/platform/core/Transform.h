#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Platform {

class SceneObject;

// Placement of a scene object relative to its parent. The world pose is cached and recomputed on
// demand; any change marks this transform and every descendant dirty, which also tells the physics
// layer that their bodies must be moved.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return _owner; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Product of the local scales up the hierarchy (rotation ignored).
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 axis, float degrees); // about a world axis through the pivot
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    // Set by the physics layer after a step: moves the object without flagging its own body for a teleport.
    void SetPoseFromPhysics(Vector3 p, Quaternion r);
    bool PhysicsDirty() const { return _physicsDirty; }
    void ClearPhysicsDirty() { _physicsDirty = false; }

    // Called by SceneObject when the parent changes.
    void MarkDirty();

private:
    void UpdateCache() const;

    SceneObject& _owner;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};

    mutable bool _cacheValid = false;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale{1, 1, 1};
    mutable Matrix4x4 _localToWorld;
    bool _physicsDirty = true;
};

} // namespace Platform
