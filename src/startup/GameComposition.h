#pragma once

#include "levels/Level.h"
#include "startup/GameSettings.h"
#include "startup/ProjectContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Engine;
class Scene;
class IHaptics;
class Localisation;
class FileRemoteSettings;
class OverrideRemoteSettings;
class DesktopDeviceInfo;
class IEventAnalytics;
class IWallClock;
class ManualWallClock;
class DesktopNotifications;
class IBrowser;
class IReachability;
} // namespace Platform
namespace CrossPromo {
class CrossPromoServices;
}
namespace Platform {
class AudioDevice;
class AudioClipLibrary;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class SoundManager;
class SoundPool;
class SoundSettings;
} // namespace Sound
namespace Economy::Presents {
class PresentBase;
class PresentService;
class SpecialPresentService;
} // namespace Economy::Presents
namespace Economy {
class CrystalService;
class SettingsService;
class ShoppingService;
} // namespace Economy

namespace Screens {
class UiScene;
}
namespace Integration {
class AdsLocationChecker;
class GeolocationManager;
class IAPManager;
class IntegrationService;
class AndroidRateService;
class NotificationsService;
class UpdateRateUsService;
} // namespace Integration
namespace Ads {
class NetworkConnectionTracker;
namespace Mediation {
class MediationAdsServiceMono;
}
} // namespace Ads
namespace Platform {
class DesktopStore;
class IAdFillSource;
class IAdMediation;
class StudioAdNetwork;
} // namespace Platform
namespace Consent {
class GdprRoot;
}

namespace Startup {

class DevMenuController;
class GameSceneContext;
class LiveOpsServices;
class Splashstrap;

// The whole game wired by hand: the application-wide group at once, the settings records, then the
// splash scene, which loads "GameScene" (its group and services) and "UI".
class GameComposition {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::filesystem::path remoteSettingsFile; // empty: remote-settings.json in the data folder
        std::string liveOpsUrl;                   // the live-ops server (empty: none)
        bool offline = false;                     // every web request fails at once
        bool ads = true;                          // advertising on (our own network) or off
        std::string adFaults;                     // a fault the ad network plays ("" none)
        std::string storeFaults;                  // a fault the desktop store plays ("" none)
        // The consent check's address (empty: the live-ops server's "/v1/consent", or none without one).
        std::string consentUrl;
        bool logging = false; // developer log lines on
        bool headless = false;
        bool playLevels = false;              // the level catalogue's level goes on the table at start
        std::filesystem::path catalogueFile;  // empty: the game's own levels/catalogue.json
        std::vector<Levels::Level> catalogue; // when not empty, played in place of any catalogue file
        // Off: the "UI" scene stays empty (no screens over the table), and with no one to ask, nothing
        // is shared (the consent answers are both no).
        bool interface = true;
        std::string ball; // when set, this ball is owned and selected at start
        // Minutes the wall clock is moved from the system's (trials of the presents' timing).
        std::int64_t clockOffsetMinutes = 0;
    };

    GameComposition(Platform::Engine& engine, Options options);
    ~GameComposition();
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // Opens the splash scene; the rest follows frame by frame.
    void Start();

