/*
 * Runs Bullet's step by walking the awake and the moving bodies instead of every object, in the
 * order Bullet's own walks would take wherever order affects the result. Each body's Impl holds
 * its place in the awake list, the member list and Bullet's rigid body array, so adding and
 * removing need no search. Track must run whenever a body wakes or changes kind, or the walks miss
 * it. Within a step, calculateSimulationIslands fills _ordered and _islands, and solveConstraints
 * then reads both. With _bulletStepping set, the step's overrides hand over to Bullet's versions.
 */
#include "platform/physics/bullet/DynamicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/physics/bullet/PairCache.h"
#include "platform/physics/bullet/TrackingDispatcher.h"

#include <algorithm>
#include <functional>

namespace Platform {

namespace {

// What is fixed carries the tag -1, so the other body names the island: a crate tagged 3 on a
// floor tagged -1 gives 3, whichever of them comes first in the manifold.
int IslandOf(const btPersistentManifold* m) {
    const int tag = m->getBody0()->getIslandTag();
    return tag >= 0 ? tag : m->getBody1()->getIslandTag();
}

// Bullet's order of a island's manifolds: by island, in the order its quick sort leaves them.
struct ByIsland {
    bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const {
        return IslandOf(a) < IslandOf(b);
    }
};

// The place in Bullet's object array. The awake and member lists lose their order at each removal,
// so a walk that depends on order sorts by this first.
bool ByWorldPlace(const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
}

} // namespace

DynamicsWorld::DynamicsWorld(TrackingDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                             PairCache& pairs, btConstraintSolver& solver, btCollisionConfiguration& config,
                             bool bulletStepping)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config), _pairs(pairs),
      _dispatcher(dispatcher), _bulletStepping(bulletStepping) {
    // Starting room only; the lists grow past it when a stage needs more.
    _awake.reserve(256);
    _members.reserve(256);
    _ordered.reserve(256);
    _bodies.reserve(256);
    _places.reserve(256);
    _heap.reserve(1024);
}

// ---- lists ----

bool DynamicsWorld::IsMember(const btCollisionObject& o) {
    // Moving kind means a rigid body that is neither static nor kinematic, asleep or awake. The
    // walks of _members rely on this when they upcast without a null test.
    return o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject();
}

// `place` picks the index field that belongs to `list`; the two must be passed as a match. A
// negative index means not listed, so adding twice does nothing.
void DynamicsWorld::Add(std::vector<btCollisionObject*>& list, int PhysicsBody::Impl::*place,
                        btCollisionObject& o) {
    PhysicsBody::Impl& b = *BodyOf(&o);
    if (b.*place >= 0) return;
    b.*place = static_cast<int>(list.size());
    list.push_back(&o);
}

// Fills the gap with the last entry, in constant time. From [A, B, C], removing A leaves [C, B],
// with C's index now 0.
void DynamicsWorld::Remove(std::vector<btCollisionObject*>& list, int PhysicsBody::Impl::*place,
                           btCollisionObject& o) {
    PhysicsBody::Impl& b = *BodyOf(&o);
    if (b.*place < 0) return;
    const auto at = static_cast<std::size_t>(b.*place);
    list[at] = list.back();
    BodyOf(list[at])->*place = static_cast<int>(at);
    list.pop_back();
    // Comes last on purpose: when the object is itself the last entry, the line that renumbers the
    // moved one has just written its old place back.
    b.*place = -1;
}

