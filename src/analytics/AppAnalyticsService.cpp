/*
 * Asks the SDK whether its dependencies are available and, on that answer, marks the service ready
 * and raises OnInitialize.
 */
#include "analytics/AppAnalyticsService.h"

#include "platform/core/Log.h"

namespace Analytics {

AppAnalyticsService::AppAnalyticsService(Platform::IAppAnalytics& sdk)
    : _sdk(sdk), _self(std::make_shared<AppAnalyticsService*>(this)) {}

void AppAnalyticsService::Init() {
    // The answer may come after this object is destroyed; the lock then fails and the answer is
    // dropped.
    std::weak_ptr<AppAnalyticsService*> alive = _self;
    _sdk.CheckDependenciesAsync([alive](const std::string& status) {
        const auto self = alive.lock();
        if (!self) return;
        if (status != Platform::IAppAnalytics::Available) {
            Platform::Log::Error("app analytics: dependencies not ready: " + status);
            return;
        }
        (*self)->_ready = true;
        (*self)->OnInitialize.Raise();
    });
}

void AppAnalyticsService::LogEvent(std::string_view eventName,
                                   const Platform::AppAnalyticsParameters& parameters) {
    // Events logged before readiness are dropped; callers that need them must hold them.
    if (_ready) _sdk.LogEvent(eventName, parameters);
}

} // namespace Analytics
