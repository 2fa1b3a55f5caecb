/*
 * Derives filter coefficients from cutoff frequencies and runs the state variable filter one
 * sample at a time.
 */
#include "Filters.h"

#include "StableMath.h"
#include "Track.h"

#include <algorithm>

namespace SoundGen {

void OnePole::SetCutoff(double cutoffHz) {
    const double hz = std::clamp(cutoffHz, 1.0, 0.45 * Track::RATE);
    coefficient_ = 1.0 - StableMath::Exp(-StableMath::TWO_PI * hz / Track::RATE);
}

void StateVariableFilter::Set(double cutoffHz, double q) {
    // The upper limit keeps the angle at 0.45 pi, short of pi / 2 where the tangent runs to
    // infinity.
    const double hz = std::clamp(cutoffHz, 10.0, 0.45 * Track::RATE);
    const double angle = StableMath::PI * hz / Track::RATE;
    const double g = StableMath::Sin(angle) / StableMath::Cos(angle);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

StateVariableFilter::Output StateVariableFilter::Process(double x) {
    const double v3 = x - s2_;
    const double v1 = a1_ * s1_ + a2_ * v3;
    const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
    // The state carries over to the next call, so samples must come in order.
    s1_ = 2.0 * v1 - s1_;
    s2_ = 2.0 * v2 - s2_;
    return {v2, v1, x - k_ * v1 - v2};
}

} // namespace SoundGen
