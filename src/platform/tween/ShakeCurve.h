#pragma once

#include "platform/core/IRandom.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace Platform {

// A random zig-zag of offsets from the rest value, drawn once when the shake is created so a seeded
// generator gives the same shake every run. Each leg heads roughly opposite to the previous one,
// turned by up to `randomness` degrees; with fadeOut the legs shrink to nothing by the end.
class ShakeCurve {
public:
    // vibrato: legs per second; at least two legs in all. strength scales each axis of the offsets.
    ShakeCurve(IRandom& random, float duration, Vector3 strength, int vibrato, float randomness,
               bool fadeOut);

    Vector3 At(float p) const;
    int Legs() const { return static_cast<int>(_points.size()) - 1; }

private:
    // Corners of the zig-zag; the first and last are zero so the shake starts and ends at rest.
    std::vector<Vector3> _points;
};

} // namespace Platform
