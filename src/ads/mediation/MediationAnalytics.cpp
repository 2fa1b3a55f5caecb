/*
 * Listens to the adapter's impression event and passes each impression on to the ads analytics as
 * one JSON parameter. The subscription lasts from construction until Dispose.
 */
#include "ads/mediation/MediationAnalytics.h"

#include "ads/CommonAdsEvents.h"
#include "ads/mediation/MediationImpressionObject.h"
#include "platform/core/Log.h"

namespace Ads::Mediation {

MediationAnalytics::MediationAnalytics(IAdsAnalytics& analytics, IMediationAdsAdapter& adapter)
    : adsAnalytics(analytics), mediationAdsAdapter(adapter) {
    // The handler captures this, so the subscription must end before the object does.
    _subscription = adapter.OnImpressionEvent.Subscribe(
        [this](const std::string& unit, const Platform::AdImpressionData& data) {
            OnImpressionEventHandler(unit, data);
        });
}

void MediationAnalytics::Dispose() {
    if (_subscription) mediationAdsAdapter.OnImpressionEvent.Unsubscribe(_subscription);
    // Zero means not subscribed, which makes a second Dispose, such as the destructor's, do
    // nothing.
    _subscription = 0;
}

// The unit argument is ignored; the JSON is built from the impression data alone.
void MediationAnalytics::OnImpressionEventHandler(const std::string&,
                                                  const Platform::AdImpressionData& data) {
    const std::string json = MediationImpressionObject::From(data).ToJson();
    Platform::Log::Dev(json);
    adsAnalytics.Track(CommonAdsEvents::AD_IMPRESSION_SHOW,
                       AdsParameters{{CommonAdsParameters::IMPRESSION_JSON, json}});
}

} // namespace Ads::Mediation
