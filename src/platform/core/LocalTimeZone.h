#pragma once

#include <cstdint>

namespace Platform {

// The device's time zone, read from the C library (TZ or /etc/localtime). Offsets are east of UTC, in
// 100 ns ticks. The zone is re-read on every call so that a change while the game runs is followed.
class LocalTimeZone {
public:
    // Offset in effect at a UTC moment (ticks since 0001-01-01).
    static std::int64_t OffsetAtUtc(std::int64_t utcTicks);
    // Offset for a local wall-clock time. A reading inside a skipped hour (the switch to summer time)
    // gets the offset after the switch; one inside a repeated hour gets the later, standard offset.
    static std::int64_t OffsetAtLocal(std::int64_t localTicks);
};

} // namespace Platform
