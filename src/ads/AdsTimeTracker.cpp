/*
 * Measures seconds since a stored time; a time still ahead, as after a failed show, gives a
 * negative result.
 */
#include "ads/AdsTimeTracker.h"

namespace Ads {

// The clock is declared before the start time, which calls it here.
AdsTimeTracker::AdsTimeTracker(Clock now) : _now(std::move(now)), _startAppDateTime(_now()) {}

double AdsTimeTracker::Since(Platform::DateTime then) const {
    const Platform::DateTime::Ticks elapsed = _now() - then;
    return static_cast<double>(elapsed.count()) / static_cast<double>(Platform::DateTime::TICKS_PER_SECOND);
}

} // namespace Ads
