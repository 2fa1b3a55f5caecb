#pragma once

#include "integration/AdReason.h"
#include "integration/AdType.h"
#include "integration/AdsEventArgs.h"
#include "integration/GameOverAction.h"
#include "integration/ShopAction.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/services/IEventAnalytics.h"
#include "util/IInitializable.h"
#include "util/ILevelProgress.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
class IAdMediation;
class IRemoteSettings;
class KeyValueStore;
class MainThreadDispatcher;
class Routine;
} // namespace Platform
namespace Ads::Mediation {
class MediationAdsServiceMono;
}
namespace Remote {
class GameRemoteConfig;
class RemoteSettingsHandler;
class RemoteSettingsUpdater;
} // namespace Remote

namespace Integration {

class ConnectivityService;
class UpdateRateUsService;

// The one door to advertising and event analytics. Screens and services ask it whether a placement
// may show an advertisement and report what happens in play through it; no report leaves before the
// player's analytics consent answer, and the game flow waits for that answer (the consent gate).
//
// Advertising runs through the ads library (`Ads::Mediation::MediationAdsServiceMono`) once
// `InitAds` has wired it; the ad-mediation SDK's own events, which come on the SDK's thread, are moved
// to the main thread through the MainThreadDispatcher before they touch anything. Without `InitAds`
// no placement is ever available.
class IntegrationService : public Util::IInitializable, public Util::IImpressionsAndClicksCounter {
public:
    static constexpr const char* PLACEMENT = "main_screen";
    static constexpr const char* NO_ADS = "NoAds";

    struct Deps {
        Platform::Engine& engine; // seconds since start, for the time between advertisements
        // A run without analytics passes a Platform::NullEventAnalytics.
        Platform::IEventAnalytics& analytics;
        Platform::KeyValueStore& store;
        const Remote::RemoteSettingsHandler& remoteSettings;
        std::string appVersion = {};   // sent as "version" with the events
        std::string analyticsKey = {}; // a build setting; empty when the analytics service needs none
    };

    explicit IntegrationService(const Deps& deps);
    IntegrationService(const IntegrationService&) = delete;
    IntegrationService& operator=(const IntegrationService&) = delete;

    // The remote side: the remote configuration, whose first answer from the server is reported as the
    // player's A/B segment ("segments"), and the updater that analytics start sets going when the
    // remote-settings service's last update did not come from the server.
    void InitRemote(Remote::GameRemoteConfig& remoteConfig,
                    const Platform::IRemoteSettings& remoteSettingsService,
                    Remote::RemoteSettingsUpdater& remoteSettingsUpdater);

    // Advertising: the ads library, the SDK whose events the policy listens to, the connection the
    // advertising start waits for, and the rating state that holds interstitials back.
    struct Advertising {
        Ads::Mediation::MediationAdsServiceMono& ads;
        Platform::IAdMediation& sdk;
        Platform::MainThreadDispatcher& dispatcher;
        ConnectivityService& connectivity;
        UpdateRateUsService& rateUs;
        std::function<void(Platform::Routine)> runRoutine; // on a long-lived runner
    };
    void InitAds(const Advertising& advertising);
    // Lets go of the advertising services and their events (before they go).
    void ReleaseAds();
    ~IntegrationService() override;

    // Starts the analytics (once; the game-opening report starts them too when it comes first).
    void Initialize() override { InitAnalytics(); }
    void InitAnalytics();

    // The consent gate: ready at once when the analytics answer has arrived, otherwise when it does.
    Platform::Task<bool> WaitForGdpr() const { return _gdprTaskSource.GetTask(); }
    // The consent module's answers.
    void AnalyticsSharingAnswered(bool share);
    void AdsSharingAnswered(bool share);
    // Closes the gate until the next analytics answer, as a consent screen still waiting does; the
    // reports are dropped meanwhile.
    void HoldConsentGate();
    bool IsConsentGateOpen() const { return _gdprClosed; }
    bool IsShareAnalytics() const { return _shareAnalytics; }
    bool IsAdsShareData() const { return _adsShareData; }

    // Advertising.
    AdType ReasonToType(AdReason reason) const;
    bool IsAdAvailable(AdReason reason) const;
    bool CanShowAdvertisement(AdReason reason);
    // Completes with whether a show was started (whether it was watched comes through OnAdWatched).
    Platform::Task<bool> ShowAdvertisementAsync(AdReason reason);
    bool ShowAdvertisement(AdReason reason);
    void ShowBanner();
    void HideBanner();
    bool IsBannerAvail() const { return _bannerAvail && !_noAds; }
    bool NoAds() const { return _noAds; }
    // The purchase of advertisement removal: interstitials and banners stop, rewarded offers stay.
    void TurnNoAds();
    // The player is not one for whom advertisements wait until the rating prompt has been seen.
    bool CanShowAds() const;
    bool CanShowInterstitial() const;
    // Starts advertising (once) when there is a connection; run on the advertising consent answer and
    // on every connectivity change.
    void InitAdvertising(bool shareData);
    bool IsAdvertisingInitialized() const { return _initializedAdvertising; }
    // On losing focus: the time since the last advertisements, for the cooldown of the next run.
    void SavePrefs();
    // The placement of the advertisement last asked for (reported when it ends).
    AdReason StartedReason() const { return _startedReason; }
    const std::string& AdvertisingId() const { return _advertisingId; }
    void SetAdvertisingId(std::string id) { _advertisingId = std::move(id); }

