#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cstdint>
#include <vector>

namespace Platform {

class PairCache;

// Bullet's two-tree broadphase (moving proxies in one tree, those that stayed put for two steps in the
// other), with its upkeep done in the time of what changes:
// - Cleanup. Bullet looks at a tenth of all pairs every step and drops those whose volumes no longer
//   overlap. Only a pair one of whose volumes changed can have stopped overlapping, so only those are
//   looked at (PairCache's suspects), at the places and in the order Bullet's walk meets them: the same
//   pairs go at the same steps, and the pair array ends as Bullet's does. `fullCleanup` walks every
//   pair of the window instead, as Bullet does.
// - Trees. Bullet reshapes a share of the fixed tree every step, a share that grows with the stage
//   (a hundredth of all proxies), and the shape it gives depends on the addresses of the tree's nodes.
//   Here the trees are rebuilt whole at load (PhysicsWorld::Prewarm) and only grow and shrink in play,
//   so the shape, and the order in which overlaps are found, is the same in every build.
// `bulletUpkeep` runs Bullet's own cleanup and tree upkeep instead (the plain-Bullet baseline).
//
// `queriesOnly`: the broadphase of a world that never steps (PhysicsSettings::findPairs off). It finds
// no pairs, and since no step reshapes its tree, it rebuilds the tree itself as proxies come: a row laid
// domino by domino, each next to the last, would otherwise grow it into a chain that every insertion
// and query walks.
class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase(PairCache& pairs, bool bulletUpkeep, bool fullCleanup, bool queriesOnly = false);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // Both trees rebuilt whole, top down (a load's), in the time of n log n.
    void Rebuild();
    // Marks every pair whose volumes overlap as seen to, so the first cleanups after a load look only at
    // what has moved since, not at every pair of the stage. What the cleanups remove does not change.
    void VerifyOverlapping();

private:
    void Collide(btDispatcher* dispatcher);
    void Cleanup(btDispatcher* dispatcher);

    PairCache& _pairs;
    bool _bulletUpkeep;
    bool _fullCleanup;
    bool _queriesOnly;
    // Queries only: the leaf count at which the tree is rebuilt next.
    int _nextRebuild = 0;
    // The suspect pairs' places as bits, set during a cleanup only.
    bool Marked(int at) const { return (_marks[static_cast<std::size_t>(at) / 64] >> (at % 64)) & 1u; }
    void Mark(int at, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        auto& w = _marks[static_cast<std::size_t>(at) / 64];
        w = on ? (w | bit) : (w & ~bit);
    }
    // The first marked place in [from, end), or -1.
    int NextMarked(int from, int end) const;

    std::vector<int> _suspects;
    std::vector<std::uint64_t> _marks;
};

} // namespace Platform
