/*
 * Translates between the mediation SDK and the adapter interface of the ad library. Calls go down
 * to the SDK, mostly guarded by its initialized state; its events come back through Listen and
 * OnMain, which move them to the main thread before the adapter's own events are raised.
 * Initialize must subscribe before RunAdapter starts the SDK, because SdkInitialized makes the
 * first loads and sends the stored consent. Banner visibility is remembered here, since a banner
 * may be asked for before it has loaded.
 */
#include "ads/mediation/MediationAdsAdapter.h"

#include "platform/core/MainThreadDispatcher.h"

namespace Ads::Mediation {

// The device type picks the banner unit once, for the adapter's whole life.
MediationAdsAdapter::MediationAdsAdapter(const MediationAdsSettings& settings, Parts parts)
    : _parts(std::move(parts)),
      bannerUnit(_parts.isTablet ? settings.bannerUnitTablet : settings.bannerUnitPhone),
      rewardedUnit(settings.rewardUnit), interUnit(settings.interUnit) {}

MediationAdsAdapter::~MediationAdsAdapter() {
    *_alive = false;
    // Removes the handlers that hold `this`, so the SDK object must outlive the adapter.
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
}

// A queued reaction may run after the adapter is destroyed; the weak pointer has then expired and
// the reaction is skipped.
void MediationAdsAdapter::OnMain(std::function<void()> reaction) {
    std::weak_ptr<bool> alive = _alive;
    _parts.dispatcher.Enqueue([alive, reaction = std::move(reaction)] {
        if (!alive.expired()) reaction();
    });
}

template <typename... Args, typename Handler>
void MediationAdsAdapter::Listen(Platform::ConcurrentEvent<Args...>& event, Handler handler) {
    // The arguments are copied into the queued reaction, because it runs after the SDK's event
    // call may have returned.
    const auto id =
        event.Subscribe([this, handler](Args... args) { OnMain([handler, args...] { handler(args...); }); });
    // Stores the removal as a plain function, so subscriptions of different event types fit in one
    // list for the destructor.
    _unsubscribe.push_back([&event, id] { event.Unsubscribe(id); });
}

void MediationAdsAdapter::RunAdapter() {
    // Makes repeated calls harmless, which the connection handler needs: it runs the adapter again
    // at each reconnect.
    if (_parts.sdk.IsInitialized() || !_parts.sdk.HasManager()) return;
    _parts.sdk.InitializeSdk();
    _parts.sdk.ReportApplicationOpen();
    _parts.sdk.SetLocationSupport(false);
}

void MediationAdsAdapter::ShareData(bool status) {
    // Remembered even when the SDK is not ready. ShareData(true) before the start sends nothing
    // yet; SdkInitialized then grants the consent.
    shareData = status;
    if (!_parts.sdk.HasManager() || !_parts.sdk.IsInitialized()) return;
    if (status)
        _parts.sdk.GrantConsent();
    else
        _parts.sdk.RevokeConsent();
}

void MediationAdsAdapter::Initialize() {
    // A second pass would subscribe again and raise the adapter's events twice for one SDK event.
    if (isInit) return;
    Platform::IAdMediation& sdk = _parts.sdk;
    Listen(sdk.SdkInitialized, [this](const std::string&) { SdkInitialized(); });
    Listen(sdk.RewardedLoaded,
           [this](const std::string&) { RewardedVideoAvailabilityChangedEvent.Raise(true); });
    Listen(sdk.RewardedFailed,
           [this](const std::string&, const std::string& e) { RewardedFailEvent.Raise(e); });
    // Raises the same event as a failed load, so a waiting show ends with false in both cases and
    // only the error text differs.
    Listen(sdk.RewardedFailedToPlay,
           [this](const std::string&, const std::string& e) { RewardedFailEvent.Raise(e); });
    Listen(sdk.RewardedClosed, [this](const std::string&) { RewardedCloseEvent.Raise(); });
    Listen(sdk.RewardedShown, [](const std::string&) {});
    // The reward's name and amount are not passed on; listeners learn only that a reward came.
    Listen(sdk.RewardedReceivedReward,
           [this](const std::string&, const std::string&, int) { RewardedSuccessEvent.Raise(); });
    Listen(sdk.InterstitialLoaded, [this](const std::string&) { InterstitialAdReadyEvent.Raise(); });
    Listen(sdk.InterstitialFailed,
           [this](const std::string&, const std::string& e) { InterstitialAdFailEvent.Raise(e); });
    Listen(sdk.InterstitialDismissed, [this](const std::string&) { InterstitialAdCloseEvent.Raise(); });
    // Our network reports the interstitial as shown: the library's open reaction (the show count and
    // its events) runs on it.
    Listen(sdk.InterstitialShown, [this](const std::string&) { InterstitialAdOpenEvent.Raise(); });
    Listen(sdk.BannerLoaded, [this](const std::string&, float) { BannerLoadedOnMain(); });
    Listen(sdk.BannerFailed,
           [this](const std::string&, const std::string& e) { BannerLoadFailEvent.Raise(e); });
    Listen(sdk.ImpressionTracked, [this](const std::string& unit, const Platform::AdImpressionData& data) {
        OnImpressionEvent.Raise(unit, data);
    });
    Listen(sdk.ConsentStatusChanged, [](int, int, bool) {});
    sdk.LoadPluginsForAdUnits({rewardedUnit});
    sdk.LoadPluginsForAdUnits({interUnit});
    sdk.LoadPluginsForAdUnits({bannerUnit});
    // Optional: an empty function skips the measurement.
    if (_parts.startAdRevenueMeasurement) _parts.startAdRevenueMeasurement();
    isInit = true;
}

void MediationAdsAdapter::SdkInitialized() {
    // Loads requested before this point were ignored by the guards in the load methods, so both
    // full-screen formats are requested here. The banner waits for its own call.
    LoadRewarded();
    LoadInterstitial();
    if (shareData)
        _parts.sdk.GrantConsent();
    else
        _parts.sdk.RevokeConsent();
}

void MediationAdsAdapter::BannerLoadedOnMain() {
    // Applies the visibility asked for while the banner was loading: shown after a ShowBanner
    // call, hidden if HideBanner followed or nobody asked.
    _parts.sdk.ShowBanner(bannerUnit, bannerShown);
    bannerLoaded = true;
    BannerLoadSuccessEvent.Raise();
}

void MediationAdsAdapter::LoadBanner() {
    // Once a banner has loaded it is kept and not requested again; showing and hiding only switch
    // its visibility.
    if (_parts.sdk.IsInitialized() && !bannerLoaded) _parts.sdk.RequestBanner(bannerUnit);
}

// With a loaded banner this makes it visible, and does nothing if it already is. Without one it
// notes the wish in `bannerShown` and requests a load, and BannerLoadedOnMain shows the banner
// when it arrives.
void MediationAdsAdapter::ShowBanner() {
    if (!_parts.sdk.IsInitialized()) return;
    if (bannerLoaded) {
        if (!bannerShown) {
            bannerShown = true;
            _parts.sdk.ShowBanner(bannerUnit, true);
        }
        return;
    }
    bannerShown = true;
    LoadBanner();
}

void MediationAdsAdapter::HideBanner() {
    // Also takes back a wish made during loading, since `bannerShown` is already true then.
    if (!_parts.sdk.IsInitialized() || !bannerShown) return;
    _parts.sdk.ShowBanner(bannerUnit, false);
    bannerShown = false;
}

bool MediationAdsAdapter::IsInterstitialReady() const {
    return _parts.sdk.IsInitialized() && _parts.sdk.IsInterstitialReady(interUnit);
}

void MediationAdsAdapter::LoadInterstitial() {
    if (_parts.sdk.IsInitialized()) _parts.sdk.RequestInterstitial(interUnit);
}

void MediationAdsAdapter::ShowInterstitial() {
    // Does nothing when no interstitial is ready, and no event follows, so a caller waiting for
    // one must check readiness first.
    if (IsInterstitialReady()) _parts.sdk.ShowInterstitial(interUnit);
}

bool MediationAdsAdapter::IsRewardedReady() const {
    return _parts.sdk.IsInitialized() && _parts.sdk.HasRewardedVideo(rewardedUnit);
}

void MediationAdsAdapter::LoadRewarded() {
    if (_parts.sdk.IsInitialized()) _parts.sdk.RequestRewardedVideo(rewardedUnit);
}

void MediationAdsAdapter::ShowRewarded() {
    if (!IsRewardedReady()) return;
    const std::vector<Platform::AdReward> rewards = _parts.sdk.AvailableRewards(rewardedUnit);
    // When the unit offers several rewards the first is selected; with none offered the video is
    // still shown.
    if (!rewards.empty()) _parts.sdk.SelectReward(rewardedUnit, rewards.front());
    _parts.sdk.ShowRewardedVideo(rewardedUnit);
}

} // namespace Ads::Mediation
