/*
 * Runs the Bullet side of a world: it owns the bodies, steps them, puts them to rest and reports
 * what began or ceased to touch. A step applies queued moves, runs Bullet once, compares the
 * manifolds with their remembered touch state, settles what has been still long enough, and
 * publishes the events. A settled body has zero mass in Bullet until Unsettle restores it, so code
 * that changes a body's mass, kind or presence has to keep desc, the settled flag and Bullet's
 * lists in agreement. Bodies are created and destroyed only between steps.
 */
#include "platform/physics/bullet/PhysicsWorldImpl.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/BulletConvert.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {

namespace {

// What the dispatcher remembers for a manifold between steps. 0 stands for not touching, and
// Transition raises events when the remembered value and the new one differ.
constexpr std::uint8_t TOUCH_CONTACT = 1;
constexpr std::uint8_t TOUCH_TRIGGER = 2;

// Mean of the two surfaces, for friction and for bounce. It reads nothing but the two bodies, so one
// callback serves every world of the process.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    // Friction 0.2 against 0.6 gives 0.4. Bullet calls this for objects that carry the custom
    // material flag, which Create sets on its bodies.
    cp.m_combinedFriction = 0.5f * (a->getFriction() + b->getFriction());
    cp.m_combinedRestitution = 0.5f * (a->getRestitution() + b->getRestitution());
    return true;
}

// Bullet keeps the contact breaking threshold and the contact-added callback in process globals that
// every world reads, so they are not a world's to set: the first world sets them, once for the process,
// to values that hold for every world (the fixed threshold, the callback above that keeps no state),
// and every world checks that they still hold. Nothing else in the process writes them, nor any other
// of Bullet's globals (the deactivation time, the other contact callbacks): those keep Bullet's defaults.
void UseProcessGlobals() {
    // A function's static is initialised once even if several threads arrive together, so later
    // worlds skip the writes and go straight to the check.
    static const bool set = [] {
        gContactBreakingThreshold = PhysicsSettings::CONTACT_BREAKING_THRESHOLD;
        gContactAddedCallback = CombineMaterials;
        return true;
    }();
    (void)set;
    KREVOLT_ASSERT(gContactBreakingThreshold == PhysicsSettings::CONTACT_BREAKING_THRESHOLD &&
                       gContactAddedCallback == CombineMaterials,
                   "Bullet's process globals were changed");
}

// Checks settled bodies against awake ones before and after the narrowphase, so a settled body that
// is struck takes part in the same step's solve.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Both states are kept from before the narrowphase, because CheckWake may activate the settled
    // body and the second check still has to know which of the two was the mover.
    bool a0 = o0->isActive(), a1 = o1->isActive();
    PhysicsWorld::Impl* world = nullptr;
    if (a0 != a1) {
        const btCollisionObject* active = a0 ? o0 : o1;
        const btCollisionObject* other = a0 ? o1 : o0;
        // A body that merely sleeps is left to Bullet, which wakes it through its island. A
        // settled one has zero mass and joins no island, so it has to be woken here.
        if (BodyOf(other)->settled) {
            world = BodyOf(other)->world;
            world->CheckWake(pair, active, other);
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // The first check sees the contacts of the previous step, and none at all for a new pair. This
    // one sees the contacts just found, and is skipped if the first has already woken the body.
    if (world && BodyOf(a0 ? o1 : o0)->settled) world->CheckWake(pair, a0 ? o0 : o1, a0 ? o1 : o0);
}

// A static collider has no velocity and gives zero. For a rigid body the spin is included, so a
// ball spinning in place still has speed at its rim.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    if (!rb) return {0, 0, 0};
    return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
}

} // namespace

// The parts are built in the order in which they refer to one another: configuration, dispatcher,
// pair cache, broadphase, solver, world. The filter callback is in place before any body can be
// added. The buffers are reserved up front so that ordinary steps need not grow them.
PhysicsWorld::Impl::Impl(PhysicsWorld& f, const PhysicsSettings& s) : facade(f), settings(s) {
    // Bits set throughout mean that every layer meets every other until SetLayerCollision clears
    // some.
    layerMatrix.fill(0xFFFFFFFFu);
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = std::max(64, settings.manifoldPoolSize);
    info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(64, settings.algorithmPoolSize);
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<TrackingDispatcher>(config.get(), *this,
                                                      info.m_defaultMaxPersistentManifoldPoolSize);
    dispatcher->setNearCallback(NearCallback);
    pairCache = std::make_unique<PairCache>(settings.bulletStepping);
    pairCache->setOverlapFilterCallback(this);
    broadphase = std::make_unique<Broadphase>(*pairCache, settings.bulletBroadphase, settings.bulletStepping,
                                              !settings.findPairs);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(*dispatcher, *broadphase, *pairCache, *solver, *config,
                                            settings.bulletStepping);
    // Only moving bodies need their bounds refreshed; unmoving ones are updated when teleported.
    world->setForceUpdateAllAabbs(false);
    btContactSolverInfo& si = world->getSolverInfo();
    si.m_numIterations = std::max(1, settings.solverIterations);
    si.m_splitImpulse = settings.splitImpulse ? 1 : 0;
    si.m_splitImpulsePenetrationThreshold = settings.splitImpulsePenetrationThreshold;
    si.m_erp = settings.erp;
    UseProcessGlobals();
    world->setGravity(ToBt(settings.gravity));
    bodies.reserve(256);
    slots.reserve(256);
    freeSlots.reserve(256);
    queuedMoves.reserve(16);
    pending.reserve(256);
    events.reserve(256);
    scratchBodies.reserve(256);
    transitionOrder.reserve(256);
}

