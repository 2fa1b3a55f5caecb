#pragma once

#include "ads/mediation/MediationAdsSettings.h"

namespace Platform {
class KeyValueStore;
}

namespace Ads::Mediation {

// The SDK's application key and ad unit identifiers in the stored settings.
class MediationAdsKeyStorage {
public:
    static constexpr const char* APP_ID = "APP_ID";
    static constexpr const char* BANNER_UNITS = "BANNER_UNITS";
    static constexpr const char* BANNER_TABLET_UNITS = "BANNER_TABLET_UNITS";
    static constexpr const char* REWARDED_UNITS = "REWARDED_UNITS";
    static constexpr const char* INTER_UNITS = "INTER_UNITS";
    // The units of our own network when none is stored (32 lower-case hex digits each).
    static constexpr const char* DEFAULT_BANNER_UNIT = "b0a1c2d3e4f5a6b7c8d9e0f1a2b3c4d5";
    static constexpr const char* DEFAULT_REWARDED_UNIT = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
    static constexpr const char* DEFAULT_INTER_UNIT = "c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6";

    static MediationAdsSettings GetSettingsKeys(const Platform::KeyValueStore& store);
    static void SetSettingsKeys(Platform::KeyValueStore& store, const MediationAdsSettings& settings);
};

} // namespace Ads::Mediation
