#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <map>
#include <string>

namespace Platform {
class IAttribution;
class KeyValueStore;
} // namespace Platform

namespace Integration {

class IntegrationService;

// Tells the attribution SDK of milestones in the advertisements a player has watched: at 5, 10, 15, 20,
// 30, 40 and 50 in all, "ad_performed_<total>" with how many were interstitials and how many rewarded.
// The counts are kept across runs ("AddsWatchedTimes", "IntersCount", "RewardedCount").
class AttributionAdsEvents : public Platform::Component {
public:
    void Init(IntegrationService& integration, Platform::IAttribution& attribution,
              Platform::KeyValueStore& store);
    void Start() override;
    void OnDestroy() override;

private:
    IntegrationService* _integration = nullptr;
    Platform::IAttribution* _attribution = nullptr;
    Platform::KeyValueStore* _store = nullptr;
    Platform::Subscription _watched = 0;
    int _total = 0;
    int _inters = 0;
    int _rewarded = 0;
    std::map<std::string, std::string> _values;
};

} // namespace Integration