// Bodies leave Bullet's world before they are freed, since it holds plain pointers to their
// objects. The parts then go in the reverse of the order they were built in, so none outlives what
// it refers to.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        RemoveFromWorld(b->State());
    bodies.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    pairCache.reset();
    dispatcher.reset();
    config.reset();
}

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    PhysicsBody::Impl* a = BodyOf(o0);
    PhysicsBody::Impl* b = BodyOf(o1);
    if (!a || !b) return true; // query objects
    return settings.findPairs && ShouldPair(*a, *b);
}

// Decides for both the order (a, b) and (b, a) alike, which needs the layer matrix to be
// symmetrical. Two bodies that are static or kinematic cannot push each other, so they pair only
// if one is a trigger: a kinematic platform pairs with a static trigger but not with a static
// wall.
bool PhysicsWorld::Impl::ShouldPair(const PhysicsBody::Impl& a, const PhysicsBody::Impl& b) const {
    if (!a.desc.detectCollisions || !b.desc.detectCollisions) return false;
    if (((layerMatrix[static_cast<std::size_t>(a.desc.layer)] >> b.desc.layer) & 1u) == 0) return false;
    if (!a.Dynamic() && !b.Dynamic()) return a.desc.isTrigger || b.desc.isTrigger;
    return true;
}

// ---- bodies ----

