#pragma once

#include "platform/services/IWallClock.h"

namespace Platform {

// The operating system's clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    // `offsetMinutes` moves the clock from the system's (trials of what waits on the calendar).
    explicit SystemWallClock(double offsetMinutes = 0.0) : _offsetMinutes(offsetMinutes) {}
    DateTime NowUtc() const override;

private:
    double _offsetMinutes;
};

} // namespace Platform
