#pragma once

#include "crosspromo/CrossPromoAnalytics.h"

#include <functional>

namespace CrossPromo {

// IAnalytics on the game's event analytics: an event goes out only while the player shares analytics.
class AnalyticsImpl final : public IAnalytics {
public:
    AnalyticsImpl(Platform::IEventAnalytics& events, std::function<bool()> sharesAnalytics)
        : _events(events), _sharesAnalytics(std::move(sharesAnalytics)) {}
    void Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) override {
        if (_sharesAnalytics && _sharesAnalytics()) _events.ReportEvent(eventName, parameters);
    }

private:
    Platform::IEventAnalytics& _events;
    std::function<bool()> _sharesAnalytics;
};

} // namespace CrossPromo
