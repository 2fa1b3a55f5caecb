#pragma once

#include "ads/mediation/MediationAdsAdapter.h"
#include "ads/mediation/MediationAnalytics.h"

#include <memory>

namespace Platform {
class KeyValueStore;
}

namespace Ads::Mediation {

// Builds one adapter and one impression bridge, on first use, and keeps them (one per game).
class MediationAdapterFactory {
public:
    MediationAdapterFactory(Platform::KeyValueStore& store, MediationAdsAdapter::Parts parts)
        : _store(store), _parts(std::move(parts)) {}

    MediationAdsAdapter& ResolveMediationAdapter();
    // A later call with another target still returns the first bridge.
    MediationAnalytics& ResolveMediationAnalytics(IAdsAnalytics& adsAnalytics);

private:
    Platform::KeyValueStore& _store;
    MediationAdsAdapter::Parts _parts;
    std::unique_ptr<MediationAdsAdapter> mediationAdapter;
    std::unique_ptr<MediationAnalytics> mediationAnalytics;
};

} // namespace Ads::Mediation
