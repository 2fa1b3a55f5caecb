#include "platform/physics/bullet/Broadphase.h"

#include "platform/core/Assert.h"
#include "platform/physics/bullet/PairCache.h"

#include <algorithm>
#include <bit>

namespace Platform {

namespace {

// Bullet's top-down rebuild finishes groups of up to this many leaves bottom up, at a cost of the cube
// of the group's size (Bullet's default of 128 made a stage of 20,000 take a tenth of a second).
constexpr int BOTTOM_UP_GROUP = 4;

// The stage lists of the proxies, as Bullet keeps them: new entries at the head.
void Link(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

} // namespace

Broadphase::Broadphase(PairCache& pairs, bool bulletUpkeep, bool fullCleanup, bool queriesOnly)
    : btDbvtBroadphase(&pairs), _pairs(pairs), _bulletUpkeep(bulletUpkeep), _fullCleanup(fullCleanup),
      _queriesOnly(queriesOnly) {
    _suspects.reserve(256);
    // No overlaps are looked for when a proxy comes or moves.
    m_deferedcollide = queriesOnly;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    if (_queriesOnly && m_sets[0].m_leaves >= _nextRebuild) {
        // Rebuilt whole after every sixteenth of growth (and every 256 proxies while small): the chain
        // new proxies may grow stays short, and the rebuilds add up to a few times the last one.
        constexpr int SMALLEST_STRETCH = 256;
        m_sets[0].optimizeTopDown(BOTTOM_UP_GROUP);
        _nextRebuild = m_sets[0].m_leaves + std::max(SMALLEST_STRETCH, m_sets[0].m_leaves / 16);
    }
    return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtVolume before = leaf->volume;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    if (proxy->leaf != leaf || NotEqual(before, proxy->leaf->volume)) _pairs.MarkChanged(*BodyOf(proxy));
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (_bulletUpkeep) return btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    Collide(dispatcher);
    performDeferredRemoval(dispatcher);
}

void Broadphase::Collide(btDispatcher* dispatcher) {
    KREVOLT_ASSERT(!m_deferedcollide, "the broadphase finds its pairs when proxies move, not in bulk");
    KREVOLT_ASSERT(!_queriesOnly, "a broadphase for queries only is stepped");
    // The proxies that stayed put for the stages pass to the fixed tree, holding their exact bounds.
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    if (btDbvtProxy* current = m_stageRoots[m_stageCurrent]) {
        do {
            btDbvtProxy* next = current->links[1];
            Unlink(current, m_stageRoots[current->stage]);
            Link(current, m_stageRoots[STAGECOUNT]);
            m_sets[0].remove(current->leaf);
            const btDbvtVolume bounds = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
            current->leaf = m_sets[1].insert(bounds, current);
            current->stage = STAGECOUNT;
            _pairs.MarkChanged(*BodyOf(current));
            current = next;
        } while (current);
        m_fixedleft = m_sets[1].m_leaves;
        m_needcleanup = true;
    }
    if (m_needcleanup) Cleanup(dispatcher);
    ++m_pid;
    m_newpairs = 1;
    m_needcleanup = false;
    m_updates_ratio = m_updates_call > 0
                          ? static_cast<btScalar>(m_updates_done) / static_cast<btScalar>(m_updates_call)
                          : btScalar(0);
    m_updates_done /= 2;
    m_updates_call /= 2;
}

void Broadphase::Cleanup(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    int size = pairs.size();
    if (size == 0) return;
    // Bullet's window: this many places from m_cid on, wrapping; a pair that goes is replaced by the last
    // one and the same step of the window is taken again.
    int window = std::min(size, std::max(m_newpairs, (size * m_cupdates) / 100));
    auto overlaps = [&](int at) {
        const auto* a = static_cast<const btDbvtProxy*>(pairs[at].m_pProxy0);
        const auto* b = static_cast<const btDbvtProxy*>(pairs[at].m_pProxy1);
        return Intersect(a->leaf->volume, b->leaf->volume);
    };
    auto remove = [&](int at) {
        btBroadphaseProxy* a = pairs[at].m_pProxy0;
        btBroadphaseProxy* b = pairs[at].m_pProxy1;
        m_paircache->removeOverlappingPair(a, b, dispatcher);
    };
    if (_fullCleanup) {
        for (int i = 0; i < window; ++i) {
            const int at = (m_cid + i) % pairs.size();
            if (overlaps(at)) continue;
            remove(at);
            --window;
            --i;
        }
    } else {
        // Only a suspect pair can have stopped overlapping: step the window from suspect to suspect. The
        // suspects are marks by place (a bit each), so taking one and moving one cost nothing however
        // many there are, as after a load, when every pair is one.
        _pairs.CollectSuspects(_suspects);
        const std::size_t words = (static_cast<std::size_t>(size) + 63) / 64;
        if (_marks.size() < words) _marks.resize(words, 0);
        for (int at : _suspects)
            Mark(at, true);
        int i = 0;
        while (i < window) {
            const int start = (m_cid + i) % size;
            int next = NextMarked(start, size);
            int distance = next - start;
            if (next < 0) {
                next = NextMarked(0, start);
                if (next < 0) break;
                distance = next + size - start;
            }
            if (i + distance >= window) break;
            i += distance;
            const int at = next;
            Mark(at, false);
            if (overlaps(at)) {
                _pairs.MarkVerified(at);
                ++i;
                continue;
            }
            const int last = size - 1;
            remove(at);
            // The last pair now stands at `at`; if it was a suspect, so is its new place.
            if (at != last && Marked(last)) {
                Mark(last, false);
                Mark(at, true);
            }
            --size;
            --window;
        }
        std::fill(_marks.begin(), _marks.begin() + static_cast<std::ptrdiff_t>(words), 0);
        _pairs.PruneSuspects();
    }
    m_cid = pairs.size() > 0 ? (m_cid + window) % pairs.size() : 0;
}

void Broadphase::Rebuild() {
    m_sets[0].optimizeTopDown(BOTTOM_UP_GROUP);
    m_sets[1].optimizeTopDown(BOTTOM_UP_GROUP);
}

void Broadphase::VerifyOverlapping() {
    if (_bulletUpkeep || _fullCleanup) return;
    const btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<const btDbvtProxy*>(pairs[i].m_pProxy0);
        const auto* b = static_cast<const btDbvtProxy*>(pairs[i].m_pProxy1);
        if (Intersect(a->leaf->volume, b->leaf->volume)) _pairs.MarkVerified(i);
    }
    _pairs.PruneSuspects();
}

int Broadphase::NextMarked(int from, int end) const {
    if (from >= end) return -1;
    auto word = static_cast<std::size_t>(from) / 64;
    std::uint64_t bits = _marks[word] & (~std::uint64_t{0} << (from % 64));
    const auto lastWord = static_cast<std::size_t>(end - 1) / 64;
    while (bits == 0) {
        if (++word > lastWord) return -1;
        bits = _marks[word];
    }
    const int at = static_cast<int>(word * 64) + std::countr_zero(bits);
    return at < end ? at : -1;
}

} // namespace Platform