void PhysicsWorld::Impl::AddToWorld(PhysicsBody::Impl& b) {
    // Calling this for a body already in the world, or for a disabled one, does nothing, so
    // callers need not ask first.
    if (b.inWorld || !b.desc.enabled || b.destroyed) return;
    // Bullet's own groups and masks let everything through; needBroadphaseCollision makes the
    // decision.
    const int all = btBroadphaseProxy::AllFilter;
    if (b.rigid) {
        world->addRigidBody(b.rigid, all, all);
        if (!b.desc.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
        if (b.Dynamic()) b.rigid->activate(true);
    } else {
        world->addCollisionObject(b.object.get(), all, all);
        // A static collider is kept inactive, so that in NearCallback and Transition an active
        // object means one that may move.
        b.object->forceActivationState(ISLAND_SLEEPING);
    }
    world->Track(*b.object);
    b.inWorld = true;
    bodiesChanged = true;
    // Sleeping neighbours must notice the newcomer, unless it is a trigger: that pushes nothing (the
    // ball's wide drag volume would otherwise wake a whole stage at rest).
    if (b.desc.isTrigger) return;
    // The new body's box finds sleepers it touches. A body asleep under or beside it would
    // otherwise not react until something else woke it.
    btVector3 lo, hi;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
    WakeTouching(lo, hi, b.object.get());
}

// Leaves the body as a plain dynamic one with its mass restored, so a settled body can change its
// shape or kind while it is out and return without leftovers. Does nothing if the body is already
// out.
void PhysicsWorld::Impl::RemoveFromWorld(PhysicsBody::Impl& b) {
    if (!b.inWorld) return;
    if (b.settled) Unsettle(b, false);
    // The box is kept so that the neighbours can be woken after the body is gone. They then find
    // nothing beneath them and begin to fall.
    btVector3 lo, hi;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
    if (b.rigid)
        world->removeRigidBody(b.rigid);
    else
        world->removeCollisionObject(b.object.get());
    // Comes after the removal from Bullet, because Forget expects the body's pairs to be gone.
    pairCache->Forget(b);
    b.inWorld = false;
    bodiesChanged = true;
    // What rested on the body must fall; nothing rests on a trigger.
    if (!b.desc.isTrigger) WakeTouching(lo, hi, b.object.get());
}

// Leaving and entering again drops the body's pairs and lets the filter judge them afresh. If a
// contact ends and begins again this way before the next events are published, PublishEvents
// cancels the two.
void PhysicsWorld::Impl::Refresh(PhysicsBody::Impl& b) {
    if (!b.inWorld) return;
    RemoveFromWorld(b);
    AddToWorld(b);
}

void PhysicsWorld::Impl::ApplyMassAndKind(PhysicsBody::Impl& b) {
    if (!b.rigid) return;
    btRigidBody& rb = *b.rigid;
    // Both kind bits are cleared first so that the branches below start from the same state,
    // whichever kind the body was.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.desc.kinematic) {
        // Infinite mass for the solver; Bullet derives its velocity from the pose change of a step.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // Setting zero mass makes Bullet mark the object static, so the flags have to be written
        // after setMassProps; the other way round a kinematic body would keep the static bit.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        // A kinematic body must stay active even while it stands still, so that Bullet goes on
        // taking its moves and its contacts are looked at.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = b.EffectiveMass();
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(flags);
        // Bullet ignores an ordinary request to leave this state, so a body that was kinematic has
        // to be forced out of it before it can ever sleep.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Bullet turns the acceleration into a force with the mass it holds at that moment, so this
    // must follow setMassProps.
    rb.setGravity(b.desc.useGravity ? world->getGravity() : btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    ApplyConstraints(b);
    world->Track(rb);
}

void PhysicsWorld::Impl::ApplyConstraints(PhysicsBody::Impl& b) {
    if (!b.rigid) return;
    using C = RigidbodyConstraints;
    const C held = b.desc.constraints;
    // A frozen axis gets factor 0 and a free one 1, and Bullet multiplies velocity changes by it.
    // Freezing position X and Z gives a linear factor of (0, 1, 0), so the body can still fall.
    auto free = [held](C axis) { return HasAny(held, axis) ? 0.0f : 1.0f; };
    b.rigid->setLinearFactor(
        btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    b.rigid->setAngularFactor(
        btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
}

// A threshold of 0 turns the sweep off, and modes other than Discrete are treated alike. A box
// uses its thinnest side: half extents (2, 0.5, 1) give a size of 0.5, a threshold of 0.25 and a
// swept sphere of 0.45, which stays inside the box.
void PhysicsWorld::Impl::ApplyDetectionMode(PhysicsBody::Impl& b) {
    if (!b.rigid) return;
    if (b.desc.detectionMode == BodyDetectionMode::Discrete) {
        b.rigid->setCcdMotionThreshold(0.0f);
        b.rigid->setCcdSweptSphereRadius(0.0f);
        return;
    }
    float size = b.desc.shape == BodyShape::Sphere
                     ? b.desc.radius
                     : std::min({b.desc.halfExtents.x, b.desc.halfExtents.y, b.desc.halfExtents.z});
    // Sweep once the body moves more than half its smallest size in a step.
    b.rigid->setCcdMotionThreshold(size * 0.5f);
    b.rigid->setCcdSweptSphereRadius(size * 0.9f);
}

// The body must be rigid. Its motion and waiting forces are dropped, so it does not jump when it
// wakes, while desc keeps the mass that Unsettle will give back.
void PhysicsWorld::Impl::Settle(PhysicsBody::Impl& b) {
    btRigidBody& rb = *b.rigid;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    // Zero inverse mass: the solver treats it as fixed, and it no longer joins its neighbours' island.
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.forceActivationState(ISLAND_SLEEPING);
    b.settled = true;
    b.stillTime = 0.0f;
    world->Track(rb);
}

// Reverses Settle from the values in desc, which is how a mass or gravity setting changed during
// rest takes effect. Mass goes in before gravity because Bullet derives the gravity force from it.
void PhysicsWorld::Impl::Unsettle(PhysicsBody::Impl& b, bool insideStep) {
    if (!b.settled) return;
    b.settled = false;
    b.stillTime = 0.0f;
    btRigidBody& rb = *b.rigid;
    float mass = b.EffectiveMass();
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.setGravity(b.desc.useGravity ? world->getGravity() : btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    rb.forceActivationState(ACTIVE_TAG);
    // With the idle time back at zero the body has Bullet's full waiting time before it may sleep
    // again.
    rb.setDeactivationTime(0.0f);
    // Inside a step gravity has already been handed out for this step.
    if (insideStep) rb.applyGravity();
    world->Track(rb);
}

// Has no effect on static and kinematic bodies or on one out of the world. inStep tells Unsettle
// whether this step's gravity still has to be added by hand.
void PhysicsWorld::Impl::Wake(PhysicsBody::Impl& b) {
    if (!b.rigid || !b.inWorld || b.desc.kinematic) return;
    Unsettle(b, inStep);
    b.rigid->activate(true);
    world->Track(*b.rigid);
}

// Places the body without giving it speed from the jump. The old box is taken before the pose
// changes, because both places have to be searched for sleepers.
void PhysicsWorld::Impl::Teleport(PhysicsBody::Impl& b, const btTransform& t) {
    btVector3 lo, hi;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
    b.object->setWorldTransform(t);
    b.object->setInterpolationWorldTransform(t);
    ClearMove(b);
    if (b.rigid) {
        b.rigid->setCenterOfMassTransform(t);
        // Bullet reads a kinematic body's speed from the difference between the two poses. With
        // both set to the target the difference is nil, so a teleport does not fling what it
        // touches.
        b.rigid->setInterpolationWorldTransform(t);
        if (b.Dynamic()) Wake(b);
    }
    if (!b.inWorld) return;
    // Bullet refreshes only the bounds of active objects in this world, so a static or sleeping
    // body would keep its old place in the broadphase without this call.
    world->updateSingleAabb(b.object.get());
    // Bodies resting at the old place or meeting the new one must notice.
    WakeTouching(lo, hi, b.object.get());
    b.object->getCollisionShape()->getAabb(t, lo, hi);
    WakeTouching(lo, hi, b.object.get());
}

// Several calls before a step keep one entry in the list, and the last target wins.
void PhysicsWorld::Impl::QueueMove(PhysicsBody::Impl& b, const btVector3& target) {
    b.moveTarget = target;
    b.moveQueued = true;
    if (b.queuedIndex >= 0) return;
    b.queuedIndex = static_cast<int>(queuedMoves.size());
    queuedMoves.push_back(&b);
}

void PhysicsWorld::Impl::ClearMove(PhysicsBody::Impl& b) {
    b.moveQueued = false;
    if (b.queuedIndex < 0) return;
    const auto at = static_cast<std::size_t>(b.queuedIndex);
    // The last entry fills the gap: removing A from A, B, C leaves C, B. If b is itself the last
    // entry, the next line writes b's own index, which is why the index is set to -1 only at the
    // end.
    queuedMoves[at] = queuedMoves.back();
    queuedMoves[at]->queuedIndex = static_cast<int>(at);
    queuedMoves.pop_back();
    b.queuedIndex = -1;
}

void PhysicsWorld::Impl::WakeTouching(const btVector3& aabbMin, const btVector3& aabbMax,
                                      const btCollisionObject* except) {
    // A world that never steps has nothing asleep.
    if (!settings.findPairs) return;
    struct Collect : btBroadphaseAabbCallback {
        std::vector<PhysicsBody::Impl*>* out;
        const btCollisionObject* except;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            PhysicsBody::Impl* b = BodyOf(o);
            // Bodies are gathered first and woken after the broadphase's walk is over, so waking
            // cannot disturb it. Wake does not come back into this method, so the shared scratch
            // list is not overwritten while it is read.
            if (o != except && b && b->Dynamic() && !o->isActive()) out->push_back(b);
            return true;
        }
    } collect;
    scratchBodies.clear();
    collect.out = &scratchBodies;
    collect.except = except;
    // Resting bodies can sit a small gap apart, so the box is widened on each side; an exact box
    // could miss a body that lies on the surface.
    btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase->aabbTest(aabbMin - margin, aabbMax + margin, collect);
    for (PhysicsBody::Impl* b : scratchBodies)
        Wake(*b);
}

// Repairs bad input in a copy rather than refusing it, so a caller gets a body even from a damaged
// file. The Bullet object is finished before the body receives its id, and it enters the world
// last, when its links and its place in both lists are set.
PhysicsBody* PhysicsWorld::Impl::Create(const BodyDesc& input) {
    KREVOLT_ASSERT(!inStep, "CreateBody while the world steps");
    // What only code sets is the code's to get right; what may come from a file is checked below.
    KREVOLT_ASSERT(input.shape == BodyShape::Box || input.shape == BodyShape::Sphere, "unknown body shape");
    KREVOLT_ASSERT(input.type == BodyType::Static || input.type == BodyType::Rigid, "unknown body type");
    KREVOLT_ASSERT(input.detectionMode >= BodyDetectionMode::Discrete &&
                       input.detectionMode <= BodyDetectionMode::ContinuousSpeculative,
                   "unknown collision detection mode");
    KREVOLT_ASSERT((ConstraintsMask(input.constraints) & ~CONSTRAINT_BITS) == 0,
                   "constraint bits other than 2, 4, 8, 16, 32 and 64");
    KREVOLT_ASSERT(input.type == BodyType::Rigid || !input.kinematic,
                   "a static collider cannot be kinematic");
    BodyDesc d = input;
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(d.position)) {
        Log::Warning("PhysicsWorld: body position is not finite; using the origin");
        d.position = {};
    }
    if (!(std::isfinite(d.rotation.x) && std::isfinite(d.rotation.y) && std::isfinite(d.rotation.z) &&
          std::isfinite(d.rotation.w)) ||
        Quaternion::Dot(d.rotation, d.rotation) < 1e-8f) {
        Log::Warning("PhysicsWorld: body rotation is not a rotation; using identity");
        d.rotation = Quaternion::Identity();
    }
    d.rotation = d.rotation.Normalized();
    if (!finite(d.center)) d.center = {};
    if (d.shape == BodyShape::Box &&
        !(finite(d.halfExtents) && d.halfExtents.x > 0 && d.halfExtents.y > 0 && d.halfExtents.z > 0)) {
        Log::Warning("PhysicsWorld: box half extents must be positive");
        // Sides are repaired one by one: (2, -1, 3) becomes (2, 0.001, 3). If any side is not
        // finite, the whole size falls back to one.
        d.halfExtents =
            Vector3::Max({0.001f, 0.001f, 0.001f}, finite(d.halfExtents) ? d.halfExtents : Vector3::One());
    }
    if (d.shape == BodyShape::Sphere && !(std::isfinite(d.radius) && d.radius > 0)) {
        Log::Warning("PhysicsWorld: sphere radius must be positive");
        d.radius = 0.001f;
    }
    if (!std::isfinite(d.mass)) {
        Log::Warning("PhysicsWorld: body mass is not finite");
        d.mass = 1.0f;
    }
    if (d.layer < 0 || d.layer >= PhysicsLayers::COUNT) {
        Log::Warning("PhysicsWorld: layer " + std::to_string(d.layer) + " out of range; using 0");
        d.layer = 0;
    }
    if (d.type == BodyType::Static) d.kinematic = false;
    if (!(std::isfinite(d.linearDamping) && d.linearDamping >= 0 && std::isfinite(d.angularDamping) &&
          d.angularDamping >= 0)) {
        Log::Warning("PhysicsWorld: damping must be 0 or more; using none");
        // A good value survives a bad partner: linear -1 with angular 0.5 gives 0 and 0.5.
        d.linearDamping = std::isfinite(d.linearDamping) && d.linearDamping >= 0 ? d.linearDamping : 0.0f;
        d.angularDamping = std::isfinite(d.angularDamping) && d.angularDamping >= 0 ? d.angularDamping : 0.0f;
    }

    auto impl = std::make_unique<PhysicsBody::Impl>();
    PhysicsBody::Impl& b = *impl;
    b.facade = &facade;
    b.world = this;
    b.sequence = nextSequence++;
    b.desc = d;
    if (d.shape == BodyShape::Box)
        b.shape = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
    else
        b.shape = std::make_unique<btSphereShape>(d.radius);
    btTransform t = b.PivotToBullet(d.position, d.rotation);
    if (d.type == BodyType::Rigid) {
        // No motion state is given, so the pose is held by the Bullet object alone. Inertia is
        // left out here because ApplyMassAndKind computes it below.
        btRigidBody::btRigidBodyConstructionInfo ci(b.EffectiveMass(), nullptr, b.shape.get());
        ci.m_startWorldTransform = t;
        auto rb = std::make_unique<btRigidBody>(ci);
        // rigid is a second view of the same object and owns nothing; the pointer is taken before
        // ownership moves into object.
        b.rigid = rb.get();
        b.object = std::move(rb);
        b.rigid->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
        b.rigid->setDamping(d.linearDamping, d.angularDamping);
        if (!d.useGravity) b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.object = std::make_unique<btCollisionObject>();
        b.object->setCollisionShape(b.shape.get());
        b.object->setWorldTransform(t);
        b.object->setInterpolationWorldTransform(t);
    }
    // Without the custom material flag Bullet would not call CombineMaterials for this body.
    int flags = b.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (d.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object->setCollisionFlags(flags);
    b.object->setFriction(d.material.friction);
    b.object->setRestitution(d.material.bounciness);
    // BodyOf follows this pointer back. It stays valid when impl is moved below, because only the
    // owning pointer moves and not the data it points to.
    b.object->setUserPointer(&b);
    ApplyMassAndKind(b);
    ApplyDetectionMode(b);

    auto* body = new PhysicsBody(std::move(impl));
    body->user = d.user;
    body->State().self = body;
    body->State().index = bodies.size();
    bodies.emplace_back(body);
    // A place in the table: the last one freed, else a new one; its generation moves on either way.
    std::uint32_t place;
    if (!freeSlots.empty()) {
        place = freeSlots.back();
        freeSlots.pop_back();
    } else {
        place = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[place];
    KREVOLT_ASSERT(slot.body == nullptr, "a free place of the body table holds a body");
    slot.body = body;
    // A reused place gets a new number, so old ids stop resolving: place 4 freed at generation 2
    // comes back as (4, 3), and an id (4, 2) finds nothing.
    if (++slot.generation == 0) slot.generation = 1; // 0 is the null id
    body->State().handle = {place, slot.generation};
    bodiesChanged = true;
    AddToWorld(body->State());
    return body;
}

PhysicsBody::Impl* PhysicsWorld::Impl::Resolve(BodyId id) const {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    if (slot.generation != id.generation || slot.body == nullptr) return nullptr;
    return &slot.body->State();
}

// The body leaves Bullet's world and the queue of moves while its data is still whole, then loses
// its id, and is freed at the end of the method.
void PhysicsWorld::Impl::Destroy(PhysicsBody::Impl& b) {
    KREVOLT_ASSERT(!inStep, "DestroyBody while the world steps");
    if (b.destroyed) return;
    KREVOLT_ASSERT(Resolve(b.handle) == &b, "a live body is not where its id says");
    RemoveFromWorld(b);
    ClearMove(b);
    b.destroyed = true;
    // The place is free; the events still naming the body no longer resolve (see PublishEvents).
    slots[b.handle.index].body = nullptr;
    freeSlots.push_back(b.handle.index);
    bodiesChanged = true;
    std::size_t i = b.index;
    // b lives inside this body, so it is held here until the method returns. Its place is filled
    // by the last body, which keeps the list without gaps: destroying index 1 of 5 moves the body
    // at 4 to 1.
    std::unique_ptr<PhysicsBody> owned = std::move(bodies[i]);
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->State().index = i;
    }
    bodies.pop_back();
}

// ---- stepping ----

void PhysicsWorld::Impl::Step(float dt) {
    // Written as a negation so that NaN is refused together with zero and negative lengths.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Warning("PhysicsWorld: step length must be positive");
        return;
    }
    if (!settings.findPairs) {
        if (!refusedStep) Log::Warning("PhysicsWorld: a world that finds no pairs does not step");
        refusedStep = true;
        return;
    }
    // The full check walks every body, so it runs only in builds with assertions and only after
    // bodies have entered or left.
    if (ASSERTS_ENABLED && bodiesChanged) {
        bodiesChanged = false;
        Validate();
    }
    events.clear();
    stepDt = dt;
    // Bullet turns the pose change of a kinematic body into its velocity for this step.
    for (PhysicsBody::Impl* b : queuedMoves) {
        btTransform t = b->rigid->getWorldTransform();
        t.setOrigin(b->moveTarget);
        b->rigid->setWorldTransform(t);
        b->moveQueued = false;
        b->queuedIndex = -1;
    }
    queuedMoves.clear();
    inStep = true;
    // With no substeps allowed Bullet takes a single step of exactly dt, rather than saving up
    // time for steps of a fixed length.
    world->stepSimulation(dt, 0, dt);
    inStep = false;
    // Must run before settling: Transition skips pairs in which neither body is active, so a touch
    // that began in the step a body settles would otherwise go unreported.
    CollectTransitions();
    if (settings.settling) SettlePass(dt);
    PublishEvents();
}

void PhysicsWorld::Impl::Emit(ContactEventType type, PhysicsBody::Impl* a, PhysicsBody::Impl* b,
                              const btPersistentManifold* m) {
    ContactEvent e;
    e.type = type;
    // The body created first becomes e.a whatever order Bullet uses. PublishEvents relies on this
    // to bring the events of one pair together.
    bool swap = a->sequence > b->sequence;
    e.a = swap ? b->handle : a->handle;
    e.b = swap ? a->handle : b->handle;
    bool begin = type == ContactEventType::ContactBegin || type == ContactEventType::TriggerEnter;
    if (begin && m && m->getNumContacts() > 0) {
        // The smallest distance is the deepest point: of 0.01, -0.02 and -0.005 the second is
        // chosen. Ends carry no manifold, so their point, normal and velocity stay at their
        // defaults.
        int deepest = 0;
        for (int i = 1; i < m->getNumContacts(); ++i)
            if (m->getContactPoint(i).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = i;
        const btManifoldPoint& p = m->getContactPoint(deepest);
        btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body1 towards body0.
        btVector3 normal = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
        const btCollisionObject* oa = (swap ? b : a)->object.get();
        const btCollisionObject* ob = (swap ? a : b)->object.get();
        e.point = FromBt(point);
        e.normal = FromBt(normal);
        // The speed of e.a as seen from e.b at the contact point, read after Bullet has solved the
        // step, so it is what remained and not the speed of impact.
        e.relativeVelocity = FromBt(PointVelocity(oa, point) - PointVelocity(ob, point));
    }
    pending.push_back(e);
}

void PhysicsWorld::Impl::CollectTransitions() {
    if (settings.bulletStepping) {
        for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i)
            Transition(*dispatcher->getManifoldByIndexInternal(i));
        return;
    }
    // Pairs of unmoving bodies keep their state: the manifolds of what is awake, each once, in the
    // order of the whole walk (a pair with two manifolds, a swept body's, raises its events in that order).
    transitionOrder.clear();
    for (btCollisionObject* o : world->MaybeAwake()) {
        if (!o->isActive()) continue;
        for (btPersistentManifold* m : BodyOf(o)->manifolds) {
            const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody0();
            // If both bodies are active the manifold is on two lists that get walked. It is taken
            // only from the list of its first body, so it is not handled twice.
            if (other->isActive() && m->getBody0() != o) continue;
            transitionOrder.push_back(m->m_index1a);
        }
    }
    std::sort(transitionOrder.begin(), transitionOrder.end());
    for (int i : transitionOrder)
        Transition(*dispatcher->getManifoldByIndexInternal(i));
}

// Beginning is stricter than staying: a touch begins when a point is closer than
// contactBeginDistance, then lasts as long as any point remains. The gap between the two keeps a
// body that trembles on a surface from raising an event each step.
void PhysicsWorld::Impl::Transition(btPersistentManifold& m) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    if (!o0->isActive() && !o1->isActive()) return;
    std::uint8_t& state = dispatcher->PairState(m.m_index1a);
    int points = m.getNumContacts();
    bool touching = false;
    if (points > 0) {
        if (state != 0) {
            touching = true;
        } else {
            for (int k = 0; k < points && !touching; ++k)
                touching = m.getContactPoint(k).getDistance() < settings.contactBeginDistance;
        }
    }
    std::uint8_t want = 0;
    if (touching)
        want = (o0->hasContactResponse() && o1->hasContactResponse()) ? TOUCH_CONTACT : TOUCH_TRIGGER;
    if (want == state) return;
    PhysicsBody::Impl* a = BodyOf(o0);
    PhysicsBody::Impl* b = BodyOf(o1);
    // Ends come before begins, so a pair that turns from solid to trigger raises ContactEnd and
    // then TriggerEnter.
    if (state == TOUCH_CONTACT) Emit(ContactEventType::ContactEnd, a, b, nullptr);
    if (state == TOUCH_TRIGGER) Emit(ContactEventType::TriggerExit, a, b, nullptr);
    if (want == TOUCH_CONTACT) Emit(ContactEventType::ContactBegin, a, b, &m);
    if (want == TOUCH_TRIGGER) Emit(ContactEventType::TriggerEnter, a, b, &m);
    state = want;
}

// The manifold is going away, so there is no later step in which Transition could notice the end;
// it is raised from the remembered state instead. Objects without a body raise nothing.
void PhysicsWorld::Impl::OnTouchingManifoldReleased(btPersistentManifold* m, std::uint8_t state) {
    PhysicsBody::Impl* a = BodyOf(m->getBody0());
    PhysicsBody::Impl* b = BodyOf(m->getBody1());
    if (!a || !b) return;
    Emit(state == TOUCH_TRIGGER ? ContactEventType::TriggerExit : ContactEventType::ContactEnd, a, b,
         nullptr);
}

void PhysicsWorld::Impl::PublishEvents() {
    if (pending.empty()) return;
    // Ordered by body ids, in arrival order within a pair. The keys carry the arrival index, so an
    // unstable sort keeps that order: no temporary buffer from the heap, and no quadratic cost when a
    // stage just loaded brings a thousand contacts at once. The key and event buffers keep their
    // capacity, so steady steps allocate nothing.
    pendingOrder.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // A body destroyed since the event was raised (its releasing removal raises the end of each of
        // its pairs) no longer resolves: its pairs end silently.
        const PhysicsBody::Impl* a = Resolve(pending[i].a);
        const PhysicsBody::Impl* b = Resolve(pending[i].b);
        if (!a || !b) continue;
        // The older body's number fills the upper 32 bits, so it decides first: the pair (1, 9)
        // sorts before (2, 5). For equal keys the arrival index decides.
        pendingOrder.emplace_back((std::uint64_t{a->sequence} << 32) | b->sequence,
                                  static_cast<std::uint32_t>(i));
    }
    std::sort(pendingOrder.begin(), pendingOrder.end());
    pendingSorted.clear();
    for (const auto& [key, index] : pendingOrder)
        pendingSorted.push_back(pending[index]);
    pending.swap(pendingSorted);
    // A pair that left and came back within one step (a body re-entered the world) never ended.
    auto endsBeforeBegin = [](const ContactEvent& end, const ContactEvent& begin) {
        if (end.a != begin.a || end.b != begin.b) return false;
        return (end.type == ContactEventType::ContactEnd && begin.type == ContactEventType::ContactBegin) ||
               (end.type == ContactEventType::TriggerExit && begin.type == ContactEventType::TriggerEnter);
    };
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Sorting has put the events of a pair side by side, so looking at the next one is enough.
        // An end followed by its begin drops both, whereas a begin followed by an end stays, since
        // that touch really happened.
        if (i + 1 < pending.size() && endsBeforeBegin(pending[i], pending[i + 1])) {
            ++i;
            continue;
        }
        events.push_back(pending[i]);
    }
    pending.clear();
}

