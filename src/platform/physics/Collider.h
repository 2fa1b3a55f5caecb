#pragma once

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/PhysicMaterial.h"

namespace Platform {

class Rigidbody;
class PhysicsBody;
class PhysicsWorld;

// A collision shape on a scene object. With a Rigidbody on the same object the body is dynamic or
// kinematic; without one it is a static collider that follows its transform. The body leaves the
// world while the object is inactive and comes back with its pose when it is active again. It holds
// its body by id: only the collider destroys it, so an id that stopped resolving is a mistake.
class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& SharedMaterial() const { return _material; }
    void SetMaterial(PhysicMaterial material);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c);
    // World box round the collider (from the body when it exists).
    Platform::Bounds Bounds() const;
    Rigidbody* AttachedRigidbody() const { return _rigidbody; }
    // The body now (none before the collider is first enabled); hold BodyId() across frames.
    PhysicsBody* Body() const;
    Platform::BodyId BodyId() const { return _bodyId; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape at the object's current scale.
    virtual void FillShape(BodyDesc& desc, Vector3 lossyScale) const = 0;
    virtual Vector3 LocalHalfExtents() const = 0;
    // Brings the body's shape to the current size and scale.
    void RefreshShape();

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    void CreateBody();
    void DestroyBody();
    // Called by the physics scene before a step: follow the transform if code moved it.
    void SyncFromTransform(PhysicsBody& body);

    bool _isTrigger = false;
    PhysicMaterial _material;
    Vector3 _center;
    Rigidbody* _rigidbody = nullptr;
    PhysicsWorld* _world = nullptr; // the world of the body, once made
    Platform::BodyId _bodyId;
    Vector3 _bodyScale{1, 1, 1};
    bool _wasAwake = false;
};

} // namespace Platform
