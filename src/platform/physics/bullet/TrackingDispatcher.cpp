/*
 * Keeps a slot for each Bullet manifold at the same index as in Bullet's own array, and a list of
 * manifolds on each body. Creation appends to all of them; release fills the gap with the last
 * entry, as Bullet does, so both take constant time without a search. Each slot remembers where
 * its manifold sits on the two body lists, and whatever moves an entry must update that place.
 */
#include "platform/physics/bullet/TrackingDispatcher.h"

#include "platform/core/Assert.h"
#include "platform/physics/bullet/PhysicsBodyImpl.h"

namespace Platform {

TrackingDispatcher::TrackingDispatcher(btCollisionConfiguration* config, Listener& listener, int reserve)
    : btCollisionDispatcher(config), _listener(listener) {
    _slots.reserve(static_cast<std::size_t>(reserve));
}

btPersistentManifold* TrackingDispatcher::getNewManifold(const btCollisionObject* b0,
                                                         const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    // Bullet appends the manifold and stores its index in m_index1a. A query's probe is no body.
    Slot slot;
    if (PhysicsBody::Impl* a = BodyOf(b0)) {
        slot.at0 = static_cast<std::uint32_t>(a->manifolds.size());
        a->manifolds.push_back(m);
    }
    if (PhysicsBody::Impl* b = BodyOf(b1)) {
        slot.at1 = static_cast<std::uint32_t>(b->manifolds.size());
        b->manifolds.push_back(m);
    }
    // A slot is added even if neither object is a body; leaving one out would shift the later
    // slots away from their manifolds.
    _slots.push_back(slot);
    return m;
}

// Removes one entry from a body's list by moving the last one into its place. With [A, B, C] and
// `at` 0 the list becomes [C, B], and C's slot is told that it now sits at 0.
void TrackingDispatcher::Unlink(const btCollisionObject* body, std::uint32_t at) {
    PhysicsBody::Impl* b = BodyOf(body);
    if (!b) return;
    auto& list = b->manifolds;
    btPersistentManifold* moved = list.back();
    list[at] = moved;
    list.pop_back();
    if (at == list.size()) return;
    // The moved manifold is looked up by its Bullet index, so this has to run while slots and
    // manifolds still have their old order.
    Slot& slot = _slots[static_cast<std::size_t>(moved->m_index1a)];
    (moved->getBody0() == body ? slot.at0 : slot.at1) = at;
}

// The order matters: the listener is told while the manifold is still listed on its bodies, the
// lists are repaired while indices still match the slots, and Bullet destroys the manifold last. A
// pair state of 0 is released without a report.
void TrackingDispatcher::releaseManifold(btPersistentManifold* manifold) {
    const auto i = static_cast<std::size_t>(manifold->m_index1a);
    const Slot slot = _slots[i];
    if (slot.state != 0) _listener.OnTouchingManifoldReleased(manifold, slot.state);
    Unlink(manifold->getBody0(), slot.at0);
    Unlink(manifold->getBody1(), slot.at1);
    // Mirror Bullet's swap-with-last removal.
    _slots[i] = _slots.back();
    _slots.pop_back();
    btCollisionDispatcher::releaseManifold(manifold);
}

void TrackingDispatcher::Validate() const {
    if constexpr (!ASSERTS_ENABLED) return;
    // The sizes are compared first because the loop uses one index for both arrays.
    KREVOLT_ASSERT(static_cast<int>(_slots.size()) == getNumManifolds(),
                   "the dispatcher's pair states and Bullet's manifolds disagree");
    for (int i = 0; i < getNumManifolds(); ++i) {
        const btPersistentManifold* m = m_manifoldsPtr[i];
        const Slot& slot = _slots[static_cast<std::size_t>(i)];
        KREVOLT_ASSERT(m->m_index1a == i, "a manifold does not know its place");
        if (const PhysicsBody::Impl* a = BodyOf(m->getBody0()))
            KREVOLT_ASSERT(slot.at0 < a->manifolds.size() && a->manifolds[slot.at0] == m,
                           "a manifold is not where its first body lists it");
        if (const PhysicsBody::Impl* b = BodyOf(m->getBody1()))
            KREVOLT_ASSERT(slot.at1 < b->manifolds.size() && b->manifolds[slot.at1] == m,
                           "a manifold is not where its second body lists it");
    }
}

} // namespace Platform