void PhysicsWorld::Impl::SettlePass(float dt) {
    if (settings.bulletStepping) {
        for (auto& body : bodies)
            SettleIfStill(body->State(), dt);
        return;
    }
    // Settling never takes a body off the awake list, so the walk may settle as it goes.
    const auto& awake = world->MaybeAwake();
    for (std::size_t i = 0; i < awake.size(); ++i)
        if (PhysicsBody::Impl* b = BodyOf(awake[i])) SettleIfStill(*b, dt);
}

// Only a solid dynamic body that is awake and may settle gets past this test. Triggers and bodies
// that detect no collisions are left out.
void PhysicsWorld::Impl::SettleIfStill(PhysicsBody::Impl& b, float dt) {
    if (!b.rigid || b.settled || !b.inWorld || b.desc.kinematic || !b.desc.allowSettling ||
        b.desc.isTrigger || !b.desc.detectCollisions || !b.rigid->isActive())
        return;
    const float lin2 = settings.settleLinearSpeed * settings.settleLinearSpeed;
    const float ang2 = settings.settleAngularSpeed * settings.settleAngularSpeed;
    if (b.rigid->getLinearVelocity().length2() < lin2 && b.rigid->getAngularVelocity().length2() < ang2) {
        // Still time must run without a break. With settleTime 0.5 and steps of 0.25 the second
        // still step settles the body, and one faster step in between starts the count again.
        b.stillTime += dt;
        if (b.stillTime >= settings.settleTime) Settle(b);
    } else {
        b.stillTime = 0.0f;
    }
}

