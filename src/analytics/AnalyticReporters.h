#pragma once

#include "analytics/AnalyticsNetworks.h"
#include "platform/core/Component.h"
#include "platform/services/IEventAnalytics.h"

#include <memory>
#include <string_view>

namespace Platform {
class IAttribution;
class IAppAnalytics;
} // namespace Platform

namespace Analytics {

// A reporter of AnalyticXDays' milestones to one analytics SDK.
class AbstractAnalyticReporter : public Platform::Component {
public:
    virtual void SendEvent(std::string_view, const Platform::AnalyticsParameters&) {}
};

// To the attribution SDK, as an event with an empty value map (the parameters are dropped).
class AttributionAnalyticReporter final : public AbstractAnalyticReporter {
public:
    void Init(Platform::IAttribution& attribution) { _attribution = &attribution; }
    void SendEvent(std::string_view title, const Platform::AnalyticsParameters& parameters) override;

private:
    Platform::IAttribution* _attribution = nullptr;
};

// To the app-analytics SDK through a network of its own (buffered until the SDK is ready), with empty
// parameters.
class AppAnalyticsReporter final : public AbstractAnalyticReporter {
public:
    void Init(Platform::IAppAnalytics& sdk) { _network = std::make_unique<AppAnalyticsNetwork>(sdk); }
    void Start() override {
        if (_network) _network->Init();
    }
    void SendEvent(std::string_view title, const Platform::AnalyticsParameters& parameters) override;
    AppAnalyticsNetwork* Network() { return _network.get(); }

private:
    std::unique_ptr<AppAnalyticsNetwork> _network;
};

} // namespace Analytics
