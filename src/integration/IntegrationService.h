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

#include <string>
#include <string_view>

namespace Platform {
class Engine;
class IRemoteSettings;
class KeyValueStore;
} // namespace Platform
namespace Remote {
class GameRemoteConfig;
class RemoteSettingsHandler;
class RemoteSettingsUpdater;
} // namespace Remote

namespace Integration {

// The one door to advertising and event analytics. Screens and services ask it whether a placement
// may show an advertisement and report what happens in play through it; no report leaves before the
// player's analytics consent answer, and the game flow waits for that answer (the consent gate).
//
// No advertising library is linked yet: every placement answers "not available", nothing is shown and
// the banner stays hidden.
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

    Platform::Event<IntegrationService&, const AdsEventArgs&> OnBannerLoaded;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnAdWatched;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnAdStarted;
    Platform::Event<IntegrationService&, const AdsEventArgs&> OnRewardedCanceled;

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
};

} // namespace Integration
