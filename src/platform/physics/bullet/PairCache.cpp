#include "platform/physics/bullet/PairCache.h"

#include "platform/core/Assert.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>

namespace Platform {

PairCache::PairCache(bool bulletRemoval) : _bulletRemoval(bulletRemoval) {
    _edges.owner = this;
    // Private in the hashed cache, public in the interface it implements.
    static_cast<btOverlappingPairCache*>(this)->setInternalGhostPairCallback(&_edges);
    _scratch.reserve(64);
}

btBroadphasePair* PairCache::Edges::addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
    PhysicsBody::Impl* a = BodyOf(p0);
    PhysicsBody::Impl* b = BodyOf(p1);
    KREVOLT_ASSERT(a && b && a != b, "a broadphase pair of something that is not a body");
    const std::uint32_t now = owner->_changes;
    a->pairEdges.push_back({b, static_cast<std::uint32_t>(b->pairEdges.size()), now});
    b->pairEdges.push_back({a, static_cast<std::uint32_t>(a->pairEdges.size() - 1), now});
    return nullptr;
}

void* PairCache::Edges::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) {
    PhysicsBody::Impl* a = BodyOf(p0);
    PhysicsBody::Impl* b = BodyOf(p1);
    // Searched on the shorter list: a domino's few pairs, not the table's thousands.
    if (a->pairEdges.size() > b->pairEdges.size()) std::swap(a, b);
    const auto it = std::find_if(a->pairEdges.begin(), a->pairEdges.end(),
                                 [b](const PhysicsBody::Impl::PairEdge& e) { return e.other == b; });
    KREVOLT_ASSERT(it != a->pairEdges.end(), "a pair left the cache that its bodies did not list");
    if (it == a->pairEdges.end()) return nullptr;
    const auto at = static_cast<std::uint32_t>(it - a->pairEdges.begin());
    const std::uint32_t back = it->back;
    RemoveEdge(*a, at);
    RemoveEdge(*b, back);
    return nullptr;
}

void PairCache::RemoveEdge(PhysicsBody::Impl& body, std::uint32_t at) {
    auto& edges = body.pairEdges;
    const std::uint32_t last = static_cast<std::uint32_t>(edges.size() - 1);
    if (at != last) {
        edges[at] = edges[last];
        edges[at].other->pairEdges[edges[at].back].back = at;
    }
    edges.pop_back();
}

int PairCache::IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const btBroadphasePair* pair = findPair(a, b);
    return pair ? static_cast<int>(pair - &getOverlappingPairArray()[0]) : -1;
}

