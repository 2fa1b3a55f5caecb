/*
 * Answers overlap, ray and sphere-sweep queries by running Bullet's own tests with callbacks that
 * filter on a layer mask, then turning the collision objects found into bodies. Both public
 * overlap queries build a temporary shape and hand it to Impl::Overlap, which appends each touched
 * body once, in order of sequence. SphereCast runs that overlap first, to learn which bodies to
 * ignore, and sweeps afterwards. The casts reset the hit before anything else, so a miss or a
 * refused input leaves no stale result in it.
 */
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Contacts at most this far apart count as touching for overlaps.
constexpr float TOUCH_SLOP = 1e-4f;
// Casts are cut to this length so that an infinite maxDistance still gives Bullet a finite end
// point; a zero direction component times infinity would be NaN.
constexpr float FARTHEST = 1e6f;

// Bit n of the mask admits layer n, so layer 3 passes a mask of 8 and fails a mask of 4. Objects
// without a body are rejected here, which is why the callbacks and the casts can use the result of
// BodyOf on a hit without a null check. The layer must be below 32 for the shift to be defined.
bool InMask(const btCollisionObject* o, std::uint32_t mask) {
    const PhysicsBody::Impl* b = BodyOf(o);
    return b && ((mask >> b->desc.layer) & 1u) != 0;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet reports contact points, not bodies, so one body may be added several times. Only repeats
// in a row are dropped on arrival; SortAndUnique removes the others.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = 0;
    std::vector<PhysicsBody*>* out = nullptr;
    const std::vector<PhysicsBody::Impl*>* exclude = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe && InMask(o, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The distance is negative when the shapes penetrate and positive across a gap: 0.00005
        // still counts as touching, 0.001 does not.
        if (cp.getDistance() > TOUCH_SLOP) return 0;
        // The probe may be on either side of the pair, so it is recognised by its address.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsBody* body = BodyOf(other)->self;
        // Points of one collider arrive together.
        if (out->empty() || out->back() != body) out->push_back(body);
        return 0;
    }
};

// Sorting puts repeats of one body side by side, which std::unique needs, and makes the result
// independent of the order in which Bullet visits objects: sequences 5, 2, 5 become 2, 5. This
// relies on different bodies having different sequences. Entries before `from` are left alone.
void SortAndUnique(std::vector<PhysicsBody*>& v, std::size_t from) {
    auto first = v.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(first, v.end(), [](PhysicsBody* a, PhysicsBody* b) { return a->Sequence() < b->Sequence(); });
    v.erase(std::unique(first, v.end()), v.end());
}

} // namespace

// Appends to `out` without clearing it, and sorts only the part it added. The probe lives on the
// stack and is not entered into the world; the shape has to outlive just this call.
void PhysicsWorld::Impl::Overlap(const btCollisionShape& shape, const btTransform& t, std::uint32_t mask,
                                 std::vector<PhysicsBody*>& out) {
    btCollisionObject probe;
    // Bullet's setter takes a non-const pointer, hence the cast.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(t);
    OverlapCollector collect;
    collect.probe = &probe;
    collect.mask = mask;
    collect.out = &out;
    std::size_t from = out.size();
    world->contactTest(&probe, collect);
    SortAndUnique(out, from);
}

void PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::uint32_t layerMask,
                                 std::vector<PhysicsBody*>& out) {
    out.clear();
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0)
        return Log::Warning("PhysicsWorld: OverlapSphere needs a finite centre and a radius of 0 or more");
    // A radius of 0 is raised to a tiny sphere, so that a point query still has a shape to test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    _impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)), layerMask, out);
}

