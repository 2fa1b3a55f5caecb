/*
 * Counts watched advertisements in the store and reports to the attribution service when the total
 * reaches a milestone. Init supplies the services and must come before Start, which loads the
 * counts and subscribes to the watched event. OnDestroy ends the subscription.
 */
#include "integration/AttributionAdsEvents.h"

#include "integration/IntegrationService.h"
#include "platform/services/IAttribution.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <array>

namespace Integration {

namespace {
constexpr const char* TOTAL = "AddsWatchedTimes";
constexpr const char* INTERS = "IntersCount";
constexpr const char* REWARDED = "RewardedCount";
constexpr std::array<int, 7> MILESTONES = {5, 10, 15, 20, 30, 40, 50};
} // namespace

void AttributionAdsEvents::Init(IntegrationService& integration, Platform::IAttribution& attribution,
                                Platform::KeyValueStore& store) {
    _integration = &integration;
    _attribution = &attribution;
    _store = &store;
}

void AttributionAdsEvents::Start() {
    // Without Init there is nothing to listen to, and a second Start must not subscribe again, or
    // each advertisement would count twice.
    if (!_integration || _watched) return;
    _total = _store->GetInt(TOTAL, 0);
    _inters = _store->GetInt(INTERS, 0);
    _rewarded = _store->GetInt(REWARDED, 0);
    _watched = _integration->OnAdWatched.Subscribe([this](IntegrationService&, const AdsEventArgs& e) {
        if (!e.IsWatched || (e.Type != AdType::Interstitial && e.Type != AdType::Rewarded)) return;
        ++_total;
        if (e.Type == AdType::Interstitial)
            _store->SetInt(INTERS, ++_inters);
        else
            _store->SetInt(REWARDED, ++_rewarded);
        _store->SetInt(TOTAL, _total);
        // The counts are saved before the report, so a run that ends in between does not reach the
        // same milestone again.
        _store->Flush();
        // The total grows by one at a time, so an exact match meets each milestone once: a stored
        // 9 becomes 10 and sends "ad_performed_10", while 11 sends nothing.
        if (std::find(MILESTONES.begin(), MILESTONES.end(), _total) == MILESTONES.end()) return;
        _values["inters"] = std::to_string(_inters);
        _values["rewarded"] = std::to_string(_rewarded);
        _attribution->SendEvent("ad_performed_" + std::to_string(_total), _values);
    });
}

void AttributionAdsEvents::OnDestroy() {
    // The handler holds this object's address, so it must not stay subscribed after the component
    // is gone.
    if (_integration && _watched) _integration->OnAdWatched.Unsubscribe(_watched);
    _watched = 0;
}

} // namespace Integration