// Wakes the resting body on either of two signs: the mover is fast at the contact point, or a gap
// has opened between them, which means the support has moved away. A mover that rests quietly
// against it leaves it settled.
void PhysicsWorld::Impl::CheckWake(btBroadphasePair& pair, const btCollisionObject* active,
                                   const btCollisionObject* settledObject) {
    PhysicsBody::Impl* mover = BodyOf(active);
    PhysicsBody::Impl* resting = BodyOf(settledObject);
    // Triggers push nothing, so they do not wake. A pair has no algorithm until its first
    // narrowphase, and then there are no contacts to look at yet.
    if (!mover || !resting || !mover->rigid || !active->hasContactResponse() || !pair.m_algorithm) return;
    scratchManifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratchManifolds);
    const float wake2 = settings.wakeSpeed * settings.wakeSpeed;
    for (int i = 0; i < scratchManifolds.size(); ++i) {
        const btPersistentManifold* m = scratchManifolds[i];
        bool moverIsA = m->getBody0() == active;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Each manifold has its own order of bodies, so the point is taken from the mover's
            // side, where its speed is wanted.
            btVector3 at = moverIsA ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
            if (PointVelocity(active, at).length2() > wake2 || p.getDistance() > settings.wakeSeparation) {
                Unsettle(*resting, true);
                return;
            }
        }
    }
}

