/*
 * Declares the link between the adapter's impressions and the ads analytics, which holds one
 * subscription and ends it on destruction.
 */
#pragma once

#include "ads/mediation/MediationAdsAdapter.h"

namespace Ads::Mediation {

// Turns each impression of the adapter into "ad_impression_show_mopub" with its JSON.
class MediationAnalytics {
public:
    MediationAnalytics(IAdsAnalytics& adsAnalytics, IMediationAdsAdapter& mediationAdsAdapter);
    ~MediationAnalytics() { Dispose(); }
    // A copy would hold the same subscription number and end it a second time.
    MediationAnalytics(const MediationAnalytics&) = delete;
    MediationAnalytics& operator=(const MediationAnalytics&) = delete;
    void Dispose();

private:
    void OnImpressionEventHandler(const std::string& adUnit, const Platform::AdImpressionData& data);

    IAdsAnalytics& adsAnalytics;
    // Must outlive this object, since Dispose unsubscribes through it.
    IMediationAdsAdapter& mediationAdsAdapter;
    Platform::Subscription _subscription = 0;
};

} // namespace Ads::Mediation
