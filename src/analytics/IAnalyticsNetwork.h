#pragma once

#include "platform/services/IEventAnalytics.h"

#include <string_view>

namespace Analytics {

// Where the reporters' events go: one analytics SDK.
class IAnalyticsNetwork {
public:
    virtual ~IAnalyticsNetwork() = default;
    virtual void Init() = 0;
    virtual void Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) = 0;
};

} // namespace Analytics
