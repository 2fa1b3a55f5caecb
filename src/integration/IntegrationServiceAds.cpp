// The advertising policy of IntegrationService: which placements may show what, the pauses between
// advertisements, the banner, no-ads, and the ends of advertisements as the game's events.
#include "ads/mediation/MediationAdsServiceMono.h"
#include "integration/ConnectivityService.h"
#include "integration/IntegrationService.h"
#include "integration/UpdateRateUsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/Routine.h"
#include "platform/services/IAdMediation.h"
#include "platform/store/KeyValueStore.h"
#include "remote/GameRemoteConfig.h"
#include "remote/RemoteSettingsHandler.h"

namespace Integration {

namespace {

constexpr const char* INTER_TIME = "interTime";
constexpr const char* REWARD_TIME = "rewardTime";
constexpr float LATE_REWARD_SECONDS = 0.5f;

} // namespace

// The handlers capture this, so they are unsubscribed while the members still exist. Reactions
// already queued are dropped once _alive is gone, as OnMain's weak pointer then expires.
IntegrationService::~IntegrationService() {
    *_alive = false;
    ReleaseAds();
}

// Some of the stored calls reach objects found through _ads, so they run before _ads is reset. The
// lists are cleared as well, so a second call does nothing.
void IntegrationService::ReleaseAds() {
    for (auto& unsubscribe : _sdkUnsubscribe)
        unsubscribe();
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
    _sdkUnsubscribe.clear();
    _unsubscribe.clear();
    _ads.reset();
}

void IntegrationService::LoadAdPrefs() {
    _lastInterTime = _deps.store.GetFloat(INTER_TIME, -1.0f);
    _lastRewardedTime = _deps.store.GetFloat(REWARD_TIME, -1.0f);
}

// Now counts from the start of the run, so a moment would mean nothing in the next one; the
// seconds passed are stored instead. An interstitial at 70, saved at 100, is stored as 30.
void IntegrationService::SavePrefs() {
    const float now = Now();
    _deps.store.SetFloat(INTER_TIME, now - _lastInterTime);
    _deps.store.SetFloat(REWARD_TIME, now - _lastRewardedTime);
}

// The first attempt may find no connection; each connectivity change then tries again with the
// latest ads answer, and InitAdvertising does its start only once.
void IntegrationService::InitAds(const Advertising& advertising) {
    _ads = std::make_unique<Advertising>(advertising);
    ConnectivityService& connectivity = _ads->connectivity;
    const Platform::Subscription changed =
        connectivity.ConnectivityChanged.Subscribe([this] { InitAdvertising(_adsShareData); });
    _unsubscribe.push_back(
        [&connectivity, changed] { connectivity.ConnectivityChanged.Unsubscribe(changed); });
    Platform::Engine& engine = _deps.engine;
    const Platform::Subscription focus = engine.OnApplicationFocus.Subscribe([this](bool hasFocus) {
        if (!hasFocus) SavePrefs();
    });
    _unsubscribe.push_back([&engine, focus] { engine.OnApplicationFocus.Unsubscribe(focus); });
    if (_noAds) HideBanner();
    InitAdvertising(_adsShareData);
}

// Moves a reaction from an SDK callback to the main thread's queue. The weak pointer is checked
// when the reaction runs, not when it is queued, so one that outlives the service is dropped
// without touching it. Without _ads there is no queue, and the reaction is lost.
void IntegrationService::OnMain(std::function<void()> reaction) {
    if (!_ads) return;
    std::weak_ptr<bool> alive = _alive;
    _ads->dispatcher.Enqueue([alive, reaction = std::move(reaction)] {
        if (!alive.expired()) reaction();
    });
}

void IntegrationService::AdsSharingAnswered(bool share) {
    Platform::Log::Dev(std::string("ads sharing: ") + (share ? "true" : "false"));
    _adsShareData = share;
    // InitAdvertising returns early once advertising runs, so a changed answer reaches the library
    // only through this call.
    if (_ads) _ads->ads.ShareData(share);
    InitAdvertising(share);
}

void IntegrationService::InitAdvertising(bool shareData) {
    // Kept before the early return, so that a start delayed by a missing connection uses this
    // answer.
    _adsShareData = shareData;
    if (!_ads || !_ads->connectivity.HasConnection() || _initializedAdvertising) return;
    Ads::Mediation::MediationAdsServiceMono& ads = _ads->ads;
    ads.ShareData(shareData);
    ads.Initialize();
    ads.RunSDK();
    Platform::Log::Warning("advertising started, sharing data: " + std::string(shareData ? "true" : "false"));
    Platform::Log::Warning("advertising SDK events are moved to the main thread");
    Platform::Log::Dev(std::string(32, '='));
    Platform::Log::Dev("VALIDATE ");
    SubscribeSdk();
    _initializedAdvertising = true;
}

// The SDK handlers only post reactions through OnMain, so the service's state changes on the main
// thread. An event may have two listeners here: a loaded interstitial sets its flag in one and is
// reported by the other.
void IntegrationService::SubscribeSdk() {
    Platform::IAdMediation& sdk = _ads->sdk;
    auto listen = [this](auto& event, auto handler) {
        const auto id = event.Subscribe(handler);
        _sdkUnsubscribe.push_back([&event, id] { event.Unsubscribe(id); });
    };
    listen(sdk.RewardedLoaded, [this](const std::string&) { OnMain([this] { rewAvailable = true; }); });
    listen(sdk.RewardedReceivedReward,
           [this](const std::string&, const std::string&, int) { OnMain([this] { RewardReceived(); }); });
    listen(sdk.RewardedClosed, [this](const std::string&) { OnMain([this] { RewardedClosed(); }); });
    listen(sdk.RewardedFailedToPlay, [this](const std::string&, const std::string&) {
        OnMain([this] { ShowFailed(AdType::Rewarded); });
    });
    listen(sdk.InterstitialFailed, [this](const std::string&, const std::string&) {
        OnMain([this] { ShowFailed(AdType::Interstitial); });
    });
    // With no-ads already on, the interstitial and banner reactions are left out, so
    // interAvailable is not set here; the rewarded reactions and the reports below stay.
    if (!_noAds) {
        listen(sdk.InterstitialLoaded, [this](const std::string&) {
            OnMain([this] {
                interAvailable = true;
                Platform::Log::Dev("Interstitial Add ready!");
            });
        });
        listen(sdk.InterstitialDismissed,
               [this](const std::string&) { OnMain([this] { InterstitialDismissed(); }); });
        listen(sdk.BannerLoaded, [this](const std::string&, float) {
            // Decided here, on the SDK's thread, as the SDK's own banner call wants; the flags are only
            // read, and the hide is posted with the rest.
            OnMain([this] {
                // Checked when the reaction runs, so no-ads turned on after the banner loaded
                // still hides it.
                if (_noAds || !CanShowAds()) {
                    HideBanner();
                    return;
                }
                _bannerAvail = true;
                OnBannerLoaded.Raise(*this, AdsEventArgs{AdType::Off, false, false});
            });
        });
    }
    auto click = [this](const char* line) {
        return [this, line](const std::string&) {
            OnMain([this, line] {
                OnAddClick.Raise();
                Platform::Log::Dev(line);
            });
        };
    };
    listen(sdk.AdClicked, click("xday BANNER CLICKED"));
    listen(sdk.InterstitialClicked, click("xday INTER CLICKED"));
    listen(sdk.RewardedClicked, click("xday REWARDED CLICKED"));
    const Platform::Subscription watched =
        OnAdWatched.Subscribe([this](IntegrationService&, const AdsEventArgs& e) {
            if (!e.IsWatched) return;
            OnImpression.Raise();
            Platform::Log::Dev("xday WATCHED IMPRESSION");
        });
    _unsubscribe.push_back([this, watched] { OnAdWatched.Unsubscribe(watched); });

    // The fill-rate reports (sent with analytics consent only).
    auto noAds = [this] { return std::string(_noAds ? "true" : "false"); };
    // These events go to analytics directly, so they check consent themselves and carry no
    // version.
    listen(sdk.InterstitialLoaded, [this, noAds](const std::string&) {
        OnMain([this, noAds] {
            if (_shareAnalytics) _deps.analytics.ReportEvent("interstitial_ready", {{"no_ads", noAds()}});
        });
    });
    auto failure = [this, noAds](const char* name) {
        return [this, noAds, name](const std::string&, const std::string& error) {
            OnMain([this, noAds, name, error] {
                if (!_shareAnalytics) return;
                _deps.analytics.ReportEvent(name, {{"error", error}, {"no_ads", noAds()}});
                Platform::Log::Dev(std::string(name) + " " + error);
            });
        };
    };
    auto expiry = [this, noAds](const char* name) {
        return [this, noAds, name](const std::string& unit) {
            OnMain([this, noAds, name, unit] {
                if (!_shareAnalytics) return;
                _deps.analytics.ReportEvent(name, {{"error", unit}, {"no_ads", noAds()}});
                Platform::Log::Dev(std::string(name) + " " + unit);
            });
        };
    };
    listen(sdk.InterstitialFailed, failure("interstitial_failed"));
    // An expiry shares the failure's event name, with the unit in place of the error text.
    listen(sdk.InterstitialExpired, expiry("interstitial_failed"));
    listen(sdk.RewardedFailed, failure("rewarded_failed"));
    listen(sdk.RewardedFailedToPlay, failure("rewarded_failed"));
    listen(sdk.RewardedExpired, expiry("rewarded_failed"));
}

// Only a rate-us update user is held back, until the last completed level reaches the remote
// minimum: with a minimum of 5, level 4 refuses and level 5 allows.
bool IntegrationService::CanShowAds() const {
    if (!_ads || !_ads->rateUs.IsRateUsUpdateUser) return true;
    return _ads->rateUs.LastCompletedLevelAfterUpdate() >= _deps.remoteSettings.MinLevelForRateUs();
}

bool IntegrationService::CanShowInterstitial() const {
    return !_ads || _ads->rateUs.CanShowInterstitial();
}

// The kind watched last picks both the pause and the moment it counts from. If a rewarded one
// ended at 100 with a pause of 30, 130 still refuses, as the comparison is strict, and 131 allows.
// With no time known for either kind there is no pause, and without a remote configuration the
// pause is 0.
bool IntegrationService::IsInterLevelAvailable() const {
    if (_lastInterTime < 0.0f && _lastRewardedTime < 0.0f) return true;
    const bool afterRewarded = _lastWatched == AdType::Rewarded;
    const float cooldown =
        _remoteConfig ? (afterRewarded ? _remoteConfig->RewardedCooldown() : _remoteConfig->InterCooldown())
                      : 0.0f;
    const float reference = afterRewarded ? _lastRewardedTime : _lastInterTime;
    // After a restart the reference holds the time that had passed when the last run lost focus.
    return std::abs(Now() - reference) > cooldown;
}

bool IntegrationService::IsRewardedAvailableForPlacement() const {
    return _ads && _ads->ads.IsRewardedAvailable(PLACEMENT);
}

bool IntegrationService::IsInterstitialAvailableForPlacement() const {
    return _ads && _ads->ads.IsInterstitialAvailable(PLACEMENT);
}

// Changes nothing, unlike CanShowAdvertisement. The level-start pause is tested here and not again
// in ShowAdvertisement, so a caller that must keep it asks here first.
bool IntegrationService::IsAdAvailable(AdReason reason) const {
    if (reason == AdReason::LevelStart && !IsInterLevelAvailable()) return false;
    switch (ReasonToType(reason)) {
    case AdType::Off:
        return false;
    case AdType::Rewarded:
        return rewAvailable && IsRewardedAvailableForPlacement();
    case AdType::Interstitial:
        // The pauses of the ads library count too: an interstitial offered must be one it will show.
        return !_noAds && interAvailable && IsInterstitialAvailableForPlacement();
    }
    return false;
}

// More than a question: when the first checks pass, it asks for a banner load and records the
// reason, which the watched report later uses. The interstitial's availability for the placement
// is tested last, so false can come back with the reason already recorded.
bool IntegrationService::CanShowAdvertisement(AdReason reason) {
    const AdType type = ReasonToType(reason);
    if (type == AdType::Off) return false;
    if (type == AdType::Interstitial && !(interAvailable && CanShowAds() && !_noAds)) return false;
    if (type == AdType::Rewarded && !(rewAvailable && IsRewardedAvailableForPlacement())) return false;
    if (_ads) _ads->ads.LoadBanner();
    _adStarted = true;
    _startedReason = reason;
    return type == AdType::Rewarded || IsInterstitialAvailableForPlacement();
}

Platform::Task<bool> IntegrationService::ShowAdvertisementAsync(AdReason reason) {
    return Platform::Task<bool>::FromResult(ShowAdvertisement(reason));
}

// Returns whether a show was started. _showing is tested first, so a refused second request cannot
// replace the reason of the advertisement on screen. AdWatched, ShowFailed and WaitForLateReward
// clear it.
bool IntegrationService::ShowAdvertisement(AdReason reason) {
    // One advertisement at a time: a second request while one is up shows nothing.
    if (_showing || !CanShowAdvertisement(reason)) return false;
    _adStarted = true;
    _startedReason = reason;
    const AdType type = ReasonToType(reason);
    if (type == AdType::Rewarded) {
        // Set before the event, so that a listener asking for another advertisement is refused.
        _showing = true;
        OnAdStarted.Raise(*this, AdsEventArgs{AdType::Rewarded, true, false});
        // A reward left from the last advertisement would make RewardedClosed miss a cancellation.
        _rewWatched = false;
        _ads->ads.ShowRewardedAsync(PLACEMENT);
        return true;
    }
    if (!IsInterstitialAvailableForPlacement()) return false;
    _showing = true;
    OnAdStarted.Raise(*this, AdsEventArgs{AdType::Interstitial, true, false});
    _ads->ads.ShowInterstitialAsync(PLACEMENT);
    return true;
}

void IntegrationService::AdWatched(const AdsEventArgs& args) {
    _showing = false;
    OnAdWatched.Raise(*this, args);
}

// The time and kind are set before listeners hear of it, so a question they ask about the next
// placement already meets the new pause.
void IntegrationService::InterstitialDismissed() {
    AdWatchedEvent(AdType::Interstitial, _startedReason);
    _lastInterTime = Now();
    _lastWatched = AdType::Interstitial;
    AdWatched(AdsEventArgs{AdType::Interstitial, true, true});
}

// Sets _rewWatched first, so neither a close nor a routine already waiting reports a cancellation.
void IntegrationService::RewardReceived() {
    _rewWatched = true;
    AdWatchedEvent(AdType::Rewarded, _startedReason);
    _lastRewardedTime = Now();
    _lastWatched = AdType::Rewarded;
    AdWatched(AdsEventArgs{AdType::Rewarded, true, true});
}

// The reward can arrive after the close, so a close without one is not yet a cancellation: the
// routine gives it LATE_REWARD_SECONDS more.
void IntegrationService::RewardedClosed() {
    if (_rewWatched) return;
    if (_ads && _ads->runRoutine)
        _ads->runRoutine(WaitForLateReward());
    else
        OnRewardedCanceled.Raise(*this, AdsEventArgs{AdType::Rewarded, true, false});
}

// Closed at 10.0, a reward at 10.3 ends the wait quietly; without one, the first frame at or after
// 10.5 reports the cancellation. _showing stays set meanwhile, so no other advertisement starts.
Platform::Routine IntegrationService::WaitForLateReward() {
    std::weak_ptr<bool> alive = _alive;
    const double start = _deps.engine.GetTime().unscaledTime;
    while (_deps.engine.GetTime().unscaledTime - start < LATE_REWARD_SECONDS) {
        co_await Platform::WaitFrame{};
        // The service may be gone after a wait, so this comes before any member is read.
        if (alive.expired()) co_return;
        if (_rewWatched) co_return;
    }
    _showing = false;
    OnRewardedCanceled.Raise(*this, AdsEventArgs{AdType::Rewarded, true, false});
    // A cancelled rewarded advertisement starts the rewarded pause as well.
    _lastRewardedTime = Now();
    _lastWatched = AdType::Rewarded;
}

void IntegrationService::ShowFailed(AdType type) {
    if (!_showing) return; // a load that failed, or a show nobody waits for
    _showing = false;
    OnAdFailed.Raise(*this, AdsEventArgs{type, false, false});
}

void IntegrationService::ShowBanner() {
    Platform::Log::Dev(std::string("show banner, no ads: ") + (_noAds ? "true" : "false") +
                       ", cannot show ads: " + (CanShowAds() ? "false" : "true"));
    if (_noAds || !CanShowAds()) return;
    _bannerAvail = true;
    if (_ads) _ads->ads.ShowBanner();
}

void IntegrationService::HideBanner() {
    // A hidden banner is not available: the banner background must not make room for it.
    _bannerAvail = false;
    if (_ads) _ads->ads.HideBanner();
}

// Stored and flushed at once so that no-ads outlasts the run; the constructor reads it back. From
// here on the _noAds checks refuse interstitials and the banner, while rewarded advertisements go
// on.
void IntegrationService::TurnNoAds() {
    if (_noAds) return;
    HideBanner();
    _deps.store.SetInt(NO_ADS, 1);
    _deps.store.Flush();
    _noAds = true;
}

} // namespace Integration
