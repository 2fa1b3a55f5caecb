/*
 * Evaluates a chain of cubic Bezier segments in which neighbours share an anchor, so segment i
 * starts at control point 3i. One parameter from 0 to 1 covers the chain, with an equal share for
 * each segment whatever its length. Points and tangents both go through Locate to find the
 * segment, and length and travel by distance are approximated from them.
 */
#include "playfield/generation/BezierSpline.h"

#include <algorithm>
#include <cmath>

namespace Playfield::Generation {

using Platform::Vector3;

BezierSpline::BezierSpline(std::vector<Vector3> controlPoints) : _points(std::move(controlPoints)) {
    // Drops trailing points that do not complete a segment: 6 points become 4, while 7 stay 7.
    if (_points.size() >= 4) _points.resize((_points.size() - 1) / 3 * 3 + 1);
}

// Puts two handles between each pair of points, a third of the tangent away. Both sides of an
// interior point use the same tangent, so the curve passes through without a kink. Points at x =
// 0, 3, 6 give controls at 0, 1, 2, 3, 4, 5, 6.
BezierSpline BezierSpline::Through(const std::vector<Vector3>& points) {
    if (points.size() < 2) return BezierSpline(points);
    std::vector<Vector3> out;
    const size_t n = points.size();
    auto tangent = [&](size_t i) {
        const Vector3 prev = points[i > 0 ? i - 1 : 0];
        const Vector3 next = points[i + 1 < n ? i + 1 : n - 1];
        // Interior points: the neighbours' chord; ends: the chord to the only neighbour, doubled so
        // that the handle has the same reach as an interior one.
        const float scale = (i == 0 || i + 1 == n) ? 1.0f : 0.5f;
        return (next - prev) * scale;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        out.push_back(points[i]);
        out.push_back(points[i] + tangent(i) / 3.0f);
        out.push_back(points[i + 1] - tangent(i + 1) / 3.0f);
    }
    out.push_back(points[n - 1]);
    return BezierSpline(std::move(out));
}

// Needs at least one segment, which callers check first. With two segments, t = 0.75 gives segment
// 1 at 0.5; t = 1 would give segment 2, so the index is held at 1 and `local` becomes 1.
int BezierSpline::Locate(float t, float& local) const {
    const int segments = SegmentCount();
    t = std::clamp(t, 0.0f, 1.0f);
    const float scaled = t * static_cast<float>(segments);
    const int i = std::min(static_cast<int>(std::floor(scaled)), segments - 1);
    local = scaled - static_cast<float>(i);
    return i;
}

Vector3 BezierSpline::GetPoint(float t) const {
    if (SegmentCount() == 0) return _points.empty() ? Vector3{} : _points.front();
    float u = 0.0f;
    const int i = Locate(t, u);
    const Vector3* p = &_points[static_cast<size_t>(i) * 3];
    const float v = 1.0f - u;
    return p[0] * (v * v * v) + p[1] * (3.0f * v * v * u) + p[2] * (3.0f * v * u * u) + p[3] * (u * u * u);
}

Vector3 BezierSpline::GetTangent(float t) const {
    if (SegmentCount() == 0) return {};
    float u = 0.0f;
    const int i = Locate(t, u);
    const Vector3* p = &_points[static_cast<size_t>(i) * 3];
    const float v = 1.0f - u;
    const Vector3 d =
        (p[1] - p[0]) * (3.0f * v * v) + (p[2] - p[1]) * (6.0f * v * u) + (p[3] - p[2]) * (3.0f * u * u);
    // The local parameter runs SegmentCount() times faster than the chain's.
    return d * static_cast<float>(SegmentCount());
}

float BezierSpline::GetLengthApproximately(float t0, float t1, float accuracy) const {
    t0 = std::clamp(t0, 0.0f, 1.0f);
    t1 = std::clamp(t1, 0.0f, 1.0f);
    if (t1 <= t0 || SegmentCount() == 0) return 0.0f;
    const float perSegment = std::max(1.0f, std::isfinite(accuracy) ? accuracy : 1.0f);
    // Accuracy counts chords per segment: 10 over two segments from 0.25 to 0.75 makes 10 chords.
    // The cap applies before the cast, as a huge float would overflow the int.
    const int chords = std::max(1, static_cast<int>(std::ceil(std::min(
                                       perSegment * static_cast<float>(SegmentCount()) * (t1 - t0), 1e6f))));
    float length = 0.0f;
    Vector3 previous = GetPoint(t0);
    for (int k = 1; k <= chords; ++k) {
        const Vector3 p = GetPoint(t0 + (t1 - t0) * static_cast<float>(k) / static_cast<float>(chords));
        length += Vector3::Distance(previous, p);
        previous = p;
    }
    return length;
}

Vector3 BezierSpline::MoveAlongSpline(float& t, float distance, int accuracy) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Written as a negation so that NaN also stays put, like zero and negative distances.
    if (!(distance > 0.0f) || SegmentCount() == 0) return GetPoint(t);
    const int steps = std::max(1, accuracy);
    const float h = distance / static_cast<float>(steps);
    // dt/ds = 1 / |dP/dt|; a standing curve (all handles on the anchor) would never move, so speed is
    // kept from falling to nothing.
    auto rate = [this](float at) { return 1.0f / std::max(GetTangent(at).Magnitude(), 1e-6f); };
    // Midpoint steps: the speed half a step ahead sets the whole step, which follows changing
    // speed better than the speed at its start. Travel stops at the chain's end, even with
    // distance left over.
    for (int k = 0; k < steps && t < 1.0f; ++k) {
        const float mid = std::min(1.0f, t + 0.5f * h * rate(t));
        t = std::min(1.0f, t + h * rate(mid));
    }
    return GetPoint(t);
}

} // namespace Playfield::Generation
