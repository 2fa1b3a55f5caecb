/*
 * Runs the physics step for scene objects and translates between bodies and colliders. A step
 * copies moved transforms into the bodies, advances the world, copies the poses of dynamic bodies
 * back, and then hands the world's events to the components of both objects. The link between the
 * two sides is the body's user pointer, which leads back to its collider. While the collider list
 * is being walked a flag forbids registering and unregistering; handlers run after it is cleared,
 * so they may create and destroy colliders. Queries go to the world and come back as colliders.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/core/Assert.h"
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

// Defined here because the unique_ptr can only delete PhysicsWorld where its type is complete.
PhysicsScene::~PhysicsScene() = default;

PhysicsLayers& PhysicsScene::Layers() {
    return _world->Layers();
}

void PhysicsScene::Register(Collider& c) {
    KREVOLT_ASSERT(!_walking, "a collider is registered while the step walks the colliders");
    _colliders.push_back(&c);
}

void PhysicsScene::Unregister(Collider& c) {
    KREVOLT_ASSERT(!_walking, "a collider is unregistered while the step walks the colliders");
    auto it = std::find(_colliders.begin(), _colliders.end(), &c);
    // A collider that is not in the list is no error, so Forget may be given one that DestroyBody
    // has already unregistered.
    if (it != _colliders.end()) {
        // Order does not matter for syncing; swap-remove keeps it cheap.
        *it = _colliders.back();
        _colliders.pop_back();
    }
}

void PhysicsScene::Forget(Component& c) {
    // Components of other kinds pass through without effect.
    if (auto* collider = dynamic_cast<Collider*>(&c)) Unregister(*collider);
}

void PhysicsScene::SyncFromTransforms() {
    _walking = true;
    // A disabled body is skipped and its transform stays marked as moved; Collider::OnEnable
    // brings the pose over when it returns.
    for (Collider* c : _colliders)
        if (PhysicsBody* b = c->Body(); b && b->Enabled()) c->SyncFromTransform(*b);
    _walking = false;
}

void PhysicsScene::Prewarm() {
    // The pieces of a stage just loaded stand where their objects are, not where their pool kept them.
    SyncFromTransforms();
    _world->Prewarm();
}

void PhysicsScene::Step(float dt) {
    // Must come before the world steps, or objects moved by code would take part in this step at
    // their old places.
    SyncFromTransforms();
    _world->Step(dt);
    _walking = true;
    for (Collider* c : _colliders) {
        PhysicsBody* b = c->Body();
        // Static and kinematic bodies follow their transforms, so only dynamic ones write a pose
        // back.
        if (!b || !b->Enabled() || !b->IsDynamic()) continue;
        const bool awake = !b->IsSleeping();
        // A body that just came to rest still hands over its final pose once.
        if (awake || c->_wasAwake) c->GetTransform().SetPoseFromPhysics(b->Position(), b->Rotation());
        // Remembered for the next step: a body awake in step 1 and asleep in steps 2 and 3 writes
        // its pose in steps 1 and 2 only.
        c->_wasAwake = awake;
    }
    _walking = false;
    // Runs once the list is unlocked, since a handler that creates or destroys a collider changes
    // it.
    Deliver();
}

namespace {
Collider* ColliderOfBody(PhysicsBody* b) {
    // The cast relies on Collider::CreateBody storing a Collider pointer in user. A body whose
    // user is null, as DestroyBody leaves it, yields no collider.
    return b ? static_cast<Collider*>(b->user) : nullptr;
}
} // namespace

Collider* PhysicsScene::ColliderOf(BodyId id) const {
    return ColliderOfBody(_world->Find(id));
}

template <typename F>
void PhysicsScene::ForComponents(SceneObject& o, BodyId self, BodyId other, F&& f) {
    // By index: a handler may add components to its object. Both bodies are looked up again before
    // each call: an earlier handler may have destroyed either side (its own object only at the end of
    // the frame: the hook lock refuses more).
    for (size_t i = 0; i < o.Components().size(); ++i) {
        if (!ColliderOf(self) || !ColliderOf(other)) return;
        Component* c = o.Components()[i].get();
        // Checked just before each call, so a component switched off by an earlier handler is
        // passed over.
        if (!c->IsActiveAndEnabled()) continue;
        Engine::HookScope hook(_engine, *c);
        f(*c);
    }
}

void PhysicsScene::Deliver() {
    const auto& events = _world->Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        // The events name bodies by id: one destroyed by an earlier handler no longer resolves.
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        // If either side is gone the whole event is dropped, end and exit events included, and the
        // surviving object hears nothing of it.
        if (!a || !b) continue;
        SceneObject& oa = a->Object();
        SceneObject& ob = b->Object();
        switch (e.type) {
        case ContactEventType::ContactBegin:
        case ContactEventType::ContactEnd: {
            const bool begin = e.type == ContactEventType::ContactBegin;
            // The event is already told from a's side: the normal points from b towards a and the
            // velocity is that of a relative to b.
            Collision forA{b, b->AttachedRigidbody(), &ob, e.point, e.normal, e.relativeVelocity};
            ForComponents(oa, e.a, e.b,
                          [&](Component& c) { begin ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA); });
            // Mirrored for b, so that each side gets a normal pointing towards itself: (0, 1, 0)
            // for a becomes (0, -1, 0) for b.
            Collision forB{a, a->AttachedRigidbody(), &oa, e.point, -e.normal, -e.relativeVelocity};
            // The ids are swapped with the sides. If a handler of a destroyed either body, the
            // lookup in ForComponents fails and b's components are not called.
            ForComponents(ob, e.b, e.a,
                          [&](Component& c) { begin ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB); });
            break;
        }
        case ContactEventType::TriggerEnter:
        case ContactEventType::TriggerExit: {
            const bool enter = e.type == ContactEventType::TriggerEnter;
            // Triggers carry no contact data; each side is given only the other collider.
            ForComponents(oa, e.a, e.b,
                          [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b); });
            ForComponents(ob, e.b, e.a,
                          [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a); });
            break;
        }
        }
    }
}

void PhysicsScene::Validate() const {
    // Without assertions the walk and the sort would check nothing, so they are skipped.
    if constexpr (!ASSERTS_ENABLED) return;
    KREVOLT_ASSERT(!_walking, "the physics scene is validated while the step walks its colliders");
    for (const Collider* c : _colliders) {
        KREVOLT_ASSERT(!c->Object().IsDestroyed(), "a collider of a destroyed object is still registered");
        KREVOLT_ASSERT(c->_world == _world.get(), "a collider's body is in another world");
        const PhysicsBody* body = _world->Find(c->_bodyId);
        KREVOLT_ASSERT(body != nullptr, "a registered collider has no live body");
        KREVOLT_ASSERT(body->user == c, "a collider's body names another collider");
    }
    // A sorted copy puts equal pointers side by side for adjacent_find and leaves the registered
    // list in its own order.
    std::vector<const Collider*> sorted(_colliders.begin(), _colliders.end());
    std::sort(sorted.begin(), sorted.end());
    KREVOLT_ASSERT(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(),
                   "a collider is registered twice");
    // Not an equality, because the world may also hold bodies that no collider made.
    KREVOLT_ASSERT(sorted.size() <= _world->BodyCount(), "more colliders than bodies");
    _world->Validate();
}

void PhysicsScene::OverlapSphere(Vector3 centre, float radius, std::uint32_t mask,
                                 std::vector<Collider*>& out) {
    // The buffer is a member so that its capacity is reused from query to query. Only it is
    // cleared: results are appended to whatever out already holds.
    _queryBuffer.clear();
    _world->OverlapSphere(centre, radius, mask, _queryBuffer);
    for (PhysicsBody* b : _queryBuffer)
        if (Collider* c = ColliderOfBody(b)) out.push_back(c);
}

void PhysicsScene::OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation, std::uint32_t mask,
                              std::vector<Collider*>& out) {
    _queryBuffer.clear();
    _world->OverlapBox(centre, halfExtents, rotation, mask, _queryBuffer);
    for (PhysicsBody* b : _queryBuffer)
        if (Collider* c = ColliderOfBody(b)) out.push_back(c);
}

bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                           PhysicsHit& hit) {
    RaycastHit h;
    // A hit on a body without a collider counts as a miss: the ray is not continued past it, and
    // hit is left untouched.
    if (!_world->Raycast(origin, direction, maxDistance, mask, h) || !ColliderOfBody(h.body)) return false;
    hit = {ColliderOfBody(h.body), h.point, h.normal, h.distance};
    return true;
}

bool PhysicsScene::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              std::uint32_t mask, PhysicsHit& hit) {
    RaycastHit h;
    // The same rule as in Raycast: no collider, no hit.
    if (!_world->SphereCast(origin, radius, direction, maxDistance, mask, h) || !ColliderOfBody(h.body))
        return false;
    hit = {ColliderOfBody(h.body), h.point, h.normal, h.distance};
    return true;
}

} // namespace Platform
