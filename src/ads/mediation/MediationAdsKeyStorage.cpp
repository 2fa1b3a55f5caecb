#include "ads/mediation/MediationAdsKeyStorage.h"

#include "platform/store/KeyValueStore.h"

namespace Ads::Mediation {

MediationAdsSettings MediationAdsKeyStorage::GetSettingsKeys(const Platform::KeyValueStore& store) {
    MediationAdsSettings settings;
    settings.appKey = store.GetString(APP_ID, "");
    settings.bannerUnitPhone = store.GetString(BANNER_UNITS, DEFAULT_BANNER_UNIT);
    settings.bannerUnitTablet = store.GetString(BANNER_TABLET_UNITS, DEFAULT_BANNER_UNIT);
    settings.rewardUnit = store.GetString(REWARDED_UNITS, DEFAULT_REWARDED_UNIT);
    settings.interUnit = store.GetString(INTER_UNITS, DEFAULT_INTER_UNIT);
    return settings;
}

void MediationAdsKeyStorage::SetSettingsKeys(Platform::KeyValueStore& store,
                                             const MediationAdsSettings& settings) {
    store.SetString(APP_ID, settings.appKey);
    store.SetString(BANNER_UNITS, settings.bannerUnitPhone);
    store.SetString(BANNER_TABLET_UNITS, settings.bannerUnitTablet);
    store.SetString(INTER_UNITS, settings.interUnit);
    store.SetString(REWARDED_UNITS, settings.rewardUnit);
}

} // namespace Ads::Mediation
