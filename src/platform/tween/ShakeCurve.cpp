/*
 * Draws the corners of a shake up front and later blends between them. All random draws happen in
 * the constructor, so changing their number or order changes the shake a given seed yields.
 */
#include "platform/tween/ShakeCurve.h"

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"

#include <cmath>

namespace Platform {
namespace {

Vector3 RandomDirection(IRandom& random) {
    Vector3 d = random.InsideUnitSphere().Normalized();
    return d.SqrMagnitude() > 0.0f ? d : Vector3::Right();
}

// Some axis at right angles to d.
Vector3 Perpendicular(IRandom& random, Vector3 d) {
    Vector3 axis = Vector3::Cross(d, RandomDirection(random)).Normalized();
    // The cross product is zero when the drawn direction is parallel to d. Up is tried next, and
    // if d lies along Up as well, Right is at right angles to it.
    if (axis.SqrMagnitude() > 0.0f) return axis;
    axis = Vector3::Cross(d, Vector3::Up()).Normalized();
    return axis.SqrMagnitude() > 0.0f ? axis : Vector3::Right();
}

} // namespace

ShakeCurve::ShakeCurve(IRandom& random, float duration, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut) {
    int legs = static_cast<int>(Mathf::Max(2.0f, std::floor(static_cast<float>(vibrato) * duration)));
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    _points.reserve(static_cast<std::size_t>(legs) + 1);
    _points.push_back(Vector3::Zero());
    Vector3 dir = RandomDirection(random);
    for (int i = 1; i < legs; ++i) {
        // With 4 legs the three inner corners have sizes 0.75, 0.5 and 0.25.
        float size = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(legs) : 1.0f;
        _points.push_back(Vector3::Scale(dir, strength) * size);
        float turn = random.Range(-randomness, randomness);
        dir = Quaternion::AngleAxis(turn, Perpendicular(random, dir)) * -dir;
    }
    _points.push_back(Vector3::Zero());
}

Vector3 ShakeCurve::At(float p) const {
    if (p <= 0.0f || p >= 1.0f) return Vector3::Zero();
    float s = p * static_cast<float>(Legs());
    auto i = static_cast<std::size_t>(s);
    // For p just below 1 the product can round up to the leg count, and no corner follows the
    // last.
    if (i + 1 >= _points.size()) return _points.back();
    return Vector3::LerpUnclamped(_points[i], _points[i + 1], s - static_cast<float>(i));
}

} // namespace Platform
