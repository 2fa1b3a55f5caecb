#pragma once

#include "platform/core/ConcurrentEvent.h"

#include <string>
#include <vector>

namespace Platform {

// What the ad-mediation SDK reports with an impression.
struct AdImpressionData {
    std::string id;
    std::string adgroupName;
    std::string adgroupId;
    int adgroupPriority = 0;
    std::string adgroupType;
    std::string adunitFormat;
    std::string adunitId;
    std::string adunitName;
    std::string networkName;
    std::string networkPlacementId;
    std::string appVersion;
    std::string country;
    std::string currency;
    std::string precision;
    double publisherRevenue = 0.0;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The ad-mediation SDK: banners, interstitials and rewarded videos by ad unit, their load and show
// events, impressions and the player's advertising consent. Every operation is called on the main
// thread; every event may be raised on a thread of the SDK's own, as a real SDK's are.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // The SDK's manager component, which carries its configuration; without one nothing starts.
    virtual bool HasManager() const = 0;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK with the manager's configuration; SdkInitialized follows.
    virtual void InitializeSdk() = 0;
    virtual void ReportApplicationOpen() = 0;
    virtual void SetLocationSupport(bool enabled) = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;
    virtual void LoadPluginsForAdUnits(const std::vector<std::string>& adUnits) = 0;

    // Banner at the bottom centre of the screen, at most 320 x 50.
    virtual void RequestBanner(const std::string& adUnit) = 0;
    virtual void ShowBanner(const std::string& adUnit, bool shown) = 0;

    virtual void RequestInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit) = 0;

    virtual void RequestRewardedVideo(const std::string& adUnit) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnit) const = 0;
    virtual std::vector<AdReward> AvailableRewards(const std::string& adUnit) const = 0;
    virtual void SelectReward(const std::string& adUnit, const AdReward& reward) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnit) = 0;

    // Events (ad unit first).
    ConcurrentEvent<std::string> SdkInitialized;
    ConcurrentEvent<std::string> RewardedLoaded;
    ConcurrentEvent<std::string, std::string> RewardedFailed;
    ConcurrentEvent<std::string, std::string> RewardedFailedToPlay;
    ConcurrentEvent<std::string> RewardedClosed;
    ConcurrentEvent<std::string> RewardedShown;
    ConcurrentEvent<std::string, std::string, int> RewardedReceivedReward;
    ConcurrentEvent<std::string> RewardedExpired;
    ConcurrentEvent<std::string> RewardedClicked;
    ConcurrentEvent<std::string> InterstitialLoaded;
    ConcurrentEvent<std::string, std::string> InterstitialFailed;
    ConcurrentEvent<std::string> InterstitialShown;
    ConcurrentEvent<std::string> InterstitialDismissed;
    ConcurrentEvent<std::string> InterstitialExpired;
    ConcurrentEvent<std::string> InterstitialClicked;
    ConcurrentEvent<std::string, float> BannerLoaded;
    ConcurrentEvent<std::string, std::string> BannerFailed;
    ConcurrentEvent<std::string> AdClicked;
    ConcurrentEvent<std::string, AdImpressionData> ImpressionTracked;
    ConcurrentEvent<int, int, bool> ConsentStatusChanged;
};

// No SDK at all (advertising off): there is no manager, so nothing ever starts, loads or shows.
class NullAdMediation : public IAdMediation {
public:
    bool HasManager() const override { return false; }
    bool IsInitialized() const override { return false; }
    void InitializeSdk() override {}
    void ReportApplicationOpen() override {}
    void SetLocationSupport(bool) override {}
    void GrantConsent() override {}
    void RevokeConsent() override {}
    void LoadPluginsForAdUnits(const std::vector<std::string>&) override {}
    void RequestBanner(const std::string&) override {}
    void ShowBanner(const std::string&, bool) override {}
    void RequestInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void RequestRewardedVideo(const std::string&) override {}
    bool HasRewardedVideo(const std::string&) const override { return false; }
    std::vector<AdReward> AvailableRewards(const std::string&) const override { return {}; }
    void SelectReward(const std::string&, const AdReward&) override {}
    void ShowRewardedVideo(const std::string&) override {}
};

} // namespace Platform
