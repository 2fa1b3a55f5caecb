/*
 * Turns the system clock's time since the Unix epoch into DateTime ticks, adds them to
 * UNIX_EPOCH_TICKS, and shifts the result by the offset when one is set.
 */
#include "platform/services/desktop/SystemWallClock.h"

#include <chrono>

namespace Platform {

DateTime SystemWallClock::NowUtc() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<DateTime::Ticks>(sinceEpoch).count();
    const DateTime now{DateTime::UNIX_EPOCH_TICKS + ticks, DateTimeKind::Utc};
    return _offsetMinutes == 0.0 ? now : now.AddMinutes(_offsetMinutes);
}

} // namespace Platform
