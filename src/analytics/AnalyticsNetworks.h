#pragma once

#include "analytics/AppAnalyticsService.h"
#include "analytics/EventBuffer.h"
#include "analytics/IAnalyticsNetwork.h"

namespace Platform {
class IAttribution;
}

namespace Analytics {

class AttributionInitializer;

// The app-analytics SDK as a network: events tracked before it is ready are buffered and sent, in
// order, when it is.
class AppAnalyticsNetwork final : public IAnalyticsNetwork {
public:
    explicit AppAnalyticsNetwork(Platform::IAppAnalytics& sdk) : _service(sdk) {}
    void Init() override;
    void Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) override;
    const EventBuffer& Buffer() const { return _buffer; }
    AppAnalyticsService& Service() { return _service; }

private:
    void Flush();

    EventBuffer _buffer;
    AppAnalyticsService _service;
};

// The event-analytics service as a network.
class EventAnalyticsNetwork final : public IAnalyticsNetwork {
public:
    explicit EventAnalyticsNetwork(Platform::IEventAnalytics& analytics) : _analytics(analytics) {}
    void Init() override {}
    void Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) override {
        _analytics.ReportEvent(eventName, parameters);
    }

private:
    Platform::IEventAnalytics& _analytics;
};

// The attribution SDK as a network: Init starts it; events are not tracked through it.
class AttributionAnalyticsNetwork final : public IAnalyticsNetwork {
public:
    explicit AttributionAnalyticsNetwork(AttributionInitializer& initializer) : _initializer(initializer) {}
    void Init() override;
    void Track(std::string_view, const Platform::AnalyticsParameters&) override {}

private:
    AttributionInitializer& _initializer;
};

} // namespace Analytics
