#pragma once

#include "platform/physics/BodyDesc.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>

namespace Platform {

// Bullet side of a PhysicsBody. Bullet's transform is the shape's centre: pivot pose × offset.
struct PhysicsBody::Impl {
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

} // namespace Platform
