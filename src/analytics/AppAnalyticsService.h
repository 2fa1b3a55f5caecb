#pragma once

#include "platform/core/Event.h"
#include "platform/services/IAppAnalytics.h"

#include <memory>

namespace Analytics {

// The app-analytics SDK with its readiness: events may be logged once it has answered "available".
class AppAnalyticsService {
public:
    explicit AppAnalyticsService(Platform::IAppAnalytics& sdk);

    bool IsReady() const { return _ready; }
    void Init();
    void LogEvent(std::string_view eventName, const Platform::AppAnalyticsParameters& parameters);
    Platform::Event<> OnInitialize;

private:
    Platform::IAppAnalytics& _sdk;
    bool _ready = false;
    std::shared_ptr<AppAnalyticsService*> _self;
};

} // namespace Analytics
