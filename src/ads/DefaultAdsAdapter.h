#pragma once

#include "ads/AdsAdapterContract.h"
#include "platform/core/Log.h"

namespace Ads {

// The adapter before one is installed: does nothing, nothing is ever ready; it only keeps the
// subscriptions of its events.
class DefaultAdsAdapter : public IAdsAdapterSet {
public:
    void Initialize() override {}
    void RunAdapter() override {}
    bool IsAdapterInitialized() const override { return false; }
    bool IsBannerReady() const override { return false; }
    void HideBanner() override {}
    void ShowBanner() override {}
    void LoadBanner() override {}
    bool IsInterstitialReady() const override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded() override {}
    void LoadRewarded() override {}
    void ShareData(bool) override {}
};

// The analytics sink before one is installed: logs and sends nothing.
class DefaultAdsAnalytics : public IAdsAnalytics {
public:
    void Track(const std::string& eventName, const std::optional<AdsParameters>&) override {
        Platform::Log::Dev("Default analytics event track without send : " + eventName);
    }
};

} // namespace Ads