void PairCache::AppendIndicesOf(btBroadphaseProxy* proxy, std::vector<int>& out) {
    for (const PhysicsBody::Impl::PairEdge& e : BodyOf(proxy)->pairEdges) {
        const int i = IndexOf(proxy, e.other->object->getBroadphaseHandle());
        KREVOLT_ASSERT(i >= 0, "a body lists a pair the cache does not hold");
        out.push_back(i);
    }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (_bulletRemoval) return btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    // Bullet walks the whole array and cleans the proxy's pairs as it meets them: by place.
    _scratch.clear();
    AppendIndicesOf(proxy, _scratch);
    std::sort(_scratch.begin(), _scratch.end());
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i : _scratch)
        cleanOverlappingPair(pairs[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (_bulletRemoval)
        return btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    // Bullet's walk: at the first place holding one of the proxy's pairs, the pair goes and the last
    // pair of the array takes its place; that place is looked at again, so when the moved pair was the
    // proxy's too it goes next. The proxy's pairs by place, taken from the front, and from the back
    // whenever the last pair of the array is one of them, give the same removals in the same order.
    _scratch.clear();
    AppendIndicesOf(proxy, _scratch);
    std::sort(_scratch.begin(), _scratch.end());
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    std::size_t front = 0, back = _scratch.size();
    while (front < back) {
        const int at = _scratch[front];
        const int last = pairs.size() - 1;
        const btBroadphasePair& pair = pairs[at];
        btHashedOverlappingPairCache::removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (back - front > 1 && _scratch[back - 1] == last)
            --back; // the proxy's pair from the end now stands at `at`
        else
            ++front;
    }
}

void PairCache::MarkChanged(PhysicsBody::Impl& body) {
    body.volumeChangedAt = ++_changes;
    if (body.suspectIndex >= 0) return;
    body.suspectIndex = static_cast<int>(_suspects.size());
    _suspects.push_back(&body);
}

void PairCache::Forget(PhysicsBody::Impl& body) {
    if (body.suspectIndex < 0) return;
    const auto at = static_cast<std::size_t>(body.suspectIndex);
    _suspects[at] = _suspects.back();
    _suspects[at]->suspectIndex = static_cast<int>(at);
    _suspects.pop_back();
    body.suspectIndex = -1;
}

bool PairCache::IsSuspect(const PhysicsBody::Impl& body, const PhysicsBody::Impl::PairEdge& edge) const {
    return edge.verified < std::max(body.volumeChangedAt, edge.other->volumeChangedAt);
}

void PairCache::CollectSuspects(std::vector<int>& out) {
    out.clear();
    // When the changed bodies hold a good share of all pairs (a load, whose every pair changed), the
    // pair array is walked instead, in order: each pair's mark read from its edge on the shorter list,
    // no lookup in the hash and no sort. The same places come out either way.
    std::size_t edges = 0;
    for (const PhysicsBody::Impl* body : _suspects)
        edges += body->pairEdges.size();
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    if (edges * 4 >= static_cast<std::size_t>(pairs.size())) {
        for (int i = 0; i < pairs.size(); ++i) {
            const PhysicsBody::Impl* a = BodyOf(pairs[i].m_pProxy0);
            const PhysicsBody::Impl* b = BodyOf(pairs[i].m_pProxy1);
            if (a->suspectIndex < 0 && b->suspectIndex < 0) continue;
            if (a->pairEdges.size() > b->pairEdges.size()) std::swap(a, b);
            for (const PhysicsBody::Impl::PairEdge& e : a->pairEdges)
                if (e.other == b) {
                    if (IsSuspect(*a, e)) out.push_back(i);
                    break;
                }
        }
        return;
    }
    for (PhysicsBody::Impl* body : _suspects)
        for (const PhysicsBody::Impl::PairEdge& e : body->pairEdges)
            if (IsSuspect(*body, e))
                out.push_back(
                    IndexOf(body->object->getBroadphaseHandle(), e.other->object->getBroadphaseHandle()));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PairCache::MarkVerified(int index) {
    const btBroadphasePair& pair = getOverlappingPairArray()[index];
    PhysicsBody::Impl* a = BodyOf(pair.m_pProxy0);
    PhysicsBody::Impl* b = BodyOf(pair.m_pProxy1);
    if (a->pairEdges.size() > b->pairEdges.size()) std::swap(a, b);
    for (PhysicsBody::Impl::PairEdge& e : a->pairEdges)
        if (e.other == b) {
            e.verified = _changes;
            b->pairEdges[e.back].verified = _changes;
            return;
        }
}

void PairCache::PruneSuspects() {
    for (std::size_t i = 0; i < _suspects.size();) {
        PhysicsBody::Impl& body = *_suspects[i];
        const bool pending =
            std::any_of(body.pairEdges.begin(), body.pairEdges.end(),
                        [&](const PhysicsBody::Impl::PairEdge& e) { return IsSuspect(body, e); });
        if (pending)
            ++i;
        else
            Forget(body);
    }
}

void PairCache::Validate() const {
    if constexpr (!ASSERTS_ENABLED) return;
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        const PhysicsBody::Impl* a = BodyOf(pair.m_pProxy0);
        const PhysicsBody::Impl* b = BodyOf(pair.m_pProxy1);
        const auto edge = std::find_if(a->pairEdges.begin(), a->pairEdges.end(),
                                       [b](const PhysicsBody::Impl::PairEdge& e) { return e.other == b; });
        KREVOLT_ASSERT(edge != a->pairEdges.end(), "a pair of the cache is missing from its body's list");
        const PhysicsBody::Impl::PairEdge& mirror = b->pairEdges[edge->back];
        KREVOLT_ASSERT(mirror.other == a && mirror.verified == edge->verified,
                       "the two bodies of a pair list it differently");
        if (!IsSuspect(*a, *edge)) {
            const auto* pa = static_cast<const btDbvtProxy*>(pair.m_pProxy0);
            const auto* pb = static_cast<const btDbvtProxy*>(pair.m_pProxy1);
            KREVOLT_ASSERT(Intersect(pa->leaf->volume, pb->leaf->volume),
                           "a pair whose volumes no longer overlap is not marked to be checked");
        }
        if (IsSuspect(*a, *edge))
            KREVOLT_ASSERT(a->suspectIndex >= 0 || b->suspectIndex >= 0,
                           "a pair to be checked has neither body on the list of changed ones");
    }
    for (const PhysicsBody::Impl* body : _suspects)
        KREVOLT_ASSERT(body->suspectIndex >= 0 &&
                           _suspects[static_cast<std::size_t>(body->suspectIndex)] == body,
                       "the list of changed bodies does not match their places");
}

} // namespace Platform
