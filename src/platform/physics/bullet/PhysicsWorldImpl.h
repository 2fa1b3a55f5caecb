#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/Broadphase.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/PairCache.h"
#include "platform/physics/bullet/PhysicsBodyImpl.h"
#include "platform/physics/bullet/TrackingDispatcher.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace Platform {

struct PhysicsWorld::Impl final : TrackingDispatcher::Listener, btOverlapFilterCallback {
    Impl(PhysicsWorld& facade, const PhysicsSettings& settings);
    ~Impl() override;

    // Bodies.
    PhysicsBody* Create(const BodyDesc& desc);
    void Destroy(PhysicsBody::Impl& b);
    PhysicsBody::Impl* Resolve(BodyId id) const;
    void Validate() const;
    void AddToWorld(PhysicsBody::Impl& b);
    void RemoveFromWorld(PhysicsBody::Impl& b);
    // Re-enters the world so that pairs are filtered again after a change of kind, layer or shape.
    void Refresh(PhysicsBody::Impl& b);
    void ApplyMassAndKind(PhysicsBody::Impl& b);
    void ApplyConstraints(PhysicsBody::Impl& b);
    void ApplyDetectionMode(PhysicsBody::Impl& b);
    void Settle(PhysicsBody::Impl& b);
    void Unsettle(PhysicsBody::Impl& b, bool insideStep);
    void Wake(PhysicsBody::Impl& b);
    void Teleport(PhysicsBody::Impl& b, const btTransform& t);
    // A kinematic move for the next step; cleared by a teleport or a change of kind.
    void QueueMove(PhysicsBody::Impl& b, const btVector3& target);
    void ClearMove(PhysicsBody::Impl& b);
    void WakeTouching(const btVector3& aabbMin, const btVector3& aabbMax, const btCollisionObject* except);

    // Stepping.
    void Step(float dt);
    void CollectTransitions();
    void Transition(btPersistentManifold& m);
    void SettlePass(float dt);
    void SettleIfStill(PhysicsBody::Impl& b, float dt);
    void PublishEvents();
    void Prewarm();
    void CheckWake(btBroadphasePair& pair, const btCollisionObject* active, const btCollisionObject* settled);
    bool ShouldPair(const PhysicsBody::Impl& a, const PhysicsBody::Impl& b) const;
    void SetGravity(Vector3 g);

    // Queries.
    void Overlap(const btCollisionShape& shape, const btTransform& t, std::uint32_t mask,
                 std::vector<PhysicsBody*>& out);

    // Bullet callbacks.
    void OnTouchingManifoldReleased(btPersistentManifold* manifold, std::uint8_t state) override;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    void Emit(ContactEventType type, PhysicsBody::Impl* a, PhysicsBody::Impl* b,
              const btPersistentManifold* m);

    PhysicsWorld& facade;
    PhysicsSettings settings;
    PhysicsLayers layers;
    std::array<std::uint32_t, PhysicsLayers::COUNT> layerMatrix{};

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<TrackingDispatcher> dispatcher;
    std::unique_ptr<PairCache> pairCache;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;

    // The live bodies, dense; the order of their creation, but for swaps on removal.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    // The table the ids index: a live body or an empty place, with the generation of its last body.
    struct Slot {
        PhysicsBody* body = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots; // empty places, the last freed taken first
    std::vector<PhysicsBody::Impl*> queuedMoves;
    std::uint32_t nextSequence = 1;
    float stepDt = 0.02f;
    // Locked: Bullet is stepping.
    bool inStep = false;
    // Bodies were made, destroyed, or entered or left Bullet's world since the last validation.
    bool bodiesChanged = false;
    // A step of a world that finds no pairs was refused (warned once).
    bool refusedStep = false;

    std::vector<ContactEvent> pending; // transitions not yet published
    std::vector<ContactEvent> events;  // published by the last step
    // Sort keys of the pending transitions (pair ids, then arrival) and the sorted copy, both kept
    // for their capacity.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pendingOrder;
    std::vector<ContactEvent> pendingSorted;
    btManifoldArray scratchManifolds;
    std::vector<PhysicsBody::Impl*> scratchBodies;
    std::vector<int> transitionOrder;
    std::vector<PhysicsBody*> scratchInside;
};

} // namespace Platform
