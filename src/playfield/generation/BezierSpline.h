#pragma once

#include "platform/core/Vector3.h"

#include <vector>

namespace Playfield::Generation {

// A chain of cubic Bézier segments. The curve parameter t runs from 0 to 1 over the whole chain, each
// segment taking an equal share of it (so t is not proportional to length).
class BezierSpline {
public:
    BezierSpline() = default;
    // Control points laid out as anchor, handle, handle, anchor, handle, handle, anchor...: 3n + 1
    // points make n segments. Extra points that do not complete a segment are ignored.
    explicit BezierSpline(std::vector<Platform::Vector3> controlPoints);
    // A smooth curve through every point (Catmull-Rom handles: a sixth of the chord between the two
    // neighbours; an end's handle a third of the way to its neighbour). Two points make a straight
    // segment whose parameter runs at an even speed.
    static BezierSpline Through(const std::vector<Platform::Vector3>& points);

    int SegmentCount() const { return static_cast<int>(_points.size() / 3); }
    const std::vector<Platform::Vector3>& ControlPoints() const { return _points; }

    // t outside [0, 1] is clamped. A spline without a segment is the single point it has (or the origin).
    Platform::Vector3 GetPoint(float t) const;
    // dP/dt over the whole chain's parameter.
    Platform::Vector3 GetTangent(float t) const;
    // Length of the curve from t0 to t1 measured along a polyline of about `accuracy` chords per
    // segment (at least one chord).
    float GetLengthApproximately(float t0, float t1, float accuracy = 100.0f) const;
    // Moves t forward by `distance` along the curve in `accuracy` midpoint steps and returns the point
    // reached; t stops at 1. A distance of 0 or less leaves t where it is.
    Platform::Vector3 MoveAlongSpline(float& t, float distance, int accuracy = 3) const;

private:
    // The segment holding t and t's place inside it.
    int Locate(float t, float& local) const;

    std::vector<Platform::Vector3> _points;
};

} // namespace Playfield::Generation
