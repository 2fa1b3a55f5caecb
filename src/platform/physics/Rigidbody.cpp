/*
 * Forwards calls to the physics body of the attached collider, which may not exist yet. Settings
 * such as mass, drag and constraints are stored in the component first and then passed on, so they
 * outlast a missing body. Velocities are not stored: without a body a set is dropped and a get
 * gives zero. Forces, velocity changes and MovePosition go through Acting, which logs a warning
 * when it first finds no body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace Platform {

// Looked up at each call and not kept, so no stale pointer stays here when the collider's body
// changes.
PhysicsBody* Rigidbody::Body() const {
    return _collider ? _collider->Body() : nullptr;
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (auto* b = Body()) b->SetMass(mass);
}

void Rigidbody::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    if (auto* b = Body()) b->SetKinematic(kinematic);
}

Vector3 Rigidbody::Velocity() const {
    auto* b = Body();
    return b ? b->Velocity() : Vector3{};
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (auto* b = Body()) b->SetVelocity(v);
}
Vector3 Rigidbody::AngularVelocity() const {
    auto* b = Body();
    return b ? b->AngularVelocity() : Vector3{};
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (auto* b = Body()) b->SetAngularVelocity(w);
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (auto* b = Body()) b->SetConstraints(constraints);
}
// The cast goes by number, so BodyDetectionMode has to give its values the same numbers as
// CollisionDetectionMode, from Discrete = 0 to ContinuousSpeculative = 3.
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _mode = mode;
    if (auto* b = Body()) b->SetDetectionMode(static_cast<BodyDetectionMode>(mode));
}
void Rigidbody::SetDetectCollisions(bool on) {
    _detectCollisions = on;
    if (auto* b = Body()) b->SetDetectCollisions(on);
}
void Rigidbody::SetDrag(float d) {
    _drag = d;
    if (auto* b = Body()) b->SetLinearDamping(d);
}
void Rigidbody::SetAngularDrag(float d) {
    _angularDrag = d;
    if (auto* b = Body()) b->SetAngularDamping(d);
}
void Rigidbody::SetUseGravity(bool on) {
    _useGravity = on;
    if (auto* b = Body()) b->SetUseGravity(on);
}

namespace {
// Takes the flag by reference so that the warning comes once and not at every push; later calls
// just return null, which the callers skip.
PhysicsBody* Acting(const Rigidbody& rb, bool& warned) {
    PhysicsBody* b = rb.Body();
    if (!b && !warned) {
        warned = true;
        Log::Warning("rigid body on \"" + rb.Object().Name() +
                     "\" has no enabled collider; forces are ignored");
    }
    return b;
}
} // namespace

void Rigidbody::AddVelocityChange(Vector3 dv) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->AddVelocityChange(dv);
}
void Rigidbody::AddVelocityChangeAtPosition(Vector3 dv, Vector3 worldPoint) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->AddVelocityChangeAtPosition(dv, worldPoint);
}
void Rigidbody::AddForce(Vector3 force) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->AddForce(force);
}
void Rigidbody::AddAcceleration(Vector3 a) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->AddAcceleration(a);
}
void Rigidbody::AddExplosionForce(float power, Vector3 centre, float radius) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->AddExplosionForce(power, centre, radius);
}
void Rigidbody::MovePosition(Vector3 position) {
    if (auto* b = Acting(*this, _warnedNoCollider)) b->MovePosition(position);
}
// Without a body the scene transform answers, so there is still a pose to read.
Vector3 Rigidbody::Position() const {
    auto* b = Body();
    return b ? b->Position() : GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    auto* b = Body();
    return b ? b->Rotation() : GetTransform().Rotation();
}
// No body counts as asleep.
bool Rigidbody::IsSleeping() const {
    auto* b = Body();
    return b ? b->IsSleeping() : true;
}

} // namespace Platform
