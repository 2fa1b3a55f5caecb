#pragma once

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace Platform {

class PhysicsBody;
class Collider;

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// A dynamic or kinematic body for the collider on the same object. Values set before the body exists
// are kept and applied when it is created. Velocities are in units per second, angular ones in radians
// per second. A mass of 0 is accepted: the body then gets a tiny positive
// mass, so it no longer pushes what it meets and is pushed by everything.
class Rigidbody : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _kinematic; }
    // Switching keeps the pose; a kinematic body is moved by its transform and pushes dynamic bodies.
    void SetKinematic(bool kinematic);
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode DetectionMode() const { return _mode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool on);
    float Drag() const { return _drag; }
    void SetDrag(float d);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool on);

    void AddVelocityChange(Vector3 dv);
    void AddVelocityChangeAtPosition(Vector3 dv, Vector3 worldPoint);
    void AddForce(Vector3 force);
    void AddAcceleration(Vector3 acceleration);
    // A force over the next step, falling off linearly from `power` at `centre` to 0 at `radius`.
    void AddExplosionForce(float power, Vector3 centre, float radius);
    // Moves a kinematic body to `position` during the next physics step, pushing what is in the way.
    void MovePosition(Vector3 position);
    Vector3 Position() const;
    Quaternion Rotation() const;
    bool IsSleeping() const;

    // The body of the collider on the same object (none before it is enabled).
    PhysicsBody* Body() const;
    Collider* AttachedCollider() const { return _collider; }

private:
    friend class Collider;
    friend class PhysicsScene;
    Collider* _collider = nullptr;
    float _mass = 1.0f;
    bool _kinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _mode = CollisionDetectionMode::Discrete;
    bool _detectCollisions = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    mutable bool _warnedNoCollider = false;
};

} // namespace Platform
