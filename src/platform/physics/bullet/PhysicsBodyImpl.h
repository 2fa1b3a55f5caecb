#pragma once

#include "platform/physics/BodyDesc.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Bullet side of a PhysicsBody. Bullet's transform is the shape's centre: pivot pose × offset.
struct PhysicsBody::Impl {
    // A broadphase pair of the body's proxy, kept on both bodies (PairCache).
    struct PairEdge {
        Impl* other = nullptr;
        std::uint32_t back = 0;     // the place of the same pair in the other body's list
        std::uint32_t verified = 0; // PairCache's change count when the pair's volumes last overlapped
    };

    PhysicsWorld* facade = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    PhysicsBody* self = nullptr;
    BodyId handle;              // its place in the world's table
    std::uint32_t sequence = 0; // creation order
    BodyDesc desc;              // current values

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // a btRigidBody when rigid
    btRigidBody* rigid = nullptr;

    bool inWorld = false;
    bool settled = false;
    bool destroyed = false;
    float stillTime = 0.0f;
    bool moveQueued = false;
    btVector3 moveTarget{0, 0, 0};
    std::size_t index = 0; // in the world's body list (not its id: the list is kept dense)

    // Where the body stands in the world's lists, so that a step walks only what moves and a body
    // leaves without a search (-1: not there).
    int awakeIndex = -1;     // DynamicsWorld: bodies that may be awake
    int memberIndex = -1;    // DynamicsWorld: the moving kind (Bullet's island members)
    int nonStaticIndex = -1; // Bullet's list of non-static rigid bodies
    int queuedIndex = -1;    // PhysicsWorld: a kinematic move waits for the next step
    int suspectIndex = -1;   // PairCache: bodies whose volume changed since their pairs were checked
    std::uint32_t volumeChangedAt = 0;
    std::vector<PairEdge> pairEdges;
    std::vector<btPersistentManifold*> manifolds; // TrackingDispatcher: the manifolds the body is in

    bool Dynamic() const { return rigid != nullptr && !desc.kinematic; }
    float EffectiveMass() const {
        return desc.mass > PhysicsBody::MINIMUM_MASS ? desc.mass : PhysicsBody::MINIMUM_MASS;
    }
    btTransform PivotToBullet(Vector3 position, Quaternion rotation) const;
    Vector3 PivotPosition() const;
};

inline PhysicsBody::Impl* BodyOf(const btCollisionObject* o) {
    return static_cast<PhysicsBody::Impl*>(o->getUserPointer());
}

inline PhysicsBody::Impl* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

} // namespace Platform
