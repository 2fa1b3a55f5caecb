/*
 * Starts the clock at a constant date, dereferenced unchecked as a valid one.
 */
#include "platform/services/ManualWallClock.h"

namespace Platform {

ManualWallClock::ManualWallClock()
    : _nowUtc(*DateTime::FromCalendar(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)) {}

} // namespace Platform
