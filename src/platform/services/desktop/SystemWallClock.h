#pragma once

#include "platform/services/IWallClock.h"

namespace Platform {

// The operating system's clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    DateTime NowUtc() const override;
};

} // namespace Platform
