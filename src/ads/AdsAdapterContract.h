/*
 * Declares the abstract interfaces between the advertising code and an ad SDK adapter, plus two
 * for analytics. Calls go in through virtual methods that mostly return nothing, and results come
 * back through the public Event members, so a caller subscribes before it loads or shows.
 * IAdsAdapterSet joins the adapter, the three ad formats and data sharing, so one object can serve
 * them together; the analytics interfaces, IRunnable and IAdsService stay outside it.
 */
#pragma once

#include "platform/core/Event.h"

#include <any>
#include <map>
#include <optional>
#include <string>

namespace Ads {

// The adapter contract: the small interfaces an object that really talks to an ad SDK implements.
// Their events are raised on the main thread and start empty, so raising one never fails.

class IAdsAdapter {
public:
    // The virtual destructors in these interfaces let an implementation be deleted through a
    // pointer to its base.
    virtual ~IAdsAdapter() = default;
    virtual void Initialize() = 0;
    virtual void RunAdapter() = 0;
    // RunAdapter and Initialize return no result, so this query is how a caller learns the state.
    virtual bool IsAdapterInitialized() const = 0;
};

class IAdsBanner {
public:
    virtual ~IAdsBanner() = default;
    virtual bool IsBannerReady() const = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void LoadBanner() = 0;
    Platform::Event<> BannerLoadSuccessEvent;
    // The text is passed by reference: a listener that needs it after the call must copy it.
    Platform::Event<const std::string&> BannerLoadFailEvent;
};

// Loading and showing share a single failure event, so its listener cannot tell from the event
// alone which of them failed.
class IAdsInterstitial {
public:
    virtual ~IAdsInterstitial() = default;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    Platform::Event<> InterstitialAdReadyEvent;
    Platform::Event<> InterstitialAdOpenEvent;
    Platform::Event<> InterstitialAdCloseEvent;
    Platform::Event<const std::string&> InterstitialAdFailEvent;
};

class IAdsRewarded {
public:
    virtual ~IAdsRewarded() = default;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;
    virtual void LoadRewarded() = 0;
    // Rewarded ads signal readiness by this bool, where the interstitial has a plain ready event.
    Platform::Event<bool> RewardedVideoAvailabilityChangedEvent;
    Platform::Event<> RewardedCloseEvent;
    // Separate from the close event, so closing alone does not tell a listener that the reward was
    // earned.
    Platform::Event<> RewardedSuccessEvent;
    Platform::Event<const std::string&> RewardedFailEvent;
};

class IDataSharable {
public:
    virtual ~IDataSharable() = default;
    virtual void ShareData(bool status) = 0;
};

class IRunnable {
public:
    virtual ~IRunnable() = default;
    virtual void RunSDK() = 0;
};

// Marker of an advertising service.
class IAdsService {
public:
    virtual ~IAdsService() = default;
};

// The whole contract in one type, as the library's model holds its adapter.
class IAdsAdapterSet : public IAdsAdapter,
                       public IAdsBanner,
                       public IAdsInterstitial,
                       public IAdsRewarded,
                       public IDataSharable {};

using AdsParameters = std::map<std::string, std::any>;

// Takes free-form events; std::any lets one map mix value types, and a reader has to cast to the
// exact type stored.
class IAdsAnalytics {
public:
    virtual ~IAdsAnalytics() = default;
    // `parameters` may be absent.
    virtual void Track(const std::string& eventName, const std::optional<AdsParameters>& parameters) = 0;
};

// Fixed reports per placement, in contrast to Track. Rewarded ads have a cancel report that
// interstitials lack.
class IAdsCommonAnalyticsTrackable {
public:
    virtual ~IAdsCommonAnalyticsTrackable() = default;
    virtual void TrackInterstitialStart(const std::string& placement) = 0;
    virtual void TrackInterstitialShow(const std::string& placement) = 0;
    virtual void TrackInterstitialFail(const std::string& placement, const std::string& error) = 0;
    virtual void TrackRewardedStart(const std::string& placement) = 0;
    virtual void TrackRewardedCancel(const std::string& placement) = 0;
    virtual void TrackRewardedFail(const std::string& placement, const std::string& error) = 0;
    virtual void TrackRewardedShow(const std::string& placement) = 0;
};

} // namespace Ads
