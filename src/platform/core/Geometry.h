/*
 * Inline ray and box maths. Boxes are stored as centre and half-extents, so the tests and
 * Encapsulate first rebuild the corners through Min and Max.
 */
#pragma once

#include "platform/core/Vector3.h"

#include <cmath>

namespace Platform {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box given by centre and half-extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // Touching faces count: spans 0..1 and 1..2 on one axis overlap.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    bool Contains(Vector3 p) const {
        Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // The old box stays included, so a zeroed box keeps the origin inside. On one axis, centre 0
    // and extent 1 given 3 span -1..3: centre 1, extent 2.
    void Encapsulate(Vector3 p) {
        Vector3 lo = Vector3::Min(Min(), p), hi = Vector3::Max(Max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// Where the ray meets the horizontal plane y = height; false when it runs parallel or points away.
inline bool RayHorizontalPlane(const Ray& ray, float height, Vector3& point, float* distance = nullptr) {
    // Guards the division; a ray lying in the plane also gives false, with the outputs untouched.
    if (std::fabs(ray.direction.y) < 1e-8f) return false;
    float t = (height - ray.origin.y) / ray.direction.y;
    if (t < 0.0f) return false;
    point = ray.GetPoint(t);
    if (distance) *distance = t;
    return true;
}

} // namespace Platform