void PhysicsWorld::OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation,
                              std::uint32_t layerMask, std::vector<PhysicsBody*>& out) {
    out.clear();
    if (!Finite(centre) || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 ||
        halfExtents.z < 0)
        return Log::Warning("PhysicsWorld: OverlapBox needs a finite centre and half extents of 0 or more");
    // A quaternion shorter than 1e-4 (squared length 1e-8) has no usable direction to normalize,
    // so the box is left aligned to the axes.
    if (Quaternion::Dot(rotation, rotation) < 1e-8f || !std::isfinite(rotation.w))
        rotation = Quaternion::Identity();
    // Each axis is raised on its own: half extents of (2, 0, 3) become (2, 0.0001, 3), a thin
    // plate and not a degenerate box.
    btBoxShape box(ToBt(Vector3::Max(halfExtents, {1e-4f, 1e-4f, 1e-4f})));
    // Bullet's box margin would round the corners; keep the box sharp.
    box.setMargin(0.0f);
    _impl->Overlap(box, btTransform(ToBt(rotation.Normalized()), ToBt(centre)), layerMask, out);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit) {
    hit = {};
    Vector3 dir = direction.Normalized();
    // A usable direction has a squared length of about 1 once normalized, so a value under 0.5
    // means that none was given. An infinite maxDistance is accepted, NaN is not.
    if (!Finite(origin) || dir.SqrMagnitude() < 0.5f || std::isnan(maxDistance)) {
        Log::Warning("PhysicsWorld: Raycast needs a finite origin and a direction");
        return false;
    }
    if (maxDistance <= 0) return false;
    float length = std::min(maxDistance, FARTHEST);
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        std::uint32_t mask = 0;
        // This replaces Bullet's group and mask test instead of adding to it, so the caller's
        // layer mask alone decides what the ray can hit.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return InMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
        }
    };
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    Closest cb(from, to);
    cb.mask = layerMask;
    _impl->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.body = BodyOf(cb.m_collisionObject)->self;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    // The normal is made to face against the ray: for a ray along +z, a normal of (0, 0, 1)
    // becomes (0, 0, -1).
    if (Vector3::Dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
    // The fraction is relative to the capped length, not to maxDistance: 0.25 of a 40 unit cast is
    // 10.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              std::uint32_t layerMask, RaycastHit& hit) {
    hit = {};
    Vector3 dir = direction.Normalized();
    if (!Finite(origin) || dir.SqrMagnitude() < 0.5f || !std::isfinite(radius) || radius <= 0 ||
        std::isnan(maxDistance)) {
        Log::Warning("PhysicsWorld: SphereCast needs a finite origin, a direction and a positive radius");
        return false;
    }
    if (maxDistance <= 0) return false;
    float length = std::min(maxDistance, FARTHEST);
    btSphereShape sphere(radius);
    btTransform start(btQuaternion::getIdentity(), ToBt(origin));
    btTransform end(btQuaternion::getIdentity(), ToBt(origin + dir * length));

    // Colliders the sphere starts in are not hits.
    std::vector<PhysicsBody*>& inside = _impl->scratchInside;
    // Overlap appends, so without this the bodies from an earlier cast would be skipped too. The
    // list is shared scratch space of the world, kept for its capacity, and the sweep callback
    // reads it until the cast ends.
    inside.clear();
    // Gaps of up to TOUCH_SLOP count as overlap, so a body the sphere merely rests against at the
    // start is also left out of the sweep.
    _impl->Overlap(sphere, start, layerMask, inside);

    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        std::uint32_t mask = 0;
        const std::vector<PhysicsBody*>* skip = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!InMask(o, mask)) return false;
            PhysicsBody* b = BodyOf(o)->self;
            return std::find(skip->begin(), skip->end(), b) == skip->end();
        }
    };
    Closest cb(start.getOrigin(), end.getOrigin());
    cb.mask = layerMask;
    cb.skip = &inside;
    _impl->world->convexSweepTest(&sphere, start, end, cb);
    if (!cb.hasHit()) return false;
    hit.body = BodyOf(cb.m_hitCollisionObject)->self;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    if (Vector3::Dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
    // This is how far the sphere's centre travels before contact, not the distance from the origin
    // to hit.point.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

} // namespace Platform
