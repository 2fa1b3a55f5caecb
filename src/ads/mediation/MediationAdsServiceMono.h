#pragma once

#include "ads/AdsMonoService.h"
#include "ads/mediation/MediationAdapterFactory.h"
#include "ads/mediation/MediationAdsSettings.h"

#include <optional>

namespace Ads::Mediation {

// The game's advertising service: the library's facade over the mediation adapter. Built with the
// configuration (may be absent: every format off) and the ad units, which it stores and the adapter
// reads back.
class MediationAdsServiceMono : public AdsMonoService {
public:
    MediationAdsServiceMono(AdsMonoService::Parts parts, std::optional<AdsConfig> adsConfig,
                            const MediationAdsPlatformSettings& settings, MediationAdsAdapter::Parts adapter);
    ~MediationAdsServiceMono() override;

    MediationAdsAdapter& Adapter() { return _factory.ResolveMediationAdapter(); }

private:
    // Declared after the library's parts, so it goes first: nothing it raises reaches a part that is gone.
    MediationAdapterFactory _factory;
};

} // namespace Ads::Mediation
