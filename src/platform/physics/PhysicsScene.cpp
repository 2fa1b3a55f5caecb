#include "platform/physics/PhysicsScene.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Platform {

PhysicsScene::PhysicsScene(Engine& engine, const PhysicsSettings& settings)
    : _engine(engine), _world(std::make_unique<PhysicsWorld>(settings)) {
    _colliders.reserve(4096);
    _queryBuffer.reserve(256);
}

PhysicsScene::~PhysicsScene() = default;

PhysicsLayers& PhysicsScene::Layers() {
    return _world->Layers();
}

void PhysicsScene::Register(Collider& c) {
    _colliders.push_back(&c);
}

void PhysicsScene::Unregister(Collider& c) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &c);
    if (it != _colliders.end()) {
        // Order does not matter for syncing; swap-remove keeps it cheap.
        *it = _colliders.back();
        _colliders.pop_back();
    }
}

void PhysicsScene::Forget(Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) Unregister(*collider);
}

void PhysicsScene::SyncFromTransforms() {
    for (Collider* c : _colliders)
        if (c->_body && c->_body->Enabled()) c->SyncFromTransform();
}

void PhysicsScene::Prewarm() {
    // The pieces of a stage just loaded stand where their objects are, not where their pool kept them.
    SyncFromTransforms();
    _world->Prewarm();
}

void PhysicsScene::Step(float dt) {
    SyncFromTransforms();
    _world->Step(dt);
    for (Collider* c : _colliders) {
        PhysicsBody* b = c->_body;
        if (!b || !b->Enabled() || !b->IsDynamic()) continue;
        const bool awake = !b->IsSleeping();
        // A body that just came to rest still hands over its final pose once.
        if (awake || c->_wasAwake) c->GetTransform().SetPoseFromPhysics(b->Position(), b->Rotation());
        c->_wasAwake = awake;
    }
    Deliver();
}

namespace {
Collider* ColliderOf(PhysicsBody* b) {
    return b ? static_cast<Collider*>(b->user) : nullptr;
}

template <typename F>
void ForComponents(SceneObject& o, F&& f) {
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (c->IsActiveAndEnabled()) f(*c);
    }
}
} // namespace

void PhysicsScene::Deliver() {
    const auto& events = _world->Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        // Read the colliders each time: an earlier handler may have destroyed one.
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (!a || !b) continue;
        SceneObject& oa = a->Object();
        SceneObject& ob = b->Object();
        switch (e.type) {
        case ContactEventType::ContactBegin:
        case ContactEventType::ContactEnd: {
            const bool begin = e.type == ContactEventType::ContactBegin;
            Collision forA{b, b->AttachedRigidbody(), &ob, e.point, e.normal, e.relativeVelocity};
            ForComponents(oa,
                          [&](Component& c) { begin ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA); });
            b = ColliderOf(e.b);
            a = ColliderOf(e.a);
            if (!a || !b) continue;
            Collision forB{a, a->AttachedRigidbody(), &oa, e.point, -e.normal, -e.relativeVelocity};
            ForComponents(ob,
                          [&](Component& c) { begin ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB); });
            break;
        }
        case ContactEventType::TriggerEnter:
        case ContactEventType::TriggerExit: {
            const bool enter = e.type == ContactEventType::TriggerEnter;
            ForComponents(oa, [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b); });
            b = ColliderOf(e.b);
            a = ColliderOf(e.a);
            if (!a || !b) continue;
            ForComponents(ob, [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a); });
            break;
        }
        }
    }
}

void PhysicsScene::OverlapSphere(Vector3 centre, float radius, std::uint32_t mask,
                                 std::vector<Collider*>& out) {
    _queryBuffer.clear();
    _world->OverlapSphere(centre, radius, mask, _queryBuffer);
    for (PhysicsBody* b : _queryBuffer)
        if (Collider* c = ColliderOf(b)) out.push_back(c);
}

void PhysicsScene::OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation, std::uint32_t mask,
                              std::vector<Collider*>& out) {
    _queryBuffer.clear();
    _world->OverlapBox(centre, halfExtents, rotation, mask, _queryBuffer);
    for (PhysicsBody* b : _queryBuffer)
        if (Collider* c = ColliderOf(b)) out.push_back(c);
}

bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                           PhysicsHit& hit) {
    RaycastHit h;
    if (!_world->Raycast(origin, direction, maxDistance, mask, h) || !ColliderOf(h.body)) return false;
    hit = {ColliderOf(h.body), h.point, h.normal, h.distance};
    return true;
}

bool PhysicsScene::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              std::uint32_t mask, PhysicsHit& hit) {
    RaycastHit h;
    if (!_world->SphereCast(origin, radius, direction, maxDistance, mask, h) || !ColliderOf(h.body))
        return false;
    hit = {ColliderOf(h.body), h.point, h.normal, h.distance};
    return true;
}

} // namespace Platform
