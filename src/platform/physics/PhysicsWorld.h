#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class PhysicsBody;

// The rigid-body world: bodies, fixed steps, contact and trigger events, and queries.
//
// Pairs and events. Two bodies pair when their layers collide (SetLayerCollision) and both detect
// collisions. Two bodies that are each static or kinematic raise nothing unless one is a trigger, in
// which case they raise trigger events. A pair with a trigger raises TriggerEnter/TriggerExit,
// any other ContactBegin/ContactEnd; each once per transition, ordered by the bodies' ids.
// Disabling a body ends its pairs: their End/Exit events come after the next Step. Destroying a body
// drops its pairs silently (the body is gone by then).
//
// Bodies and ids. CreateBody gives a body whose address holds until DestroyBody frees it, at once. What
// holds a body past the call at hand (a collider, an event, a game piece across frames) holds its
// BodyId and resolves it when it needs the body: an id whose body was destroyed resolves to nothing,
// also once its place in the table serves a newer body.
//
// The world is locked while it steps: making or destroying a body then is a mistake of the caller
// (an assertion; nothing of the game's runs inside a step, the events come after it).
//
// Queries see every enabled body, asleep or settled, triggers included unless masked out.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsBody* CreateBody(const BodyDesc& desc);
    void DestroyBody(PhysicsBody* body);
    // The id must name a live body of this world: a stale one is a mistake of the caller.
    void DestroyBody(BodyId id);
    std::size_t BodyCount() const;
    // The live body the id names, or null: a null id, or one whose body was destroyed.
    PhysicsBody* Find(BodyId id) const;
    bool IsValid(BodyId id) const { return Find(id) != nullptr; }
    // Checks the world's own bookkeeping (the table of bodies and its generations, each body's place in
    // the world's lists and in Bullet's) and fails an assertion at the first broken rule. In builds with
    // assertions it runs by itself before a step that follows a change of the bodies.
    void Validate() const;

    // One fixed step; then Events() holds what changed in it.
    void Step(float dt);
    const std::vector<ContactEvent>& Events() const;
    // Builds the broadphase pairs and contacts of a freshly loaded stage and lets the bodies that
    // rest on a face on something unmoving settle at once, so the first steps cost no more than the
    // others. Call after loading; it does not advance time.
    void Prewarm();

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    const PhysicsSettings& Settings() const;

    PhysicsLayers& Layers();
    const PhysicsLayers& Layers() const;
    // Layer collision matrix; every pair collides by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // The enabled bodies whose colliders overlap or touch the volume, ordered by id.
    void OverlapSphere(Vector3 centre, float radius, std::uint32_t layerMask, std::vector<PhysicsBody*>& out);
    void OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation, std::uint32_t layerMask,
                    std::vector<PhysicsBody*>& out);
    // Nearest hit along the way; a sphere cast ignores colliders the sphere starts in.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    std::uint32_t layerMask, RaycastHit& hit);

    // Awake (simulated) dynamic bodies right now; for diagnostics and the benchmark.
    int AwakeBodyCount() const;

    // Diagnostics (the developer menu's debug drawing). The i-th live body, i below BodyCount(); the
    // order changes when bodies go.
    const PhysicsBody& BodyAt(std::size_t i) const;
    // The contact points of the touching pairs after the last step: where, and the normal on the second
    // body. Fills `out` (cleared first).
    struct ContactPoint {
        Vector3 point;
        Vector3 normal;
    };
    void ContactPoints(std::vector<ContactPoint>& out) const;

    struct Impl;
    Impl& State() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
