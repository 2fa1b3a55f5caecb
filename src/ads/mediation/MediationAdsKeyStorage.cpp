/*
 * Loads and saves the ad settings through one table that pairs each stored key with a member of
 * MediationAdsSettings. Both directions walk the same rows, so a key cannot be read into one field
 * and written from another. A field added to the struct is neither stored nor read until it has a
 * row here.
 */
#include "ads/mediation/MediationAdsKeyStorage.h"

#include "platform/store/KeyValueStore.h"

namespace Ads::Mediation {

namespace {

using K = MediationAdsKeyStorage;

// Each setting's stored key and the value it has when none is stored.
struct StoredKey {
    const char* key;
    std::string MediationAdsSettings::*field;
    const char* fallback;
};
// Phone and tablet banners have keys of their own but share one fallback unit.
constexpr StoredKey STORED_KEYS[] = {
    {K::APP_ID, &MediationAdsSettings::appKey, ""},
    {K::BANNER_UNITS, &MediationAdsSettings::bannerUnitPhone, K::DEFAULT_BANNER_UNIT},
    {K::BANNER_TABLET_UNITS, &MediationAdsSettings::bannerUnitTablet, K::DEFAULT_BANNER_UNIT},
    {K::REWARDED_UNITS, &MediationAdsSettings::rewardUnit, K::DEFAULT_REWARDED_UNIT},
    {K::INTER_UNITS, &MediationAdsSettings::interUnit, K::DEFAULT_INTER_UNIT},
};

} // namespace

MediationAdsSettings MediationAdsKeyStorage::GetSettingsKeys(const Platform::KeyValueStore& store) {
    MediationAdsSettings settings;
    for (const StoredKey& stored : STORED_KEYS)
        settings.*stored.field = store.GetString(stored.key, stored.fallback);
    return settings;
}

void MediationAdsKeyStorage::SetSettingsKeys(Platform::KeyValueStore& store,
                                             const MediationAdsSettings& settings) {
    // Each row is written, even where the field equals its fallback; nothing is flushed here.
    for (const StoredKey& stored : STORED_KEYS)
        store.SetString(stored.key, settings.*stored.field);
}

} // namespace Ads::Mediation