// Brings a freshly loaded world to the state it would reach after standing still for a while,
// without advancing time. Touches found here are recorded before anything settles, and their begin
// events wait in pending until the first step publishes them.
void PhysicsWorld::Impl::Prewarm() {
    if (!settings.findPairs) return; // nothing to build: it never steps
    const PrewarmSettings& p = settings.prewarm;
    world->performDiscreteCollisionDetection();
    CollectTransitions();
    if (settings.settling) {
        // A body at rest on a face of something unmoving would settle after settleTime anyway.
        btVector3 up = -world->getGravity();
        // Without enough gravity there is no up, and so no way to tell what rests on what.
        if (up.length2() > p.minGravitySquared) {
            up.normalize();
            // A body can settle only on something unmoving, so a stack settles from the ground up:
            // once the lowest box has settled it counts as a base for the next. Passes repeat
            // until nothing changes or the limit is reached.
            for (int pass = 0; pass < p.passes; ++pass) {
                bool changed = false;
                int n = dispatcher->getNumManifolds();
                for (int i = 0; i < n; ++i) {
                    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
                    if (m->getNumContacts() < p.minContactPoints) continue;
                    for (int side = 0; side < 2; ++side) {
                        const btCollisionObject* self = side == 0 ? m->getBody0() : m->getBody1();
                        const btCollisionObject* base = side == 0 ? m->getBody1() : m->getBody0();
                        PhysicsBody::Impl* b = BodyOf(self);
                        PhysicsBody::Impl* s = BodyOf(base);
                        if (!b->Dynamic() || b->settled || !b->desc.allowSettling || b->desc.isTrigger ||
                            !b->inWorld)
                            continue;
                        // Static, kinematic and already settled bodies count as a base; a loose
                        // dynamic body does not.
                        if (s->Dynamic() && !s->settled) continue;
                        if (!base->hasContactResponse() || !self->hasContactResponse()) continue;
                        if (b->rigid->getLinearVelocity().length2() > p.stillSpeedSquared ||
                            b->rigid->getAngularVelocity().length2() > p.stillSpeedSquared)
                            continue;
                        // The normal is turned to point from the base to the body, so its product
                        // with up is 1 on level ground, about 0.87 on a slope of 30 degrees and -1
                        // for a body under a ceiling.
                        btVector3 normalToSelf = side == 0 ? m->getContactPoint(0).m_normalWorldOnB
                                                           : -m->getContactPoint(0).m_normalWorldOnB;
                        if (normalToSelf.dot(up) < p.minUpAlignment) continue;
                        // Every point has to lie near the surface, both above and below it, so a
                        // tilted or deeply sunk body is left to the solver.
                        bool close = true;
                        for (int k = 0; k < m->getNumContacts(); ++k)
                            close = close && std::fabs(m->getContactPoint(k).getDistance()) < p.maxGap;
                        if (!close) continue;
                        Settle(*b);
                        changed = true;
                    }
                }
                if (!changed) break;
            }
        }
    }
    // The broadphase moves the unmoving proxies to its fixed tree now rather than in the first steps.
    for (int i = 0; i < p.broadphasePasses; ++i)
        world->performDiscreteCollisionDetection();
    broadphase->Rebuild();
    broadphase->VerifyOverlapping();
}