// Brings the lists in line with the object's present state; calling it again without a change is
// harmless. It adds to the awake list but does not take a sleeper off it: DropSleeping does that
// between steps, so that no walk has its list reordered under it.
void DynamicsWorld::Track(btCollisionObject& o) {
    if (!BodyOf(&o)) return;
    const bool inWorld = o.getWorldArrayIndex() >= 0;
    if (!inWorld) return Forget(o);
    const bool awake = o.getActivationState() != ISLAND_SLEEPING;
    if (awake) Add(_awake, &PhysicsBody::Impl::awakeIndex, o);
    if (IsMember(o)) {
        Add(_members, &PhysicsBody::Impl::memberIndex, o);
    } else if (BodyOf(&o)->memberIndex >= 0) {
        Remove(_members, &PhysicsBody::Impl::memberIndex, o);
        o.setIslandTag(-1); // what is fixed belongs to no island
    }
    // A body woken in the middle of a walk still has to have its remaining pairs or manifolds
    // visited. One that was awake already may push places twice, which the walks skip.
    if (awake && _walking != Walk::None) Woke(o);
}

// The tag is cleared only for one that was a member, while Remove itself puts up with an object
// that is not listed.
void DynamicsWorld::Forget(btCollisionObject& o) {
    Remove(_awake, &PhysicsBody::Impl::awakeIndex, o);
    if (BodyOf(&o)->memberIndex >= 0) {
        Remove(_members, &PhysicsBody::Impl::memberIndex, o);
        o.setIslandTag(-1);
    }
}

// After a removal i stays where it is, because the last entry has moved into that place and has
// not been looked at yet.
void DynamicsWorld::DropSleeping() {
    for (std::size_t i = 0; i < _awake.size();) {
        if (_awake[i]->getActivationState() == ISLAND_SLEEPING)
            Remove(_awake, &PhysicsBody::Impl::awakeIndex, *_awake[i]);
        else
            ++i;
    }
}