    Platform::Event<IntegrationService&, const AdsEventArgs&> OnBannerLoaded;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnAdWatched;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnAdStarted;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnRewardedCanceled;
    // A started advertisement could not be shown (type, IsAvailable false, IsWatched false): whoever
    // waits for the end of it (the music, a screen's offer) hears that it is over, unwatched.
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnAdFailed;

    // Analytics reports: each is one named event while the player shares analytics, nothing otherwise.
    void OpenGame(int coins, int level);
    void GdprOpen();
    void GdprClosed();
    void SoundSwitchded(bool isOn);
    void IAPBuyed(std::string_view label);
    void LevelStart(int level, int coins);
    void MiniLevelStart(int level, int step, int coins, int stepsPassed);
    void LevelEnd(int level, int step, int coins, int attemptsCount, int missShoot, float secSession,
                  int stepsPassed);
    void MiniLevelEnd(int level, int step, int coins, int missShoot, float secSession, int stepsPassed);
    void GameOver(int level, int step, int attemptsCount, int missShoot, int coins, int stepsPassed);
    void OpenShopEvent(int level, int coins);
    void CloseShopEvent(int level, int coins);
    void ShopAction(Integration::ShopAction action, std::string_view ballName, int level, int coins);
    void OpenGift(int giftCount, float minutesFromLast, int level, int coins);
    void OpenSpecialGift(int giftCount, float minutesFromLast, int level, int coins);
    void GetKey(int count, int levelCount, int stepCount, int level, int coins);
    void LostKey(int count, int levelCount, int stepCount, int level, int coins);
    void MiniGameKey(int sumCoins, int superPrize, int adsWatched, int level, int coins);
    void GameOverAction(Integration::GameOverAction action, int coins);
    void AdWatchedEvent(AdType type, AdReason reason);
    void RestartPressed(int level, int step, int coins, int stepsPassed);

private:
    void Report(std::string_view name, Platform::AnalyticsParameters parameters);
    void ReportKey(std::string_view name, int count, int levelCount, int stepCount, int level, int coins);
    void ReportGift(std::string_view name, int giftCount, float minutesFromLast, int level, int coins);
    float Now() const;

    void RemoteConfigUpdated(bool fromServer);

    void LoadAdPrefs();
    bool IsInterLevelAvailable() const;
    bool IsRewardedAvailableForPlacement() const;
    bool IsInterstitialAvailableForPlacement() const;
    // Posts a reaction to an SDK event to the main thread; dropped when the service is gone.
    void OnMain(std::function<void()> reaction);
    void SubscribeSdk();
    void InterstitialDismissed();
    void RewardReceived();
    void RewardedClosed();
    void AdWatched(const AdsEventArgs& args);
    void ShowFailed(AdType type);
    Platform::Routine WaitForLateReward();

    Deps _deps;
    Remote::GameRemoteConfig* _remoteConfig = nullptr;
    const Platform::IRemoteSettings* _remoteSettingsService = nullptr;
    Remote::RemoteSettingsUpdater* _remoteSettingsUpdater = nullptr;
    Platform::Subscription _remoteConfigSubscription = 0;
    bool _initializedAnalytics = false;
    bool _shareAnalytics = false;
    bool _adsShareData = false;
    bool _gdprClosed = false;
    Platform::TaskCompletionSource<bool> _gdprTaskSource;
    bool _noAds = false;
    bool _bannerAvail = false;
    float _lastAdvTime = -1.0f;

    std::unique_ptr<Advertising> _ads;
    bool _initializedAdvertising = false;
    bool interAvailable = false;
    bool rewAvailable = false;
    float _lastRewardedTime = -1.0f;
    float _lastInterTime = -1.0f;
    AdType _lastWatched = AdType::Interstitial;
    bool _rewWatched = false;
    bool _adStarted = false;
    AdReason _startedReason = AdReason::CrystalsReward;
    bool _showing = false; // between OnAdStarted and the advertisement's end
    std::string _advertisingId;
    std::vector<std::function<void()>> _sdkUnsubscribe;
    std::vector<std::function<void()>> _unsubscribe;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Integration
