#pragma once

#include "ads/CommonAdsAnalyticsService.h"
#include "platform/core/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace Ads {

class AdsPerformTracker;
struct AdsPermissionTracker;
class AdsTimeTracker;
class InternalAdsServiceModel;
class NetworkConnectionTracker;

// Loads and shows through the active adapter and turns its events into awaitable shows, with the
// show times, the show counts and the library's ad events. Main thread only.
class InternalAdsDisplayService {
public:
    // Runs an action after a delay in seconds, on the main thread (the rewarded close waits 1 s).
    using Delay = std::function<void(double, std::function<void()>)>;
    static constexpr double REWARDED_CLOSE_WAIT_SECONDS = 1.0;

    struct Parts {
        InternalAdsServiceModel& model;
        AdsTimeTracker& time;
        AdsPerformTracker& perform;
        AdsPermissionTracker& permission;
        NetworkConnectionTracker& connection;
        Delay delay;
    };

    explicit InternalAdsDisplayService(Parts parts);
    ~InternalAdsDisplayService();
    InternalAdsDisplayService(const InternalAdsDisplayService&) = delete;
    InternalAdsDisplayService& operator=(const InternalAdsDisplayService&) = delete;

    void Initialize();
    void RunSDK();
    void ShareData(bool status);
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void ShowBanner();
    void HideBanner();
    // Complete with whether an interstitial was watched to its close / a reward came.
    Platform::Task<bool> ShowInterstitialAwaitable(const std::string& placement);
    Platform::Task<bool> ShowRewardedAwaitable(const std::string& placement);

private:
    Parts _parts;
    CommonAdsAnalyticsService _tracker;
    unsigned long long _connectionSubscription = 0;
    bool _connectionSubscribed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Ads