// Bullet leaves static bodies out of this array, so the growth in size tells whether the body went
// in. If it did, it went to the end, at the old size.
void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (m_nonStaticRigidBodies.size() > before) BodyOf(body)->nonStaticIndex = before;
    Track(*body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    PhysicsBody::Impl& b = *BodyOf(body);
    // Read before the removal, as the place is needed afterwards to renumber the body that fills
    // it.
    const int at = b.nonStaticIndex;
    if (_bulletStepping) {
        // Bullet's own search of the array; it swaps the last body into the place as below.
        btDiscreteDynamicsWorld::removeRigidBody(body);
    } else {
        if (at >= 0) {
            m_nonStaticRigidBodies.swap(at, m_nonStaticRigidBodies.size() - 1);
            m_nonStaticRigidBodies.pop_back();
        }
        // Names the base class so as to get past the override below, which sends rigid bodies back
        // to this method and would never end.
        btCollisionWorld::removeCollisionObject(body);
    }
    // From [A, B, C], removing A puts C at 0 and C is told so. Removing C, at 2, leaves two
    // entries, so the place is past the end and nobody is renumbered.
    if (at >= 0 && at < m_nonStaticRigidBodies.size())
        BodyOf(m_nonStaticRigidBodies[at])->nonStaticIndex = at;
    b.nonStaticIndex = -1;
    Forget(*body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // Goes first: Track goes by the world array index, which Bullet sets while adding.
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Track(*object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // Rigid bodies take the other path so that Bullet's rigid body array and the stored places
    // stay in step.
    if (btRigidBody* body = btRigidBody::upcast(object)) return removeRigidBody(body);
    btCollisionWorld::removeCollisionObject(object);
    Forget(*object);
}

// ---- walks in Bullet's order ----

void DynamicsWorld::PushPairs(btCollisionObject& o, int after) {
    // Appends the places of the object's pairs and then drops those up to `after`. The new tail is
    // not in heap order yet; the caller sees to that.
    const std::size_t from = _heap.size();
    _pairs.AppendIndicesOf(o.getBroadphaseHandle(), _heap);
    _heap.erase(std::remove_if(_heap.begin() + static_cast<std::ptrdiff_t>(from), _heap.end(),
                               [after](int i) { return i <= after; }),
                _heap.end());
}

// m_index1a is the manifold's place in the dispatcher's array. As in PushPairs, the caller
// restores the heap order.
void DynamicsWorld::PushManifolds(btCollisionObject& o, int after) {
    for (const btPersistentManifold* m : BodyOf(&o)->manifolds)
        if (m->m_index1a > after) _heap.push_back(m->m_index1a);
}

// Adds only places the walk has still to reach, as a plain loop over the array would not go back
// either. At place 7, a woken body with pairs 3, 9 and 12 adds 9 and 12. Each is then sifted in
// singly, as the rest is already a heap.
void DynamicsWorld::Woke(btCollisionObject& o) {
    const std::size_t from = _heap.size();
    if (_walking == Walk::Pairs) PushPairs(o, _walkAt);
    if (_walking == Walk::Manifolds) PushManifolds(o, _walkAt);
    for (std::size_t i = from; i < _heap.size(); ++i)
        std::push_heap(_heap.begin(), _heap.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::greater<>());
}

void DynamicsWorld::AwakeMovingByPlace(std::vector<btRigidBody*>& out, bool ccdOnly) {
    out.clear();
    for (btCollisionObject* o : _awake) {
        btRigidBody* body = btRigidBody::upcast(o);
        // The state is tested again because a body that fell asleep since the last DropSleeping is
        // still listed. One in WANTS_DEACTIVATION still counts as active.
        if (!body || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        // A threshold of 0 means the body has continuous detection switched off.
        if (ccdOnly && body->getCcdSquareMotionThreshold() == btScalar(0)) continue;
        out.push_back(body);
    }
    std::sort(out.begin(), out.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return BodyOf(a)->nonStaticIndex < BodyOf(b)->nonStaticIndex;
    });
}

// ---- the step ----

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    // Done before any walk starts. Bullet's own stepping reads none of these lists, so it needs no
    // tidying.
    if (!_bulletStepping) DropSleeping();
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

// Bullet works out a kinematic body's velocity here, from the change of its pose over timeStep.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    // A kinematic body never sleeps, so every one is on the awake list.
    for (btCollisionObject* o : _awake)
        if (btRigidBody* body = btRigidBody::upcast(o);
            body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

// List order does not matter, since each call touches one body. Bullet's applyGravity does nothing
// on a static or kinematic body, so the kind is not tested.
void DynamicsWorld::applyGravity() {
    if (_bulletStepping) return btDiscreteDynamicsWorld::applyGravity();
    for (btCollisionObject* o : _awake)
        if (btRigidBody* body = btRigidBody::upcast(o); body && body->isActive()) body->applyGravity();
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    // Every moving-kind body, asleep or not, as Bullet does.
    for (btCollisionObject* o : _members) {
        btRigidBody* body = btRigidBody::upcast(o);
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    // Runs even when no body is swept below, or the predictive manifolds of the last step would
    // stay and be solved again.
    releasePredictiveContacts();
    // Only a body with continuous detection can make one; by place, as their sweeps may meet each other.
    AwakeMovingByPlace(_bodies, true);
    if (!_bodies.empty())
        createPredictiveContactsInternal(_bodies.data(), static_cast<int>(_bodies.size()), timeStep);
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    if (_bulletStepping) return btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    // Bullet has this option on by default, so it must be turned off for a world that steps this
    // way.
    KREVOLT_ASSERT(!m_forceUpdateAllAabbs,
                   "every bound refreshed each step: the world walks only what moves");
    btDispatcherInfo& info = getDispatchInfo();
    // The bounds of what is awake, by place in the object array: the broadphase finds new pairs as
    // each moves, in that order.
    _ordered.clear();
    for (btCollisionObject* o : _awake)
        if (o->isActive()) _ordered.push_back(o);
    // The order in which bounds are updated decides the order in which new pairs enter the pair
    // array, and so the order of the later walks.
    std::sort(_ordered.begin(), _ordered.end(), ByWorldPlace);
    for (btCollisionObject* o : _ordered)
        updateSingleAabb(o);
    computeOverlappingPairs();
    // The narrowphase of every pair with an awake body, by place in the pair array. A settled body the
    // near callback wakes has its later pairs walked too, as Bullet's walk of every pair would.
    _heap.clear();
    for (btCollisionObject* o : _awake)
        if (o->isActive()) PushPairs(*o, -1);
    // std::greater makes it a min-heap, so the lowest place comes out first.
    std::make_heap(_heap.begin(), _heap.end(), std::greater<>());
    btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    const btNearCallback near = _dispatcher.getNearCallback();
    // Set only for the length of the loop: from here on, Track passes each body that wakes to
    // Woke, which adds to this heap.
    _walking = Walk::Pairs;
    _walkAt = -1;
    while (!_heap.empty()) {
        std::pop_heap(_heap.begin(), _heap.end(), std::greater<>());
        const int at = _heap.back();
        _heap.pop_back();
        // If awake A has pairs 2 and 5 and awake B has 2 and 4, the heap yields 2, 2, 4, 5 and the
        // callback runs for 2, 4 and 5.
        if (at <= _walkAt) continue; // the pair of two awake bodies, met twice
        _walkAt = at;
        near(pairs[at], _dispatcher, info);
    }
    _walking = Walk::None;
}

void DynamicsWorld::calculateSimulationIslands() {
    if (_bulletStepping) return btDiscreteDynamicsWorld::calculateSimulationIslands();
    KREVOLT_ASSERT(m_constraints.size() == 0, "joints are not joined into islands here");
    // Bullet numbers the moving kind by place in the object array; the union of two is made in the
    // order of their pairs in the pair array.
    _ordered.assign(_members.begin(), _members.end());
    std::sort(_ordered.begin(), _ordered.end(), ByWorldPlace);
    const int count = static_cast<int>(_ordered.size());
    for (int k = 0; k < count; ++k) {
        // The tag is for now the body's place in _ordered and also its element in _islands, which
        // is what the unions below index by.
        _ordered[static_cast<std::size_t>(k)]->setIslandTag(k);
        _ordered[static_cast<std::size_t>(k)]->setCompanionId(-1);
        _ordered[static_cast<std::size_t>(k)]->setHitFraction(btScalar(1));
    }
    _islands.reset(count);
    _places.clear();
    for (btCollisionObject* o : _ordered) {
        // Bullet says no for static, kinematic and no-contact-response objects. A floor therefore
        // does not tie everything standing on it into one island.
        if (!o->mergesSimulationIslands()) continue;
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        for (const PhysicsBody::Impl::PairEdge& e : BodyOf(o)->pairEdges) {
            btCollisionObject* other = e.other->object.get();
            btBroadphaseProxy* otherProxy = other->getBroadphaseHandle();
            // Each pair once, from its first proxy.
            if (!other->mergesSimulationIslands() || otherProxy->m_uniqueId < proxy->m_uniqueId) continue;
            // Only the place is noted here, as edges come body by body. Sorting the places
            // afterwards matters because the order of the unions can decide which element becomes
            // an island's root, and so its number.
            _places.push_back(_pairs.IndexOf(proxy, otherProxy));
        }
    }
    std::sort(_places.begin(), _places.end());
    const btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    for (int at : _places) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[at].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[at].m_pProxy1->m_clientObject);
        _islands.unite(a->getIslandTag(), b->getIslandTag());
    }
    // Bodies about to meet through a predictive contact must share an island too, since the solver
    // will handle that contact with both of them.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
        const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
            _islands.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int k = 0; k < count; ++k) {
        btCollisionObject* o = _ordered[static_cast<std::size_t>(k)];
        // Replaces the place by the island's root. If bodies 0 and 2 are joined under root 2, the
        // tags 0, 1, 2 become 2, 1, 2.
        o->setIslandTag(_islands.find(k));
        // This overwrites the set size that Bullet's union-find keeps, so nothing may be united
        // after this point. The number moves with its element when the islands are sorted and
        // leads back to the body.
        _islands.getElement(k).m_sz = k; // the object, in _ordered
        o->setCompanionId(-1);
    }
}

// The order is fixed: BuildIslands settles who is awake and gathers the manifolds, ProcessIslands
// hands them on by island, and the closing Flush solves what the batch still holds below its
// limit.
void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    _batch.info = &solverInfo;
    _batch.solver = m_constraintSolver;
    _batch.debugDrawer = getDebugDrawer();
    _batch.dispatcher = m_dispatcher1;
    _batch.bodies.resize(0);
    _batch.manifolds.resize(0);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    BuildIslands();
    ProcessIslands();
    _batch.Flush();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void DynamicsWorld::BuildIslands() {
    // Writes each element's root into m_id and sorts by it, so every island becomes one unbroken
    // run, [start, end) below.
    _islands.sortIslands();
    const int count = _islands.getNumElements();
    // Islands with a body awake wake their sleepers; islands with none fall asleep whole.
    for (int start = 0, end = 0; start < count; start = end) {
        const int island = _islands.getElement(start).m_id;
        for (end = start + 1; end < count && _islands.getElement(end).m_id == island; ++end) {
        }
        bool allSleeping = true;
        for (int i = start; i < end && allSleeping; ++i) {
            const btCollisionObject* o = _ordered[static_cast<std::size_t>(_islands.getElement(i).m_sz)];
            // A body in WANTS_DEACTIVATION does not hold its island awake. Two such bodies fall
            // asleep together; with one ACTIVE_TAG body beside them, none does.
            const int state = o->getActivationState();
            if (o->getIslandTag() == island && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
                allSleeping = false;
        }
        for (int i = start; i < end; ++i) {
            btCollisionObject* o = _ordered[static_cast<std::size_t>(_islands.getElement(i).m_sz)];
            if (o->getIslandTag() != island) continue;
            if (allSleeping) {
                o->setActivationState(ISLAND_SLEEPING);
            } else if (o->getActivationState() == ISLAND_SLEEPING) {
                // Woken only as far as wanting sleep, with its timer at zero, so it does not
                // itself keep the island awake at the next step.
                o->setActivationState(WANTS_DEACTIVATION);
                o->setDeactivationTime(btScalar(0));
                // Puts the body back on the awake list before the manifolds are gathered from that
                // list; otherwise contacts between two woken sleepers would be missed.
                Track(*o);
            }
        }
    }
    // The manifolds of what is not asleep, by place; a kinematic body wakes what it touches, and the
    // later manifolds of what it wakes are taken too.
    _islandManifolds.resize(0);
    _heap.clear();
    for (btCollisionObject* o : _awake)
        if (o->getActivationState() != ISLAND_SLEEPING) PushManifolds(*o, -1);
    std::make_heap(_heap.begin(), _heap.end(), std::greater<>());
    auto wake = [this](const btCollisionObject* o) {
        // Bullet's activate leaves static and kinematic objects as they are, so the state is read
        // again and only a body that really woke is tracked. Track then adds its later manifolds
        // to the heap.
        const bool asleep = o->getActivationState() == ISLAND_SLEEPING;
        o->activate();
        if (asleep && o->getActivationState() != ISLAND_SLEEPING) Track(*const_cast<btCollisionObject*>(o));
    };
    _walking = Walk::Manifolds;
    _walkAt = -1;
    while (!_heap.empty()) {
        std::pop_heap(_heap.begin(), _heap.end(), std::greater<>());
        const int at = _heap.back();
        _heap.pop_back();
        if (at <= _walkAt) continue;
        _walkAt = at;
        btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(at);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a && a->getActivationState() != ISLAND_SLEEPING) ||
              (b && b->getActivationState() != ISLAND_SLEEPING)))
            continue;
        // A kinematic body without contact response, such as a trigger, wakes nothing.
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
            wake(b);
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
            wake(a);
        // By Bullet's rule both bodies must respond to contacts and at least one be of the moving
        // kind. That also gives IslandOf a valid tag to find.
        if (_dispatcher.needsResponse(a, b)) _islandManifolds.push_back(m);
    }
    _walking = Walk::None;
}

