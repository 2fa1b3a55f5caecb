#pragma once

#include "platform/core/DateTime.h"

namespace Platform {

// Calendar time. Unlike the engine's clocks it keeps running while the game is in the background or
// closed: presents, sessions and notifications are timed by it.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual DateTime NowUtc() const = 0;
    // The same moment in the device's time zone.
    virtual DateTime NowLocal() const { return NowUtc().ToLocalTime(); }
};

} // namespace Platform
