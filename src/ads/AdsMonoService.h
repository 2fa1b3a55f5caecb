/*
 * Joins the state and the services of the ad library into one object. Loads and shows go to
 * `_display`, questions about availability to `_available`; both work on the same `_model` and
 * `_time`, so a show recorded by the first starts the pauses that the second checks. The adapter,
 * configuration and sink come in through Model(). Install the adapter first, then call Initialize,
 * then RunSDK: a mediation adapter subscribes to its SDK's events in Initialize and would miss the
 * SDK's start otherwise.
 */
#pragma once

#include "ads/AdsPerformTracker.h"
#include "ads/AdsTimeTracker.h"
#include "ads/InternalAdsAvailableService.h"
#include "ads/InternalAdsDisplayService.h"
#include "ads/InternalAdsServiceModel.h"

namespace Ads {

class NetworkConnectionTracker;

// The advertising library's facade: the one object the game talks to, every operation forwarded to
// the library's display, availability and analytics parts. It owns the library's state for one game.
class AdsMonoService : public IAdsService, public IAdsAnalytics, public IRunnable {
public:
    struct Parts {
        // Held by reference, as is `connection`, so both must outlive the service.
        Platform::KeyValueStore& store; // the show counts
        AdsTimeTracker::Clock clock;    // the local wall clock
        NetworkConnectionTracker& connection;
        InternalAdsDisplayService::Delay delay;
    };

    explicit AdsMonoService(Parts parts);
    ~AdsMonoService() override;
    AdsMonoService(const AdsMonoService&) = delete;
    AdsMonoService& operator=(const AdsMonoService&) = delete;

    void Initialize();
    bool IsInitialized() const;
    // Checks only that the adapter has an advertisement ready. The connection, placement and
    // pauses are the business of IsRewardedAvailable, which the caller asks first.
    Platform::Task<bool> ShowRewardedAsync(const std::string& placement);
    Platform::Task<bool> ShowInterstitialAsync(const std::string& placement);
    void LoadBanner() { _display.LoadBanner(); }
    void ShowBanner() { _display.ShowBanner(); }
    void HideBanner() { _display.HideBanner(); }
    void ShareData(bool status) { _display.ShareData(status); }
    void RunSDK() override { _display.RunSDK(); }
    bool IsRewardedAvailable(const std::string& placement) const {
        return _available.IsRewardedAvailable(placement);
    }
    bool IsInterstitialAvailable(const std::string& placement) const {
        return _available.IsInterstitialAvailable(placement);
    }
    bool IsBannerAvailable(const std::string& placement) const {
        return _available.IsBannerAvailable(placement);
    }
    void Track(const std::string& eventName, const std::optional<AdsParameters>& parameters) override {
        // Reads the sink at each call, so a newly installed one is used at once. Installing this
        // service as its own model's sink would make Track call itself without end.
        _model.Analytics().Track(eventName, parameters);
    }
    void LoadRewarded() { _display.LoadRewarded(); }
    void LoadInterstitial() { _display.LoadInterstitial(); }

    InternalAdsServiceModel& Model() { return _model; }
    AdsTimeTracker& TimeTracker() { return _time; }
    AdsPerformTracker& PerformTracker() { return _perform; }
    const AdsPermissionTracker& PermissionTracker() const { return _permission; }

private:
    // Must stay ahead of the two services below, which keep references to it and to the trackers.
    InternalAdsServiceModel _model;
    AdsTimeTracker _time;
    AdsPerformTracker _perform;
    AdsPermissionTracker _permission;
    InternalAdsAvailableService _available;
    InternalAdsDisplayService _display;
};

} // namespace Ads