void DynamicsWorld::ProcessIslands() {
    const int manifolds = _islandManifolds.size();
    // Has to be Bullet's quick sort: the comparison leaves manifolds of one island tied, and
    // another algorithm could leave them in another order, which the solver's result depends on.
    _islandManifolds.quickSort(ByIsland());
    const int count = _islands.getNumElements();
    int startManifold = 0, endManifold = 0;
    // Islands and manifolds are both sorted by island number and walked side by side. With islands
    // 1 and 4 and manifolds of islands 1, 1, 4, the first takes places 0 and 1, the second place
    // 2.
    for (int start = 0, end = 0; start < count; start = end) {
        const int island = _islands.getElement(start).m_id;
        bool sleeping = true;
        for (end = start; end < count && _islands.getElement(end).m_id == island; ++end) {
            btCollisionObject* o = _ordered[static_cast<std::size_t>(_islands.getElement(end).m_sz)];
            _islandBodies.push_back(o);
            if (o->isActive()) sleeping = false;
        }
        int islandManifolds = 0;
        btPersistentManifold** first = nullptr;
        if (startManifold < manifolds && IslandOf(_islandManifolds[startManifold]) == island) {
            first = &_islandManifolds[startManifold];
            for (endManifold = startManifold + 1;
                 endManifold < manifolds && IslandOf(_islandManifolds[endManifold]) == island;
                 ++endManifold) {
            }
            islandManifolds = endManifold - startManifold;
        }
        if (!sleeping)
            _batch.processIsland(&_islandBodies[0], _islandBodies.size(), first, islandManifolds, island);
        // Moves on for a sleeping island as well; otherwise its manifolds would block those of
        // every later island.
        if (islandManifolds) startManifold = endManifold;
        _islandBodies.resize(0);
    }
}

