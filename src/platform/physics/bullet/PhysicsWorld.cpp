/*
 * Forwards the public calls on a world to its Bullet side and turns ids and pointers into bodies
 * on the way. Arguments that could index out of the layer table or poison gravity are stopped here
 * with a warning. Changing a layer rule also rebuilds the affected pairs, because a pair is
 * filtered when it forms. The remaining work is read-only walks over the bodies and over Bullet's
 * manifolds.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/PhysicsWorldImpl.h"

#include <cmath>
#include <string>

namespace Platform {

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : _impl(std::make_unique<Impl>(*this, settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsBody* PhysicsWorld::CreateBody(const BodyDesc& desc) {
    return _impl->Create(desc);
}

// Null is accepted and does nothing. A body of another world is refused, as its index and id refer
// to that world's lists.
void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (!body) return;
    if (&body->World() != this) return Log::Warning("PhysicsWorld: body belongs to another world");
    _impl->Destroy(body->State());
}

// A stale id is a caller's mistake here and fails the assertion; with assertions off it does
// nothing. Find takes the same id and answers null instead.
void PhysicsWorld::DestroyBody(BodyId id) {
    PhysicsBody::Impl* b = _impl->Resolve(id);
    KREVOLT_ASSERT(b != nullptr, "DestroyBody of an id that names no live body of this world");
    if (b) _impl->Destroy(*b);
}

PhysicsBody* PhysicsWorld::Find(BodyId id) const {
    PhysicsBody::Impl* b = _impl->Resolve(id);
    return b ? b->self : nullptr;
}

void PhysicsWorld::Validate() const {
    _impl->Validate();
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}
void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return _impl->events;
}
void PhysicsWorld::Prewarm() {
    _impl->Prewarm();
}
Vector3 PhysicsWorld::Gravity() const {
    return FromBt(_impl->world->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!(std::isfinite(gravity.x) && std::isfinite(gravity.y) && std::isfinite(gravity.z)))
        return Log::Warning("PhysicsWorld: gravity is not finite; ignored");
    _impl->SetGravity(gravity);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return _impl->settings;
}
PhysicsLayers& PhysicsWorld::Layers() {
    return _impl->layers;
}
const PhysicsLayers& PhysicsWorld::Layers() const {
    return _impl->layers;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= PhysicsLayers::COUNT || b >= PhysicsLayers::COUNT)
        return Log::Warning("PhysicsWorld: layer pair " + std::to_string(a) + "/" + std::to_string(b) +
                            " out of range; ignored");
    if (GetLayerCollision(a, b) == collide) return;
    // The matrix is kept symmetrical by setting both halves, since ShouldPair reads only one of
    // them. Layers 3 and 5 use bit 5 of row 3 and bit 3 of row 5; equal layers write the same bit
    // twice.
    auto set = [this, collide](int x, int y) {
        auto& row = _impl->layerMatrix[static_cast<std::size_t>(x)];
        row = collide ? (row | (1u << y)) : (row & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    // Rebuild the pairs of the bodies on the two layers.
    for (auto& body : _impl->bodies) {
        PhysicsBody::Impl& s = body->State();
        if (s.desc.layer == a || s.desc.layer == b) _impl->Refresh(s);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= PhysicsLayers::COUNT || b >= PhysicsLayers::COUNT) return false;
    return ((_impl->layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

// The list from MaybeAwake may still hold bodies that have gone to sleep or settled, so each one
// is tested as in the walk over all bodies, and both ways give the number of bodies that really
// are awake.
int PhysicsWorld::AwakeBodyCount() const {
    int n = 0;
    auto count = [&n](const PhysicsBody::Impl& s) {
        if (s.Dynamic() && s.inWorld && !s.settled && s.rigid->isActive()) ++n;
    };
    if (_impl->settings.bulletStepping) {
        for (const auto& body : _impl->bodies)
            count(body->State());
    } else {
        for (const btCollisionObject* o : _impl->world->MaybeAwake())
            count(*BodyOf(o));
    }
    return n;
}

const PhysicsBody& PhysicsWorld::BodyAt(std::size_t i) const {
    KREVOLT_ASSERT(i < _impl->bodies.size(), "BodyAt past the live bodies");
    return *_impl->bodies[i];
}

// Bullet keeps points for shapes that are close but apart, with a positive distance. Those are
// skipped, so a point at 0.01 is left out and one at 0 or -0.01 is reported. The output is cleared
// first and its capacity reused.
void PhysicsWorld::ContactPoints(std::vector<ContactPoint>& out) const {
    out.clear();
    btDispatcher& dispatcher = *_impl->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& p = manifold->getContactPoint(c);
            if (p.getDistance() > 0.0f) continue; // near, not touching
            out.push_back(ContactPoint{FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB)});
        }
    }
}

} // namespace Platform
