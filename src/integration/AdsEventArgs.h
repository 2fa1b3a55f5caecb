#pragma once

#include "integration/AdType.h"

namespace Integration {

// Payload of every advertisement event of the integration service.
struct AdsEventArgs {
    AdType Type = AdType::Off;
    bool IsAvailable = false;
    bool IsWatched = false;
};

} // namespace Integration