void DynamicsWorld::Batch::processIsland(btCollisionObject** islandBodies, int numBodies,
                                         btPersistentManifold** islandManifolds, int numManifolds, int) {
    // A batch size of 1 or less solves each island alone. Above that, islands are pooled until
    // their manifolds exceed the size: at 128, islands with 100 and 40 manifolds are solved
    // together, once the total is 140.
    if (info->m_minimumSolverBatchSize <= 1) {
        solver->solveGroup(islandBodies, numBodies, islandManifolds, numManifolds, nullptr, 0, *info,
                           debugDrawer, dispatcher);
        return;
    }
    // Copied, because the caller empties its body list after each island while the pool lives on.
    for (int i = 0; i < numBodies; ++i)
        bodies.push_back(islandBodies[i]);
    for (int i = 0; i < numManifolds; ++i)
        manifolds.push_back(islandManifolds[i]);
    if (manifolds.size() > info->m_minimumSolverBatchSize) Flush();
}

void DynamicsWorld::Batch::Flush() {
    // An empty array has no first element to point at, so null is passed with the count of zero.
    solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(),
                       manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(), nullptr, 0, *info,
                       debugDrawer, dispatcher);
    bodies.resize(0);
    manifolds.resize(0);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    // Bullet's own version has a further pass for this option, which the walk below leaves out.
    KREVOLT_ASSERT(!m_applySpeculativeContactRestitution, "speculative restitution is not applied here");
    // By place in the rigid body array: a swept body meets the others where the walk has left them.
    AwakeMovingByPlace(_bodies, false);
    if (!_bodies.empty())
        integrateTransformsInternal(_bodies.data(), static_cast<int>(_bodies.size()), timeStep);
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    if (_bulletStepping) return btDiscreteDynamicsWorld::updateActivationState(timeStep);
    // Bullet's walk of the rigid bodies changes nothing on a fixed or kinematic one.
    for (btCollisionObject* o : _members) {
        btRigidBody* body = btRigidBody::upcast(o);
        body->updateDeactivation(timeStep);
        // This only asks for sleep; BuildIslands grants it in a later step, to an island as a
        // whole. A body it has just put to sleep loses its leftover velocity here.
        if (body->wantsSleeping()) {
            if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
            if (body->getActivationState() == ISLAND_SLEEPING) {
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->setLinearVelocity(btVector3(0, 0, 0));
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            // A body that moves again before its island slept is fully active once more.
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

// A body that is not active keeps the pose last written to its motion state.
void DynamicsWorld::synchronizeMotionStates() {
    if (_bulletStepping) return btDiscreteDynamicsWorld::synchronizeMotionStates();
    for (btCollisionObject* o : _awake)
        if (btRigidBody* body = btRigidBody::upcast(o); body && body->isActive())
            synchronizeSingleMotionState(body);
}

void DynamicsWorld::clearForces() {
    if (_bulletStepping) return btDiscreteDynamicsWorld::clearForces();
    // Forces are only ever given to what is awake or of the moving kind.
    for (btCollisionObject* o : _members)
        btRigidBody::upcast(o)->clearForces();
    for (btCollisionObject* o : _awake)
        if (btRigidBody* body = btRigidBody::upcast(o)) body->clearForces();
}

// ---- checks ----

void DynamicsWorld::Validate() const {
    // Without assertions the loops would check nothing, so they are skipped.
    if constexpr (!ASSERTS_ENABLED) return;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* o = m_collisionObjects[i];
        const PhysicsBody::Impl* b = BodyOf(o);
        KREVOLT_ASSERT(b != nullptr, "Bullet's world holds an object that is no body");
        // Bullet's own step wakes bodies behind the lists' back; they are kept for the walks here only.
        if (!_bulletStepping && o->getActivationState() != ISLAND_SLEEPING)
            KREVOLT_ASSERT(b->awakeIndex >= 0, "an object that may be awake is missing from the awake list");
        // Holds both ways: each moving body is listed, and nothing else claims a place.
        KREVOLT_ASSERT((b->memberIndex >= 0) == IsMember(*o), "the list of moving bodies is wrong about one");
        if (!_bulletStepping && b->memberIndex < 0)
            KREVOLT_ASSERT(o->getIslandTag() == -1, "a fixed object still names an island");
        if (const btRigidBody* body = btRigidBody::upcast(o))
            KREVOLT_ASSERT(b->nonStaticIndex >= 0 && b->nonStaticIndex < m_nonStaticRigidBodies.size() &&
                               m_nonStaticRigidBodies[b->nonStaticIndex] == body,
                           "a rigid body in the world is not where Bullet's rigid body array has it");
    }
    // The reverse check, from list to body. An entry listed twice fails, as its one index cannot
    // match both places.
    for (std::size_t i = 0; i < _awake.size(); ++i)
        KREVOLT_ASSERT(BodyOf(_awake[i])->awakeIndex == static_cast<int>(i) &&
                           _awake[i]->getWorldArrayIndex() >= 0,
                       "the awake list holds an object out of the world or at the wrong place");
    for (std::size_t i = 0; i < _members.size(); ++i)
        KREVOLT_ASSERT(BodyOf(_members[i])->memberIndex == static_cast<int>(i) && IsMember(*_members[i]) &&
                           _members[i]->getWorldArrayIndex() >= 0,
                       "the list of moving bodies holds a wrong one");
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        KREVOLT_ASSERT(BodyOf(m_nonStaticRigidBodies[i])->nonStaticIndex == i,
                       "a body of Bullet's rigid body array does not know its place");
}

} // namespace Platform
