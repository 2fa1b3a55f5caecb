#pragma once

#include "platform/physics/bullet/PhysicsBodyImpl.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <cstdint>
#include <vector>

namespace Platform {

// Bullet's hashed pair cache that also keeps, on every body, the list of its pairs, so that what Bullet
// finds by walking every pair is found from the body instead: the pairs of a body that leaves the
// world, of the bodies that move, of those whose volume changed.
//
// A body leaving the world takes its pairs out in the order Bullet's walk of the whole array would (by
// place, each pair swapped in from the end looked at again), so the array is left exactly as Bullet
// leaves it, in the time of the body's own pairs rather than of all pairs. With `bulletRemoval` set,
// Bullet's own walk runs instead (the plain-Bullet baseline).
//
// Checked volumes: a pair whose two broadphase volumes have not changed since they last overlapped
// still overlaps. The bodies whose volume changed are listed (Suspects), so the broadphase's cleanup
// looks only at their pairs (Broadphase).
class PairCache final : public btHashedOverlappingPairCache {
public:
    explicit PairCache(bool bulletRemoval);
    PairCache(const PairCache&) = delete;
    PairCache& operator=(const PairCache&) = delete;

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // The place of the pair of the two proxies in the pair array, or -1.
    int IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b);
    // The places of the proxy's pairs, appended in no order.
    void AppendIndicesOf(btBroadphaseProxy* proxy, std::vector<int>& out);

    // The body's broadphase volume changed: its pairs are to be checked again.
    void MarkChanged(PhysicsBody::Impl& body);
    // The body leaves the world (its pairs are gone already): off the list of changed ones.
    void Forget(PhysicsBody::Impl& body);
    // The places of the pairs whose volumes changed since they were last seen to overlap, sorted.
    void CollectSuspects(std::vector<int>& out);
    // The pair at the place was seen to overlap.
    void MarkVerified(int index);
    // Drops from the list of changed bodies those whose every pair has been checked since.
    void PruneSuspects();
    bool IsSuspect(const PhysicsBody::Impl& body, const PhysicsBody::Impl::PairEdge& edge) const;

    // Every pair of the array is on both its bodies' lists (the world checks that nothing else is); every
    // pair that is not suspect still overlaps. Fails an assertion at the first broken rule.
    void Validate() const;

private:
    struct Edges final : btOverlappingPairCallback {
        PairCache* owner = nullptr;
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
        void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
    };
    static void RemoveEdge(PhysicsBody::Impl& body, std::uint32_t at);

    bool _bulletRemoval;
    Edges _edges;
    std::uint32_t _changes = 0;
    std::vector<PhysicsBody::Impl*> _suspects;
    std::vector<int> _scratch;
};

} // namespace Platform
