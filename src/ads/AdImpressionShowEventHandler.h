#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>

namespace Platform {
class IAdMediation;
class IEventAnalytics;
class MainThreadDispatcher;
} // namespace Platform

namespace Ads {

// Every impression the ad network reports, with its revenue data, goes to the event analytics as
// "ad_impression_show_mopub" with the impression as JSON ("mopub_json"), on the main thread.
class AdImpressionShowEventHandler : public Platform::Component {
public:
    void Init(Platform::IAdMediation& sdk, Platform::IEventAnalytics& analytics,
              Platform::MainThreadDispatcher& dispatcher) {
        _sdk = &sdk;
        _analytics = &analytics;
        _dispatcher = &dispatcher;
    }
    void Start() override;
    void OnDestroy() override;

private:
    Platform::IAdMediation* _sdk = nullptr;
    Platform::IEventAnalytics* _analytics = nullptr;
    Platform::MainThreadDispatcher* _dispatcher = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Platform::Subscription _impression = 0;
};

} // namespace Ads
