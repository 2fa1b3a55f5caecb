#pragma once

#include <cstdint>

namespace Platform {

// The device's time zone, read from the C library (TZ or /etc/localtime). Offsets are east of UTC, in
// 100 ns ticks. The zone is re-read on every call so that a change while the game runs is followed.
class LocalTimeZone {
public:
    // Offset in effect at a UTC moment (ticks since 0001-01-01).
    static std::int64_t OffsetAtUtc(std::int64_t utcTicks);
    // Offset for a local wall-clock time. A reading inside a skipped hour (the switch to summer time) is
    // taken as if the clock had not been put forward yet, so 02:30 comes out as 03:30 summer time; one
    // inside a repeated hour is the later of the two, in standard time.
    static std::int64_t OffsetAtLocal(std::int64_t localTicks);
};

} // namespace Platform
