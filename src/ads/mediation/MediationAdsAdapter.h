#pragma once

#include "ads/AdsAdapterContract.h"
#include "ads/mediation/MediationAdsSettings.h"
#include "platform/services/IAdMediation.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class MainThreadDispatcher;
}

namespace Ads::Mediation {

// The adapter contract with an impression event of its own.
class IMediationAdsAdapter : public IAdsAdapterSet {
public:
    Platform::Event<const std::string&, const Platform::AdImpressionData&> OnImpressionEvent;
};

// The library's adapter over the ad-mediation SDK. The SDK raises its events on a thread of its own;
// the adapter moves each one to the main thread (MainThreadDispatcher) before it reacts and raises its
// own event, so the library and the game only ever see them on the main thread.
class MediationAdsAdapter : public IMediationAdsAdapter {
public:
    struct Parts {
        Platform::IAdMediation& sdk;
        Platform::MainThreadDispatcher& dispatcher;
        bool isTablet = false;
        std::function<void()> startAdRevenueMeasurement; // the attribution SDK's
    };

    MediationAdsAdapter(const MediationAdsSettings& settings, Parts parts);
    ~MediationAdsAdapter() override;
    MediationAdsAdapter(const MediationAdsAdapter&) = delete;
    MediationAdsAdapter& operator=(const MediationAdsAdapter&) = delete;

    bool IsAdapterInitialized() const override { return _parts.sdk.IsInitialized() && isInit; }
    void RunAdapter() override;
    void ShareData(bool status) override;
    void Initialize() override;

    bool IsBannerReady() const override { return _parts.sdk.IsInitialized(); }
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedReady() const override;
    void LoadRewarded() override;
    void ShowRewarded() override;

    const std::string& BannerUnit() const { return bannerUnit; }
    bool BannerShown() const { return bannerShown; }
    bool BannerLoaded() const { return bannerLoaded; }

private:
    // Runs `reaction` on the main thread, unless the adapter is gone by then.
    void OnMain(std::function<void()> reaction);
    template <typename... Args, typename Handler>
    void Listen(Platform::ConcurrentEvent<Args...>& event, Handler handler);
    void SdkInitialized();
    void BannerLoadedOnMain();

    Parts _parts;
    std::string bannerUnit;
    std::string rewardedUnit;
    std::string interUnit;
    bool shareData = false;
    bool isInit = false;
    bool bannerLoaded = false;
    bool bannerShown = false;
    std::vector<std::function<void()>> _unsubscribe;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Ads::Mediation
