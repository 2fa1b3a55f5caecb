/*
 * Creates the mediation objects when they are first needed and returns the same ones afterwards.
 */
#include "ads/mediation/MediationAdapterFactory.h"

#include "ads/mediation/MediationAdsKeyStorage.h"

namespace Ads::Mediation {

MediationAdsAdapter& MediationAdapterFactory::ResolveMediationAdapter() {
    // The settings keys are fetched from the store once, for the first call.
    if (!mediationAdapter)
        mediationAdapter =
            std::make_unique<MediationAdsAdapter>(MediationAdsKeyStorage::GetSettingsKeys(_store), _parts);
    return *mediationAdapter;
}

MediationAnalytics& MediationAdapterFactory::ResolveMediationAnalytics(IAdsAnalytics& adsAnalytics) {
    // Asking for the bridge first also builds the adapter. The bridge is declared after the
    // adapter, so it is destroyed before it.
    if (!mediationAnalytics)
        mediationAnalytics = std::make_unique<MediationAnalytics>(adsAnalytics, ResolveMediationAdapter());
    return *mediationAnalytics;
}

} // namespace Ads::Mediation
