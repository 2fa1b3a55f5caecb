/*
 * Carries the SDK's application key and the ad units as plain strings, with separate banner units
 * for phones and tablets.
 */
#pragma once

#include "ads/PlatformValue.h"

#include <string>

namespace Ads::Mediation {

struct MediationAdsSettings {
    std::string appKey;
    std::string bannerUnitPhone;
    std::string bannerUnitTablet;
    std::string rewardUnit;
    std::string interUnit;
};

using MediationAdsPlatformSettings = PlatformValue<MediationAdsSettings>;

} // namespace Ads::Mediation
