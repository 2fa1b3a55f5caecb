#pragma once

#include "platform/services/IAppAnalytics.h"

#include <memory>

namespace Platform {

class IEventAnalytics;
class MainThreadDispatcher;

// The app-analytics SDK on the desktop: there is no such service here, so its events join the game's
// own event analytics (the live-ops outbox), whose consent gate they then pass like every other report.
// Its dependencies are always there: the check answers "available" from the main-thread queue.
class DesktopAppAnalytics final : public IAppAnalytics {
public:
    DesktopAppAnalytics(IEventAnalytics& events, MainThreadDispatcher& dispatcher);
    ~DesktopAppAnalytics() override;

    void CheckDependenciesAsync(std::function<void(const std::string& status)> done) override;
    void LogEvent(std::string_view name, const AppAnalyticsParameters& parameters) override;
    void SetCollectionEnabled(bool enabled) override { _collecting = enabled; }
    bool IsCollecting() const { return _collecting; }

private:
    IEventAnalytics& _events;
    MainThreadDispatcher& _dispatcher;
    bool _collecting = true;
    std::shared_ptr<DesktopAppAnalytics*> _self;
};

} // namespace Platform
