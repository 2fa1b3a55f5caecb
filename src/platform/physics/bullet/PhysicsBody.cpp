/*
 * Turns reads and changes of one body into work on its Bullet object. The settings in force are
 * kept in desc, which holds even when Bullet holds something else: a settled body has zero mass in
 * Bullet while desc keeps the real one. Setters refuse bad numbers with a warning, store the value
 * in desc, then hand it to the Bullet object or to the world. Changes of shape, kind or pair rules
 * take the body out of the world and put it back, and pushes on a dynamic body wake it before they
 * act.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/PhysicsWorldImpl.h"

#include <cmath>

namespace Platform {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A refused value leaves the body as it was: callers return at once on false, before they store or
// wake anything.
bool Check(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    Log::Warning(std::string("PhysicsBody: ") + what + " is not finite; ignored");
    return false;
}

} // namespace

// The offset is applied in the body's own frame, so it turns with the body. A pivot at (10, 0, 0)
// turned half a turn about Z, with desc.center at (0, 1, 0), gives a Bullet origin of (10, -1, 0).
btTransform PhysicsBody::Impl::PivotToBullet(Vector3 position, Quaternion rotation) const {
    btTransform t(ToBt(rotation), ToBt(position));
    return t * btTransform(btQuaternion::getIdentity(), ToBt(desc.center));
}

// Undoes PivotToBullet by taking the turned offset off Bullet's origin. From (10, -1, 0), with the
// offset turned to (0, -1, 0), it gets (10, 0, 0) back.
Vector3 PhysicsBody::Impl::PivotPosition() const {
    const btTransform& t = object->getWorldTransform();
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(desc.center));
}

PhysicsBody::PhysicsBody(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PhysicsBody::~PhysicsBody() = default;

BodyId PhysicsBody::Id() const {
    return _impl->handle;
}
std::uint32_t PhysicsBody::Sequence() const {
    return _impl->sequence;
}
PhysicsWorld& PhysicsBody::World() const {
    return *_impl->facade;
}
BodyType PhysicsBody::Type() const {
    return _impl->desc.type;
}
BodyShape PhysicsBody::Shape() const {
    return _impl->desc.shape;
}
bool PhysicsBody::IsDynamic() const {
    return _impl->Dynamic();
}

Vector3 PhysicsBody::Position() const {
    return _impl->PivotPosition();
}
Quaternion PhysicsBody::Rotation() const {
    return FromBt(_impl->object->getWorldTransform().getRotation());
}
void PhysicsBody::SetPosition(Vector3 position) {
    SetPose(position, Rotation());
}
void PhysicsBody::SetRotation(Quaternion rotation) {
    SetPose(Position(), rotation);
}

// Both parts are checked before anything moves, so a bad rotation also stops a good position.
// SetPosition and SetRotation come through here with the other half read back from Bullet.
void PhysicsBody::SetPose(Vector3 position, Quaternion rotation) {
    if (!Check(position, "position")) return;
    // The dot product is the squared length, so 1e-8 refuses quaternions shorter than about 1e-4,
    // which have no usable direction once normalised. Longer ones need not be unit length.
    if (!(std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
          std::isfinite(rotation.w)) ||
        Quaternion::Dot(rotation, rotation) < 1e-8f) {
        Log::Warning("PhysicsBody: rotation is not a rotation; ignored");
        return;
    }
    _impl->world->Teleport(*_impl, _impl->PivotToBullet(position, rotation.Normalized()));
}

// Computed from the shape and the current pose rather than from the broadphase, so it also answers
// for a body that is out of the world.
Bounds PhysicsBody::WorldBounds() const {
    btVector3 lo, hi;
    _impl->shape->getAabb(_impl->object->getWorldTransform(), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

float PhysicsBody::Mass() const {
    return _impl->rigid ? _impl->EffectiveMass() : 0.0f;
}

// The value is stored even for a static or kinematic body, so a kinematic one takes it when
// SetKinematic makes it dynamic. Zero and negative masses are accepted here and raised to
// MINIMUM_MASS by EffectiveMass.
void PhysicsBody::SetMass(float mass) {
    if (!std::isfinite(mass)) {
        Log::Warning("PhysicsBody: mass is not finite; ignored");
        return;
    }
    _impl->desc.mass = mass;
    if (!_impl->rigid || _impl->desc.kinematic) return;
    // Keep a settled body settled; it takes the new mass when it wakes.
    if (!_impl->settled) _impl->world->ApplyMassAndKind(*_impl);
}

Vector3 PhysicsBody::Velocity() const {
    return _impl->rigid && !_impl->settled ? FromBt(_impl->rigid->getLinearVelocity()) : Vector3{};
}

// The linear factor is 0 on a frozen axis and 1 on a free one, so the frozen part of the request
// is dropped: (3, 4, 0) with Y frozen becomes (3, 0, 0).
void PhysicsBody::SetVelocity(Vector3 v) {
    if (!_impl->Dynamic() || !Check(v, "velocity")) return;
    _impl->world->Wake(*_impl);
    _impl->rigid->setLinearVelocity(ToBt(v) * _impl->rigid->getLinearFactor());
}

Vector3 PhysicsBody::AngularVelocity() const {
    return _impl->rigid && !_impl->settled ? FromBt(_impl->rigid->getAngularVelocity()) : Vector3{};
}

void PhysicsBody::SetAngularVelocity(Vector3 w) {
    if (!_impl->Dynamic() || !Check(w, "angular velocity")) return;
    _impl->world->Wake(*_impl);
    _impl->rigid->setAngularVelocity(ToBt(w) * _impl->rigid->getAngularFactor());
}

float PhysicsBody::LinearDamping() const {
    return _impl->desc.linearDamping;
}
float PhysicsBody::AngularDamping() const {
    return _impl->desc.angularDamping;
}

// Bullet takes both dampings in one call, so the angular one is passed again from desc to keep it
// unchanged.
void PhysicsBody::SetLinearDamping(float d) {
    if (!std::isfinite(d) || d < 0) return Log::Warning("PhysicsBody: damping must be 0 or more; ignored");
    _impl->desc.linearDamping = d;
    if (_impl->rigid) _impl->rigid->setDamping(_impl->desc.linearDamping, _impl->desc.angularDamping);
}

void PhysicsBody::SetAngularDamping(float d) {
    if (!std::isfinite(d) || d < 0) return Log::Warning("PhysicsBody: damping must be 0 or more; ignored");
    _impl->desc.angularDamping = d;
    if (_impl->rigid) _impl->rigid->setDamping(_impl->desc.linearDamping, _impl->desc.angularDamping);
}

bool PhysicsBody::UseGravity() const {
    return _impl->desc.useGravity;
}

// The flag stops Bullet from handing the world's gravity to this body when it is added or when
// that gravity changes, and setGravity below replaces what the body has now. desc is set first
// because waking a settled body reads it to set gravity again.
void PhysicsBody::SetUseGravity(bool on) {
    _impl->desc.useGravity = on;
    if (!_impl->rigid) return;
    if (on)
        _impl->rigid->setFlags(_impl->rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        _impl->rigid->setFlags(_impl->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _impl->rigid->setGravity(on ? _impl->world->world->getGravity() : btVector3(0, 0, 0));
    _impl->world->Wake(*_impl);
}

bool PhysicsBody::IsKinematic() const {
    return _impl->desc.kinematic;
}

// The body leaves the world as its old kind and returns as the new one, because its pairs and its
// place in the world's lists depend on the kind. A disabled body only has its settings changed and
// stays out.
void PhysicsBody::SetKinematic(bool kinematic) {
    if (!_impl->rigid) {
        if (kinematic) Log::Warning("PhysicsBody: a static collider cannot be kinematic");
        return;
    }
    if (_impl->desc.kinematic == kinematic) return;
    PhysicsWorld::Impl& w = *_impl->world;
    bool was = _impl->inWorld;
    w.RemoveFromWorld(*_impl);
    _impl->desc.kinematic = kinematic;
    // A move still waiting was meant for the kinematic kind and must not shift the body once it is
    // dynamic.
    w.ClearMove(*_impl);
    w.ApplyMassAndKind(*_impl);
    // Any speed Bullet derived from kinematic moves, or the body had as a dynamic one, is dropped.
    // The change of kind starts it at rest, with both of Bullet's poses equal.
    _impl->rigid->setLinearVelocity(btVector3(0, 0, 0));
    _impl->rigid->setAngularVelocity(btVector3(0, 0, 0));
    _impl->rigid->setInterpolationWorldTransform(_impl->rigid->getWorldTransform());
    if (was) w.AddToWorld(*_impl);
}

RigidbodyConstraints PhysicsBody::Constraints() const {
    return _impl->desc.constraints;
}

void PhysicsBody::SetConstraints(RigidbodyConstraints constraints) {
    _impl->desc.constraints = constraints;
    _impl->world->ApplyConstraints(*_impl);
}

BodyDetectionMode PhysicsBody::DetectionMode() const {
    return _impl->desc.detectionMode;
}

void PhysicsBody::SetDetectionMode(BodyDetectionMode mode) {
    _impl->desc.detectionMode = mode;
    _impl->world->ApplyDetectionMode(*_impl);
}

bool PhysicsBody::DetectCollisions() const {
    return _impl->desc.detectCollisions;
}

// Pairs are filtered when they form, so a changed switch would leave existing pairs in place.
// Refresh drops them and lets ShouldPair decide again.
void PhysicsBody::SetDetectCollisions(bool on) {
    if (_impl->desc.detectCollisions == on) return;
    _impl->desc.detectCollisions = on;
    _impl->world->Refresh(*_impl);
}

bool PhysicsBody::AllowSettling() const {
    return _impl->desc.allowSettling;
}

// Turning settling off must also wake a body that has already settled, since nothing else here
// would give it back its mass.
void PhysicsBody::SetAllowSettling(bool on) {
    _impl->desc.allowSettling = on;
    if (!on) _impl->world->Wake(*_impl);
}

bool PhysicsBody::IsTrigger() const {
    return _impl->desc.isTrigger;
}

void PhysicsBody::SetTrigger(bool trigger) {
    if (_impl->desc.isTrigger == trigger) return;
    // Out of the world as what it was (a solid body leaving wakes what rested on it), back as what it is.
    PhysicsWorld::Impl& w = *_impl->world;
    const bool was = _impl->inWorld;
    w.RemoveFromWorld(*_impl);
    _impl->desc.isTrigger = trigger;
    int flags = _impl->object->getCollisionFlags();
    if (trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    _impl->object->setCollisionFlags(flags);
    if (was) w.AddToWorld(*_impl);
}

Vector3 PhysicsBody::HalfExtents() const {
    return _impl->desc.halfExtents;
}
float PhysicsBody::Radius() const {
    return _impl->desc.radius;
}
Vector3 PhysicsBody::Center() const {
    return _impl->desc.center;
}

// NaN passes the comparisons with 0, so Finite has to be asked first. A refused size leaves shape
// and desc untouched.
void PhysicsBody::SetHalfExtents(Vector3 h) {
    if (_impl->desc.shape != BodyShape::Box)
        return Log::Warning("PhysicsBody: not a box; half extents ignored");
    if (!Finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0)
        return Log::Warning("PhysicsBody: half extents must be positive; ignored");
    PhysicsWorld::Impl& w = *_impl->world;
    bool was = _impl->inWorld;
    w.RemoveFromWorld(*_impl);
    _impl->desc.halfExtents = h;
    // btBoxShape keeps its margin inside the extents; rebuild it rather than rescale.
    _impl->shape = std::make_unique<btBoxShape>(ToBt(h));
    // The assignment above has freed the old shape, so the object must name the new one before
    // anything reads it. The body is out of the world at this point, so no pair still works with
    // the old shape.
    _impl->object->setCollisionShape(_impl->shape.get());
    // Inertia and the sweep distances are derived from the size, so both are worked out again
    // before the body returns.
    w.ApplyMassAndKind(*_impl);
    w.ApplyDetectionMode(*_impl);
    if (was) w.AddToWorld(*_impl);
}

void PhysicsBody::SetRadius(float radius) {
    if (_impl->desc.shape != BodyShape::Sphere)
        return Log::Warning("PhysicsBody: not a sphere; radius ignored");
    if (!std::isfinite(radius) || radius <= 0)
        return Log::Warning("PhysicsBody: radius must be positive; ignored");
    PhysicsWorld::Impl& w = *_impl->world;
    bool was = _impl->inWorld;
    w.RemoveFromWorld(*_impl);
    _impl->desc.radius = radius;
    // The cast holds because desc.shape was checked to be a sphere above, and Create builds the
    // shape from that same field.
    static_cast<btSphereShape*>(_impl->shape.get())->setUnscaledRadius(radius);
    w.ApplyMassAndKind(*_impl);
    w.ApplyDetectionMode(*_impl);
    if (was) w.AddToWorld(*_impl);
}

bool PhysicsBody::Enabled() const {
    return _impl->desc.enabled;
}

// desc must change before the call, since AddToWorld turns away a body whose desc is not enabled.
void PhysicsBody::SetEnabled(bool enabled) {
    if (_impl->desc.enabled == enabled) return;
    _impl->desc.enabled = enabled;
    if (enabled)
        _impl->world->AddToWorld(*_impl);
    else
        _impl->world->RemoveFromWorld(*_impl);
}

int PhysicsBody::Layer() const {
    return _impl->desc.layer;
}

// The layer indexes the collision matrix and is a bit number within its rows, so a value out of
// range must not reach desc.
void PhysicsBody::SetLayer(int layer) {
    if (layer < 0 || layer >= PhysicsLayers::COUNT)
        return Log::Warning("PhysicsBody: layer " + std::to_string(layer) + " out of range; ignored");
    if (_impl->desc.layer == layer) return;
    _impl->desc.layer = layer;
    _impl->world->Refresh(*_impl);
}

const PhysicMaterial& PhysicsBody::Material() const {
    return _impl->desc.material;
}

// CombineMaterials reads these two values from the Bullet object when a contact point is added.
// The body is not woken, so one at rest stays at rest.
void PhysicsBody::SetMaterial(const PhysicMaterial& material) {
    _impl->desc.material = material;
    _impl->object->setFriction(material.friction);
    _impl->object->setRestitution(material.bounciness);
}

bool PhysicsBody::IsSettled() const {
    return _impl->settled;
}

// Static and kinematic bodies report false, although a static one is kept inactive in Bullet.
bool PhysicsBody::IsSleeping() const {
    return _impl->Dynamic() && (_impl->settled || !_impl->rigid->isActive());
}

void PhysicsBody::WakeUp() {
    _impl->world->Wake(*_impl);
}

void PhysicsBody::AddVelocityChange(Vector3 dv) {
    if (!_impl->Dynamic() || !Check(dv, "velocity change")) return;
    _impl->world->Wake(*_impl);
    btRigidBody& rb = *_impl->rigid;
    rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * rb.getLinearFactor());
}

// The impulse is the velocity change times the mass, so a hit through the centre changes the speed
// by exactly dv: mass 2 and dv 3 give an impulse of 6, and 6 / 2 is 3. A hit off the centre also
// spins the body.
void PhysicsBody::AddVelocityChangeAtPosition(Vector3 dv, Vector3 worldPoint) {
    if (!_impl->Dynamic() || !Check(dv, "velocity change") || !Check(worldPoint, "point")) return;
    _impl->world->Wake(*_impl);
    btRigidBody& rb = *_impl->rigid;
    rb.applyImpulse(ToBt(dv) * _impl->EffectiveMass(), ToBt(worldPoint) - rb.getCenterOfMassPosition());
}

void PhysicsBody::AddForce(Vector3 force) {
    if (!_impl->Dynamic() || !Check(force, "force")) return;
    _impl->world->Wake(*_impl);
    _impl->rigid->applyCentralForce(ToBt(force));
}

void PhysicsBody::AddAcceleration(Vector3 a) {
    if (!_impl->Dynamic() || !Check(a, "acceleration")) return;
    _impl->world->Wake(*_impl);
    // Bullet divides forces by the mass, so multiplying by it first makes the result the same for
    // light and heavy bodies.
    _impl->rigid->applyCentralForce(ToBt(a) * _impl->EffectiveMass());
}

// The push falls off in a straight line to nothing at the radius: power 100 with radius 10 gives
// 60 at distance 4. A radius of 0 means full power at any distance. A body out of reach returns
// before it is woken.
void PhysicsBody::AddExplosionForce(float power, Vector3 centre, float radius) {
    if (!_impl->Dynamic() || !Check(centre, "explosion centre")) return;
    if (!std::isfinite(power) || !std::isfinite(radius) || radius < 0)
        return Log::Warning(
            "PhysicsBody: explosion power and radius must be finite, radius 0 or more; ignored");
    Vector3 toBody = FromBt(_impl->rigid->getCenterOfMassPosition()) - centre;
    float distance = toBody.Magnitude();
    float size = power;
    if (radius > 0) {
        if (distance >= radius) return;
        size = power * (1.0f - distance / radius);
    }
    // At the very centre there is no direction to push along; push upwards.
    Vector3 dir = distance > 1e-5f ? toBody / distance : Vector3::Up();
    _impl->world->Wake(*_impl);
    _impl->rigid->applyCentralForce(ToBt(dir * size));
}

// A kinematic body is not moved here. Its target waits for the next step, so that Bullet sees a
// pose change and gives the body a speed that pushes others. A dynamic body is teleported instead,
// and a static one is ignored.
void PhysicsBody::MovePosition(Vector3 position) {
    if (!Check(position, "position") || !_impl->rigid) return;
    if (!_impl->desc.kinematic) return SetPosition(position);
    // The pivot target is turned into Bullet's centre with the rotation the body has now, and only
    // the origin is queued, so the move does not turn the body.
    btTransform t(_impl->rigid->getWorldTransform().getBasis(), ToBt(position));
    t = t * btTransform(btQuaternion::getIdentity(), ToBt(_impl->desc.center));
    _impl->world->QueueMove(*_impl, t.getOrigin());
}

} // namespace Platform
