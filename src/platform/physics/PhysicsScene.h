#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/PhysicsSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Engine;
class Component;
class SceneObject;
class Collider;
class PhysicsWorld;
class PhysicsLayers;

struct PhysicsHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// Binds the colliders and rigid bodies of the scene objects to the physics world. Each step: bodies
// whose objects were moved by code follow them, the world steps, moving bodies carry their objects, then
// contacts and triggers reach the components of both objects. The collider list is locked while the
// step walks it (no code of a component runs then); the callbacks come after, each one under the
// engine's hook lock of its component, and an event whose other side a callback destroyed goes no
// further.
class PhysicsScene {
public:
    explicit PhysicsScene(Engine& engine, const PhysicsSettings& settings = {});
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Step(float dt);
    PhysicsWorld& World() { return *_world; }
    PhysicsLayers& Layers();
    // Builds contacts of a freshly loaded stage so the first steps of play are not slow.
    void Prewarm();

    // Queries in terms of colliders; triggers are found unless their layer is masked out.
    void OverlapSphere(Vector3 centre, float radius, std::uint32_t layerMask, std::vector<Collider*>& out);
    void OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation, std::uint32_t layerMask,
                    std::vector<Collider*>& out);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                 PhysicsHit& hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    std::uint32_t layerMask, PhysicsHit& hit);

    // Called by the colliders.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Forget(Component& c);
    size_t ColliderCount() const { return _colliders.size(); }
    // Every registered collider is live, once, with a body of this world that names it back; then the
    // world's own check. Engine::Validate calls it.
    void Validate() const;

private:
    void SyncFromTransforms();
    void Deliver();
    Collider* ColliderOf(BodyId id) const;
    template <typename F>
    void ForComponents(SceneObject& o, BodyId self, BodyId other, F&& f);

    Engine& _engine;
    std::unique_ptr<PhysicsWorld> _world;
    std::vector<Collider*> _colliders;
    std::vector<class PhysicsBody*> _queryBuffer;
    bool _walking = false; // the step walks _colliders
};

} // namespace Platform
