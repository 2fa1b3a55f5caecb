#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/PhysicMaterial.h"

#include <cstdint>
#include <memory>

namespace Platform {

class PhysicsWorld;

// A collider, with or without a rigid body, owned by a PhysicsWorld (PhysicsWorld::CreateBody and
// DestroyBody). Its address stays valid until it is destroyed; hold its Id() to keep it longer.
//
// Mass: a mass of 0 (or less) is accepted and becomes MINIMUM_MASS, so the body no longer pushes what
// it meets and is pushed by everything.
//
// Sleeping and settling: a body that rests sleeps or settles (PhysicsSettings). Every call that moves
// it (velocities, forces, explosions, poses, MovePosition) wakes it first, and so does a body that
// strikes it; the caller never has to wake a body by hand.
class PhysicsBody {
public:
    static constexpr float MINIMUM_MASS = 0.001f;

    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
    ~PhysicsBody();

    // The id that names it in its world (PhysicsWorld::Find).
    BodyId Id() const;
    // Creation order within the world, never reused; contact events and query results are ordered by it.
    std::uint32_t Sequence() const;
    PhysicsWorld& World() const;
    void* user = nullptr;

    BodyType Type() const;
    BodyShape Shape() const;
    bool IsDynamic() const; // rigid and not kinematic

    // Pose of the pivot. Setting teleports: no velocity is gained and nothing is pushed.
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPose(Vector3 position, Quaternion rotation);
    // Axis-aligned world bounds of the collider.
    Bounds WorldBounds() const;

    float Mass() const;
    void SetMass(float mass);
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const; // radians per second
    void SetAngularVelocity(Vector3 w);
    float LinearDamping() const;
    void SetLinearDamping(float d);
    float AngularDamping() const;
    void SetAngularDamping(float d);
    bool UseGravity() const;
    void SetUseGravity(bool on);

    // A kinematic body ignores forces and is moved by its pose or MovePosition; it pushes dynamic
    // bodies. Switching keeps the pose; a body made dynamic starts at rest.
    bool IsKinematic() const;
    void SetKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    BodyDetectionMode DetectionMode() const;
    void SetDetectionMode(BodyDetectionMode mode);
    // Off: the body meets nothing and raises no events; queries still find it.
    bool DetectCollisions() const;
    void SetDetectCollisions(bool on);
    bool AllowSettling() const;
    void SetAllowSettling(bool on);

    bool IsTrigger() const;
    void SetTrigger(bool trigger);
    // Box half extents and sphere radius; changes take effect at once.
    Vector3 HalfExtents() const;
    void SetHalfExtents(Vector3 halfExtents);
    float Radius() const;
    void SetRadius(float radius);
    Vector3 Center() const;

    // A disabled body leaves the world (its pairs end, see PhysicsWorld) and comes back with its pose.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Layer() const;
    void SetLayer(int layer);
    const PhysicMaterial& Material() const;
    void SetMaterial(const PhysicMaterial& material);

    // Asleep or settled: not simulated until something moves it.
    bool IsSleeping() const;
    bool IsSettled() const;
    void WakeUp();

    void AddVelocityChange(Vector3 dv);
    // Velocity change of the whole body as if the matching impulse struck at a world point.
    void AddVelocityChangeAtPosition(Vector3 dv, Vector3 worldPoint);
    // Forces act over the next step only.
    void AddForce(Vector3 force);
    void AddAcceleration(Vector3 acceleration);
    // A force over the next step along centre→body, of size power × (1 − distance / radius), zero
    // beyond radius; a radius of 0 gives the full power at any distance. No upward modifier.
    void AddExplosionForce(float power, Vector3 centre, float radius);
    // Kinematic: moves to `position` during the next step, pushing what is in the way. Dynamic:
    // teleports, as SetPosition.
    void MovePosition(Vector3 position);

    struct Impl;
    Impl& State() { return *_impl; }
    const Impl& State() const { return *_impl; }

private:
    friend class PhysicsWorld;
    explicit PhysicsBody(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
