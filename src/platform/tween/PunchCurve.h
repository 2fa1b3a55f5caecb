#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

// A decaying oscillation: swings along the punch vector and back through the rest value, its
// amplitude falling linearly to zero at the end. Swings to the opposite side are scaled by elasticity
// (0: never passes the rest value; 1: as far back as forward).
class PunchCurve {
public:
    // vibrato: swings (half oscillations) per second; at least two swings in all.
    PunchCurve(Vector3 punch, float duration, int vibrato, float elasticity);

    Vector3 At(float p) const;

private:
    Vector3 _punch;
    float _swings;
    float _elasticity;
};

} // namespace Platform