    ProjectContext& Project() { return _project; }
    Platform::Engine& Engine() { return _engine; }
    // The developer tools' actions (the window's developer menu draws them).
    DevMenuController& DevMenu() { return *_devMenu; }
    const GameSettings& Settings() const { return _settings; }
    // Null until "GameScene" has loaded.
    GameSceneContext* GameScene() { return _gameScene.get(); }
    Splashstrap* Splash() { return _splash; }
    Platform::Localisation& Localisation() { return *_localisation; }
    Economy::CrystalService* Crystals() { return _crystals.get(); }
    Economy::SettingsService* PlayerSettings() { return _settingsService.get(); }
    Remote::RemoteSettingsHandler& RemoteSettings() { return *_remoteSettings; }
    // The developer's values over the remote service's (the developer menu edits them while the game runs).
    Platform::OverrideRemoteSettings& RemoteOverrides() { return *_remoteOverrides; }
    Platform::IHaptics& Haptics() { return *_haptics; }
    // Screen size, density and folders; the window runner keeps the screen size current.
    Platform::DesktopDeviceInfo& DeviceInfo() { return *_deviceInfo; }
    Platform::AudioDevice& Audio() { return *_audio; }
    // Null until "GameScene" has loaded (the sound group is composed with it).
    Sound::SoundManager* SoundManager() { return _soundManager.get(); }
    // Null until "UI" has loaded.
    Screens::UiScene* Ui() { return _ui.get(); }
    // Advertising policy, analytics reports and the consent gate, for the whole run.
    Integration::IntegrationService& Integration() { return *_integration; }
    // The store's rating and the updated players' prompt record (the rating prompt).
    Integration::AndroidRateService& RateService() { return *_rateService; }
    Integration::UpdateRateUsService& RateUs() { return *_rateUs; }
    Platform::IEventAnalytics& EventAnalytics();
    // The services on the live-ops server (or their stand-ins without one).
    LiveOpsServices& LiveOps() { return *_liveOps; }
    // The advertising library, and the ad network under it (ours; null with advertising off).
    Ads::Mediation::MediationAdsServiceMono& AdsService() { return *_adsService; }
    Platform::IAdMediation& AdMediation() { return *_adMediation; }
    Platform::StudioAdNetwork* AdNetwork() { return _adNetwork; }
    Ads::NetworkConnectionTracker& AdsConnection() { return *_adsConnection; }
    // The consent module; null in a game without an interface.
    Consent::GdprRoot* Gdpr() { return _gdpr; }
    // The system browser (headless: one that opens nothing and keeps what it was asked) and the
    // network's reachability (headless: reachable).
    Platform::IBrowser& Browser() { return *_browser; }
    Platform::IReachability& Reachability() { return *_reachability; }
    // Null until "GameScene" has loaded.
    CrossPromo::CrossPromoServices* CrossPromo() { return _crossPromo.get(); }
    // The calendar the presents and sessions run on; headless, a manual clock that moves on with the
    // frames (tests move it further), otherwise null.
    const Platform::IWallClock& WallClock() const { return *_wallClock; }
    Platform::ManualWallClock* ManualClock() { return _manualClock; }
    // The timed and the special present, with their gift records; null until "GameScene" has loaded.
    Economy::Presents::PresentService* Presents() { return _presents.get(); }
    Economy::Presents::SpecialPresentService* SpecialPresents() { return _specialPresents.get(); }
    const std::vector<std::unique_ptr<Economy::Presents::PresentBase>>& PresentRecords() const {
        return _presentRecords;
    }
    // The device's local notifications (the schedule in the data folder) for the whole run, and the
    // game's notifications; the latter null until "GameScene" has loaded, and in a game without screens.
    Platform::DesktopNotifications& LocalNotifications() { return *_localNotifications; }
    Integration::NotificationsService* Notifications() { return _notifications.get(); }
    // Purchases: the desktop store, the purchase manager and the offer gate (null until "GameScene"
    // has loaded, and in a game without an interface).
    Platform::DesktopStore* Store() { return _store.get(); }
    Integration::IAPManager* Iap() { return _iap; }
    Integration::AdsLocationChecker* AdsLocation() { return _adsLocation.get(); }
    Integration::GeolocationManager* Geolocation() { return _geolocation.get(); }

private:
    void ComposeIntegration();
    void ComposeAds();
    void ComposeConsent();
    void ComposeGameScene(Platform::Scene& scene);
    void ComposeUi(Platform::Scene& scene);
    void ComposeSound();
    void PlayWithBall(Economy::ShoppingService& shopping, const std::string& name);
    void ComposeCrossPromo();
    void ComposePresents();
    void ComposeNotifications();
    Platform::Routine ShowMissedNotifications();
    void ComposeStore(Platform::Scene& scene);
    // The levels to play: the options' own, or the catalogue file's.
    std::vector<Levels::Level> LoadCatalogue();

