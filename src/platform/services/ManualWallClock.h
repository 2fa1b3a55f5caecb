#pragma once

#include "platform/services/IWallClock.h"

namespace Platform {

// A wall clock that stands still until told otherwise: tests and headless runs set and advance it.
// Local time is derived through the device's time zone, as DateTime's own conversions are.
class ManualWallClock final : public IWallClock {
public:
    // Starts at 2024-01-01 00:00 UTC, so results never depend on the day the tests run.
    ManualWallClock();
    explicit ManualWallClock(DateTime now) { Set(now); }

    DateTime NowUtc() const override { return _nowUtc; }
    // A local value is converted to UTC first.
    void Set(DateTime now) { _nowUtc = now.ToUniversalTime(); }
    void Advance(DateTime::Ticks by) { _nowUtc = _nowUtc + by; }
    void AdvanceSeconds(double seconds) { _nowUtc = _nowUtc.AddSeconds(seconds); }

private:
    DateTime _nowUtc;
};

} // namespace Platform
