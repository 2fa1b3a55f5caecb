/*
 * Answers whether a format may be shown, by joining the connection, configuration, adapter and
 * time checks. It changes no show time and starts no load, so asking does not affect a later show.
 */
#include "ads/InternalAdsAvailableService.h"

#include "ads/AdsTimeTracker.h"
#include "ads/InternalAdsServiceModel.h"
#include "ads/NetworkConnectionTracker.h"

namespace Ads {

bool InternalAdsAvailableService::IsRewardedAvailable(const std::string& placement) const {
    // Comes first so that an offline call returns before Config(), which would create and log an
    // empty configuration if none is installed.
    if (!_connection.HasConnection()) return false;
    const AdsConfig& config = _model.Config();
    // The time is below zero only after a failed show: it starts at -10 and reaches 0 ten seconds
    // later. A successful show adds no pause.
    return config.isRewardedEnable && config.RewardedPlacements.HasPlacement(placement) &&
           _model.Adapter().IsRewardedReady() && _time.SecondsFromRewardedShow() >= 0.0;
}

bool InternalAdsAvailableService::IsInterstitialAvailable(const std::string& placement) const {
    if (!_connection.HasConnection()) return false;
    const AdsConfig& config = _model.Config();
    // All three pauses must be over. With interTimeoutAfterInter at 30, a normal show blocks the
    // next for 30 s, but a failed one for 40 s, since its time is set 10 s ahead. A failed
    // rewarded show delays interstitials in the same way. A format not shown yet counts from
    // MinValue, far in the past.
    return config.isInterEnabled && config.InterPlacements.HasPlacement(placement) &&
           _model.Adapter().IsInterstitialReady() &&
           _time.SecondsFromInterstitialShow() >= config.interTimeoutAfterInter &&
           _time.SecondsFromRewardedShow() >= config.interTimeoutAfterReward &&
           _time.SecondsFromAppStart() >= config.interTimeoutAfterOpenApp;
}

bool InternalAdsAvailableService::IsBannerAvailable(const std::string& placement) const {
    if (!_connection.HasConnection()) return false;
    const AdsConfig& config = _model.Config();
    return config.isBannerEnabled && config.BannerPlacements.HasPlacement(placement) &&
           _model.Adapter().IsBannerReady();
}

} // namespace Ads
