/*
 * Puts the advertising service together in its constructor: configuration, stored ad units,
 * adapter, then analytics.
 */
#include "ads/mediation/MediationAdsServiceMono.h"

#include "ads/mediation/MediationAdsKeyStorage.h"

namespace Ads::Mediation {

MediationAdsServiceMono::MediationAdsServiceMono(AdsMonoService::Parts parts,
                                                 std::optional<AdsConfig> adsConfig,
                                                 const MediationAdsPlatformSettings& settings,
                                                 MediationAdsAdapter::Parts adapter)
    : AdsMonoService(parts), _factory(parts.store, std::move(adapter)) {
    // With no configuration the model is left as the base class built it.
    if (adsConfig) AdsModelInstaller::InstallConfig(Model(), std::move(*adsConfig));
    // Must come before the adapter is resolved, because the adapter takes its units from the
    // store, not from this argument.
    MediationAdsKeyStorage::SetSettingsKeys(parts.store, settings.Value());
    AdsModelInstaller::InstallAdapter(Model(), _factory.ResolveMediationAdapter());
    _factory.ResolveMediationAnalytics(*this);
}

MediationAdsServiceMono::~MediationAdsServiceMono() = default;

} // namespace Ads::Mediation
