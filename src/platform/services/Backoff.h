#pragma once

#include <algorithm>
#include <cmath>

namespace Platform {

// Exponential back-off with jitter: attempt n (from 1) waits first * 2^(n-1), capped, then drawn in
// [half of it, all of it] so that many devices failing together do not come back together.
// `unit` is a uniform draw in [0, 1).
inline double BackoffDelay(int attempt, double firstSeconds, double maxSeconds, double unit) {
    const int doublings = std::clamp(attempt - 1, 0, 30);
    const double full = std::min(maxSeconds, firstSeconds * std::ldexp(1.0, doublings));
    return full * (0.5 + 0.5 * std::clamp(unit, 0.0, 1.0));
}

} // namespace Platform
