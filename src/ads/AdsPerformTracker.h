#pragma once

#include "platform/store/KeyValueStore.h"

namespace Ads {

// Show counts kept across runs in the stored settings.
class AdsPerformTracker {
public:
    static constexpr const char* INTERSTITIAL_PERFORM_COUNT = "interstitial_perform_count";
    static constexpr const char* REWARDED_PERFORM_COUNT = "rewarded_perform_count";
    static constexpr const char* BANNER_PERFORM_COUNT = "banner_perform_count";

    explicit AdsPerformTracker(Platform::KeyValueStore& store) : _store(store) {}

    int InterstitialCounter() const { return _store.GetInt(INTERSTITIAL_PERFORM_COUNT, 0); }
    int RewardedCounter() const { return _store.GetInt(REWARDED_PERFORM_COUNT, 0); }
    int BannerCounter() const { return _store.GetInt(BANNER_PERFORM_COUNT, 0); }
    // Each adds one and returns the new count.
    int TrackInterstitialPerform() { return Add(INTERSTITIAL_PERFORM_COUNT); }
    int TrackRewardedPerform() { return Add(REWARDED_PERFORM_COUNT); }
    int TrackBannerPerform() { return Add(BANNER_PERFORM_COUNT); }

private:
    int Add(const char* key) {
        const int count = _store.GetInt(key, 0) + 1;
        _store.SetInt(key, count);
        return count;
    }
    Platform::KeyValueStore& _store;
};

// Whether the SDK was told to run, and the last advertising-data consent it was given.
struct AdsPermissionTracker {
    bool IsServiceRunnable = false;
    bool IsConsentReceive = false;
    void SetServiceRunnableStatus(bool status) { IsServiceRunnable = status; }
    void SetServiceConsentStatus(bool status) { IsConsentReceive = status; }
};

} // namespace Ads