    Platform::Engine& _engine;
    Options _options;
    ProjectContext _project;
    GameSettings _settings;
    std::unique_ptr<Platform::Localisation> _localisation;
    std::unique_ptr<Platform::IHaptics> _haptics;
    std::unique_ptr<Platform::DesktopDeviceInfo> _deviceInfo;
    std::unique_ptr<Platform::IWallClock> _wallClock;
    Platform::ManualWallClock* _manualClock = nullptr; // _wallClock, headless
    std::unique_ptr<Platform::FileRemoteSettings> _remote;
    std::unique_ptr<Platform::OverrideRemoteSettings> _remoteOverrides;
    std::unique_ptr<Remote::RemoteSettingsHandler> _remoteSettings;
    std::unique_ptr<Integration::IntegrationService> _integration;
    std::unique_ptr<Platform::IBrowser> _browser;
    std::unique_ptr<Platform::IReachability> _reachability;
    std::unique_ptr<Platform::IReachability> _embeddedReachability; // without a live-ops server
    std::unique_ptr<Integration::AndroidRateService> _rateService;
    std::unique_ptr<Integration::UpdateRateUsService> _rateUs;
    // Built before the remote settings (their document comes through it), gone before them and the
    // integration service, which it wires together.
    std::unique_ptr<LiveOpsServices> _liveOps;
    // Advertising, gone before the live-ops services whose web client its connection check uses; the
    // integration service lets go of it first (ReleaseAds).
    struct AdTicks;
    std::unique_ptr<Ads::NetworkConnectionTracker> _adsConnection;
    std::unique_ptr<Platform::IAdFillSource> _adFills;
    std::unique_ptr<Platform::IAdMediation> _adMediation;
    Platform::StudioAdNetwork* _adNetwork = nullptr; // _adMediation, when it is ours
    std::unique_ptr<Ads::Mediation::MediationAdsServiceMono> _adsService;
    std::unique_ptr<AdTicks> _adTicks;
    Consent::GdprRoot* _gdpr = nullptr; // a component of the application-wide scene
    std::unique_ptr<GameSceneContext> _gameScene;
    std::unique_ptr<Economy::CrystalService> _crystals;
    std::unique_ptr<Economy::SettingsService> _settingsService;
    std::unique_ptr<Platform::AudioDevice> _audio;
    std::shared_ptr<const Platform::AudioClipLibrary> _clips; // shared with other games in the process
    std::unique_ptr<Sound::SoundSettings> _soundSettings;
    std::unique_ptr<Sound::SoundPool> _soundPool;
    std::unique_ptr<Sound::SoundManager> _soundManager;
    std::unique_ptr<Screens::UiScene> _ui;
    std::unique_ptr<Integration::GeolocationManager> _geolocation;
    std::unique_ptr<CrossPromo::CrossPromoServices> _crossPromo;
    std::vector<std::unique_ptr<Economy::Presents::PresentBase>> _presentRecords;
    std::unique_ptr<Economy::Presents::PresentService> _presents;
    std::unique_ptr<Economy::Presents::SpecialPresentService> _specialPresents;
    std::unique_ptr<Platform::DesktopNotifications> _localNotifications;
    std::unique_ptr<Integration::NotificationsService> _notifications;
    std::unique_ptr<Integration::AdsLocationChecker> _adsLocation;
    std::unique_ptr<Platform::DesktopStore> _store;
    Integration::IAPManager* _iap = nullptr; // a component of the game scene
    Splashstrap* _splash = nullptr;
    // Last: it lets go of the flow's events before the game scene goes.
    std::unique_ptr<DevMenuController> _devMenu;
};

} // namespace Startup