// ---- checks ----

void PhysicsWorld::Impl::Validate() const {
    if constexpr (!ASSERTS_ENABLED) return;
    KREVOLT_ASSERT(!inStep, "the world is validated while it steps");
    int inBullet = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const PhysicsBody::Impl& b = bodies[i]->State();
        KREVOLT_ASSERT(b.index == i, "a body's place in the body list is wrong");
        KREVOLT_ASSERT(b.self == bodies[i].get() && b.world == this && b.facade == &facade,
                       "a body's links do not name itself and its world");
        KREVOLT_ASSERT(!b.destroyed, "a destroyed body is still in the body list");
        KREVOLT_ASSERT(Resolve(b.handle) == &b, "a live body's id does not resolve to it");
        KREVOLT_ASSERT(b.sequence > 0 && b.sequence < nextSequence,
                       "a body's creation number is out of range");
        KREVOLT_ASSERT(BodyOf(b.object.get()) == &b, "a body's Bullet object does not point back at it");
        KREVOLT_ASSERT(b.rigid == btRigidBody::upcast(b.object.get()) &&
                           (b.rigid != nullptr) == (b.desc.type == BodyType::Rigid),
                       "a body's kind and its Bullet object disagree");
        KREVOLT_ASSERT(b.object->getCollisionShape() == b.shape.get(),
                       "a body's Bullet object has another shape");
        // Holds because SetEnabled adds or removes the body at once, and setters that take a body
        // out put it back before they return.
        KREVOLT_ASSERT(b.inWorld == b.desc.enabled,
                       "an enabled body is out of Bullet's world, or a disabled one in it");
        KREVOLT_ASSERT(b.inWorld == (b.object->getBroadphaseHandle() != nullptr),
                       "a body's place in Bullet's world is not what it says");
        KREVOLT_ASSERT(b.desc.isTrigger == !b.object->hasContactResponse(),
                       "a trigger that pushes, or a solid body that does not");
        KREVOLT_ASSERT((ConstraintsMask(b.desc.constraints) & ~CONSTRAINT_BITS) == 0,
                       "a body has unknown constraint bits");
        KREVOLT_ASSERT(b.desc.layer >= 0 && b.desc.layer < PhysicsLayers::COUNT,
                       "a body's layer is out of range");
        if (b.settled)
            KREVOLT_ASSERT(b.inWorld && b.Dynamic() && b.rigid->getInvMass() == 0.0f,
                           "a settled body is not a fixed dynamic body in the world");
        if (!b.rigid) KREVOLT_ASSERT(!b.moveQueued, "a static collider has a move queued");
        inBullet += b.inWorld ? 1 : 0;
    }
    KREVOLT_ASSERT(world->getNumCollisionObjects() == inBullet,
                   "Bullet's world holds other objects than the bodies in it");
    std::size_t live = 0;
    for (const Slot& slot : slots) {
        KREVOLT_ASSERT(slot.body == nullptr || slot.generation != 0, "a live body has the null generation");
        live += slot.body != nullptr ? 1 : 0;
    }
    KREVOLT_ASSERT(live == bodies.size(), "the body table and the body list disagree on the live bodies");
    // Each place is either live or free, so 10 places with 7 bodies must leave 3 on the free list.
    // Fewer would mean a place that can never be used again.
    KREVOLT_ASSERT(live + freeSlots.size() == slots.size(), "the body table's free list misses a place");
    for (std::uint32_t place : freeSlots)
        KREVOLT_ASSERT(place < slots.size() && slots[place].body == nullptr, "a free place holds a body");
    std::size_t edges = 0;
    for (const auto& body : bodies) {
        const PhysicsBody::Impl& b = body->State();
        edges += b.pairEdges.size();
        KREVOLT_ASSERT(b.inWorld || b.pairEdges.empty(), "a body out of the world lists pairs");
        KREVOLT_ASSERT(b.moveQueued == (b.queuedIndex >= 0) &&
                           (b.queuedIndex < 0 || queuedMoves[static_cast<std::size_t>(b.queuedIndex)] == &b),
                       "a queued move is not on the list of moves");
    }
    // A pair is listed on both of its bodies, so 5 pairs make 10 entries.
    KREVOLT_ASSERT(edges == 2 * static_cast<std::size_t>(pairCache->getNumOverlappingPairs()),
                   "the bodies list other pairs than the pair cache holds");
    pairCache->Validate();
    dispatcher->Validate();
    world->Validate();
}

void PhysicsWorld::Impl::SetGravity(Vector3 g) {
    // The world's value goes first because Unsettle reads it when Wake brings a settled body back
    // below.
    world->setGravity(ToBt(g));
    for (auto& body : bodies) {
        PhysicsBody::Impl& b = body->State();
        if (!b.Dynamic()) continue;
        // Sleeping and settled bodies have to be given the new value and woken as well, or they
        // would stay where the old gravity left them. Bodies that use no gravity are set to zero.
        b.rigid->setGravity(b.desc.useGravity ? ToBt(g) : btVector3(0, 0, 0));
        Wake(b);
    }
}

} // namespace Platform
