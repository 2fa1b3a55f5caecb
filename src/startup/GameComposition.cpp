/*
 * Builds the game's services in the order they need one another and owns most of them. The
 * constructor makes the application-wide part, starts it, and registers builders for the
 * "GameScene" and "UI" scenes; Start puts up the splash. ComposeGameScene then adds the economy,
 * sound, levels, presents and store, and ComposeUi hands pointers to all this to the screens.
 * Services enter the project's start order with a priority, and InitializePending closes a stage
 * by starting what was added. The headless, interface and ads options swap implementations or
 * leave parts out, so several pointers can be null.
 */
#include "startup/GameComposition.h"

#include "ads/AdImpressionShowEventHandler.h"
#include "ads/NetworkConnectionTracker.h"
#include "ads/mediation/MediationAdsKeyStorage.h"
#include "ads/mediation/MediationAdsServiceMono.h"
#include "consent/GdprRoot.h"
#include "crosspromo/CrossPromoServices.h"
#include "economy/CrystalService.h"
#include "economy/SettingsService.h"
#include "economy/ShoppingService.h"
#include "economy/presents/PresentBase.h"
#include "economy/presents/PresentRecords.h"
#include "economy/presents/PresentService.h"
#include "economy/presents/SpecialPresentService.h"
#include "integration/AndroidRateService.h"
#include "integration/AttributionAdsEvents.h"
#include "integration/ConnectivityService.h"
#include "integration/AdsLocationChecker.h"
#include "integration/GeolocationManager.h"
#include "integration/IAPManager.h"
#include "integration/ProductCatalogue.h"
#include "platform/services/desktop/DesktopStore.h"
#include "screens/MainPanel.h"
#include "screens/PurchaseSheet.h"
#include "integration/IntegrationService.h"
#include "integration/NotificationsService.h"
#include "integration/UpdateRateUsService.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IAdMediation.h"
#include "platform/services/Localisation.h"
#include "platform/services/OverrideRemoteSettings.h"
#include "platform/services/desktop/AdCreatives.h"
#include "platform/services/desktop/DesktopAttribution.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/services/desktop/DesktopHaptics.h"
#include "platform/services/desktop/DesktopNotifications.h"
#include "platform/services/desktop/EmbeddedAdFills.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/services/IReachability.h"
#include "platform/services/ManualWallClock.h"
#include "platform/services/NullBrowser.h"
#include "platform/services/desktop/StudioAdNetwork.h"
#include "platform/services/desktop/SystemReachability.h"
#include "platform/services/desktop/SystemWallClock.h"
#include "platform/services/desktop/XdgOpenBrowser.h"
#include "platform/services/libnotify/LibnotifyNotifier.h"
#include "platform/services/liveops/LiveOpsAdFills.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/AdOverlay.h"
#include "screens/ConsentScreens.h"
#include "screens/PanelsController.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/elements/NotificationNotice.h"
#include "sound/SoundManager.h"
#include "sound/SoundPool.h"
#include "sound/SoundSettings.h"
#include "startup/AsyncProcessor.h"
#include "startup/DevMenuController.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"
#include "startup/SplashView.h"
#include "startup/Splashstrap.h"

namespace Startup {

// The ad network's and the connection check's per-frame work, as a service of the start order.
struct GameComposition::AdTicks : Util::ITickable {
    // Holds the composition and not the services themselves, because _store is made much later,
    // with the game scene, and _adNetwork is missing when advertisements are off. The pointers are
    // looked up anew in each frame.
    GameComposition& game;
    explicit AdTicks(GameComposition& g) : game(g) {}
    void Tick() override {
        // Made before this object in ComposeAds, so it needs no null check. Unscaled time keeps
        // the check and the store running while the game's own time stands still.
        game._adsConnection->Tick(game._engine.GetTime().unscaledDeltaTime);
        if (game._adNetwork) game._adNetwork->Tick();
        if (game._store) game._store->Tick(game._engine.GetTime().unscaledDeltaTime);
    }
};

namespace {

// The parameters are taken by value so that they live in the coroutine's frame: the caller's
// action may be gone by the time the wait ends. A reference here would dangle after the first
// suspension.
Platform::Routine After(double seconds, std::function<void()> action) {
    co_await Platform::WaitForSeconds{static_cast<float>(seconds)};
    action();
}

// The ad units of the studio's own network, the same on every platform.
Ads::Mediation::MediationAdsPlatformSettings OwnNetworkUnits() {
    using Storage = Ads::Mediation::MediationAdsKeyStorage;
    // The fields are filled by position, and the banner unit stands in two neighbouring ones, so a
    // swap among these strings would compile without a word.
    const Ads::Mediation::MediationAdsSettings units{
        "krevolt-studio", Storage::DEFAULT_BANNER_UNIT, Storage::DEFAULT_BANNER_UNIT,
        Storage::DEFAULT_REWARDED_UNIT, Storage::DEFAULT_INTER_UNIT};
    return {units, units};
}

} // namespace

// _project is built from _options.dataDir, not from the parameter, which has been moved from by
// then. Members are initialised in the order the class declares them, whatever this list says, so
// _options has to be declared before _project.
GameComposition::GameComposition(Platform::Engine& engine, Options options)
    : _engine(engine), _options(std::move(options)), _project(engine, _options.dataDir),
      _settings(GameSettings::Load(Platform::AssetPaths::Resolve("records/settings.json"))) {
    // Set ahead of the services below, so the developer lines they log while being built already
    // follow the option.
    Platform::Log::SetDevEnabled(_options.logging);
    _localisation = std::make_unique<Platform::Localisation>(Platform::AssetPaths::Resolve("localisation"));
    _haptics = std::make_unique<Platform::DesktopHaptics>();
    _deviceInfo = std::make_unique<Platform::DesktopDeviceInfo>();
    // The size and the data path are set before the services that are given this object's answers,
    // such as the ad adapter with its tablet question in ComposeAds.
    _deviceInfo->SetScreenSize(540, 960);
    _deviceInfo->SetPersistentDataPath(_options.dataDir);
    // A file named in the options wins; otherwise the one in the data directory is used.
    const auto remoteFile = _options.remoteSettingsFile.empty() ? _options.dataDir / "remote-settings.json"
                                                                : _options.remoteSettingsFile;
    // Applied in both modes, so an offset of 90 starts the game an hour and a half ahead of the
    // system, headless or not.
    const double offsetMinutes = static_cast<double>(_options.clockOffsetMinutes);
    if (_options.headless) {
        // From the system's time at start, then on with the frames' own clock: a run that waits ten
        // minutes for a present waits ten minutes of frames, however fast they go.
        auto manual = std::make_unique<Platform::ManualWallClock>(
            Platform::SystemWallClock().NowUtc().AddMinutes(offsetMinutes));
        // The hook below needs the concrete type to move the clock on, while _wallClock owns it
        // through the general one. The pointer is taken before the move, which leaves `manual`
        // empty.
        _manualClock = manual.get();
        _wallClock = std::move(manual);
        engine.AddFrameHook([this] { _manualClock->AdvanceSeconds(_engine.GetTime().unscaledDeltaTime); });
    } else {
        _wallClock = std::make_unique<Platform::SystemWallClock>(offsetMinutes);
    }
    // A headless run never shows anything on the desktop: what comes due waits for a start.
    std::unique_ptr<Platform::IDesktopNotifier> notifier;
    if (_options.headless)
        notifier = std::make_unique<Platform::NoDesktopNotifier>();
    else
        notifier = std::make_unique<Platform::LibnotifyNotifier>(_deviceInfo->ProductName());
    // Comes after the clock and the notifier are chosen, since it takes the clock by reference and
    // becomes the notifier's owner. _wallClock must not be replaced from here on.
    _localNotifications =
        std::make_unique<Platform::DesktopNotifications>(_options.dataDir, *_wallClock, std::move(notifier));
    engine.AddFrameHook([this] { _localNotifications->Tick(_engine.GetTime().unscaledDeltaTime); });
    _liveOps = std::make_unique<LiveOpsServices>(
        engine, _project, *_wallClock,
        LiveOpsServices::Options{_options.dataDir, _options.liveOpsUrl, _options.offline, remoteFile,
                                 _deviceInfo->AppVersion()});
    // Remote values pass through three layers, built from the bottom up as each takes the one
    // below: FileRemoteSettings over the live-ops source with a cache file in the data directory,
    // then the overrides, then the handler that the game's services read. ComposeIntegration needs
    // the finished handler.
    _remote = std::make_unique<Platform::FileRemoteSettings>(
        _liveOps->RemoteSettingsSource(), _project.Dispatcher(),
        _options.dataDir / Platform::FileRemoteSettings::CACHE_FILE_NAME);
    _remoteOverrides = std::make_unique<Platform::OverrideRemoteSettings>(*_remote);
    _remoteSettings = std::make_unique<Remote::RemoteSettingsHandler>(*_remoteOverrides, _project.Store());
    // A headless run does without the desktop's browser and without the system's reachability
    // check, so its course does not hang on the state of the machine.
    if (_options.headless) {
        _browser = std::make_unique<Platform::NullBrowser>();
        _reachability = std::make_unique<Platform::FixedReachability>();
    } else {
        _browser = std::make_unique<Platform::XdgOpenBrowser>();
        _reachability = std::make_unique<Platform::SystemReachability>();
    }
    // Integration goes first because ComposeConsent calls into _integration, and does so at once
    // when the game has no interface.
    ComposeIntegration();
    ComposeConsent();
    // Starts what the two calls above have added. The services of the game scene and the panels
    // are added later and get their own InitializePending calls.
    _project.Order().InitializePending();
    _audio = Platform::CreateAudioDevice(_options.headless);
    // The device runs on the frame's own time (the null device needs it to end its voices): sounds play
    // out while the pause menu stands the game still, as a real device's do.
    engine.AddFrameHook([this] { _audio->Update(_engine.GetTime().unscaledDeltaTime); });
    // _crossPromo does not exist until ComposeGameScene has run, while the hook is called from the
    // first frame, so the pointer is tested in the hook and not here.
    engine.AddFrameHook([this] {
        if (_crossPromo) _crossPromo->Tick(_engine.GetTime().unscaledDeltaTime);
    });

    // Made before the scene builders can run: ComposePresents adds an action and a reset step to
    // it, and ComposeUi passes it to the screens.
    _devMenu = std::make_unique<DevMenuController>(*this);

    // These calls store the builders; the composing happens when the engine builds a scene of that
    // name. "GameScene" has to come before "UI", because ComposeUi copies plain pointers to
    // services that ComposeGameScene makes, and a pointer copied too early would stay null.
    engine.RegisterSceneBuilder("GameScene", [this](Platform::Scene& s) { ComposeGameScene(s); });
    engine.RegisterSceneBuilder("UI", [this](Platform::Scene& s) { ComposeUi(s); });
}

GameComposition::~GameComposition() {
    // The menu holds a reference to this object and a subscription, so it goes while the scenes
    // and the services are still there to be reached from its destructor.
    _devMenu.reset();
    // The scenes' components talk to the services below: they go first.
    _engine.DestroyAllScenes();
    // The component belonged to the game scene and has just been destroyed with it; this pointer
    // did not own it.
    _iap = nullptr;
    _store.reset(); // its listener, the purchase manager, went with the game scene
    // The presenter is the overlay inside _ui. The network is told to forget it here, before the
    // members are destroyed, so the order of their declarations cannot leave it with a dead
    // overlay.
    if (_adNetwork) _adNetwork->SetPresenter(nullptr);
    // InitAds gave the integration service references to the ad service, the mediation and others
    // owned here. They are let go while they all still exist.
    _integration->ReleaseAds();
}

// Makes nothing but the splash. The work that needs services from this class is passed in as
// hooks, which capture `this`, so the composition has to outlive the splash component; the
// destructor sees to that by destroying the scenes first.
void GameComposition::Start() {
    Platform::Scene& splash = _engine.CreateScene("Splash");
    SplashView view = SplashView::Build(_engine, _localisation.get());
    Splashstrap::Hooks hooks;
    // This game's music: the sound group is composed with the game scene, which the splash waits for.
    hooks.playMusicOnStart = [this] {
        // _soundManager is null until ComposeSound has run, so a call before the game scene exists
        // does nothing.
        if (_soundManager) _soundManager->PlayMusicOnStart();
    };
    hooks.selectLanguage = [this] {
        // The device's language is used if the localisation has it. For a device set to a language
        // without texts, HasLanguage is false and "English" is chosen.
        const std::string language = _localisation->DeviceLanguage();
        _localisation->SetLanguage(_localisation->HasLanguage(language) ? language : "English");
    };
#ifdef NDEBUG
    // With NDEBUG defined the option decides; in other builds the splash is asked to turn logging
    // on, even if the option is off.
    hooks.enableLogging = _options.logging;
#else
    hooks.enableLogging = true;
#endif
    // The scene owns the component. The pointer is kept so that ShowMissedNotifications can ask
    // whether the splash has faded.
    _splash = &_engine.CreateObject("Splashstrap", nullptr, &splash)
                   .AddComponent<Splashstrap>(view.canvas, view.group, view.slider, std::move(hooks));
}

void GameComposition::ComposeIntegration() {
    _integration = std::make_unique<Integration::IntegrationService>(
        Integration::IntegrationService::Deps{.engine = _engine,
                                              .analytics = _liveOps->EventAnalytics(),
                                              .store = _project.Store(),
                                              .remoteSettings = *_remoteSettings,
                                              .appVersion = _deviceInfo->AppVersion()});
    // Joined before the service is started by the constructor's InitializePending, so nothing it
    // does at its start can miss the live-ops side.
    _liveOps->Wire(*_integration, *_remote);
    _project.Order().Add(*_integration, StartOrderOf::DEFAULT, "IntegrationService");
    _rateService = std::make_unique<Integration::AndroidRateService>(_project.Store(), *_browser,
                                                                     _settings.storePageUrl);
    _project.Order().Add(*_rateService, StartOrderOf::DEFAULT, "AndroidRateService");
    ComposeAds();
}

void GameComposition::ComposeAds() {
    Platform::MainThreadDispatcher& dispatcher = _project.Dispatcher();
    // An empty endpoint means the embedded services. That one test decides three things that must
    // agree: which reachability is asked, which address the connection check uses, and where the
    // ad fills come from.
    const auto& endpoint = _liveOps->Endpoint();
    // The embedded services live on the device: no network of the device's is needed to reach them.
    if (!endpoint) _embeddedReachability = std::make_unique<Platform::FixedReachability>();
    _adsConnection = std::make_unique<Ads::NetworkConnectionTracker>(
        _liveOps->Http(), endpoint ? *_reachability : *_embeddedReachability,
        endpoint ? endpoint->BaseUrl() + "/v1/ping" : std::string("embedded:ping"));
    if (_options.ads) {
        if (endpoint)
            _adFills = std::make_unique<Platform::LiveOps::LiveOpsAdFills>(_liveOps->Http(), *endpoint);
        else
            _adFills = std::make_unique<Platform::EmbeddedAdFills>(dispatcher,
                                                                   Platform::EmbeddedAdFills::Settings{});
        Platform::StudioAdNetwork::Settings network;
        if (!_options.adFaults.empty()) Platform::ParseAdFault(_options.adFaults, network.fault);
        network.creatives = Platform::LoadAdCreatives(Platform::AssetPaths::Resolve("ads/creatives.json"));
        network.appVersion = _deviceInfo->AppVersion();
        // The network measures time by unscaledTime, which goes on while the game is paused. It
        // works on *_adFills by reference, so the fills are made first and must stay in place.
        auto studio = std::make_unique<Platform::StudioAdNetwork>(
            std::move(network), *_adFills, [this] { return _engine.GetTime().unscaledTime; });
        // _adMediation owns the network, and _adNetwork keeps the concrete type for Tick and
        // SetPresenter. With advertisements off _adNetwork stays null, which is why AdTicks, the
        // destructor and ComposeUi test it before use.
        _adNetwork = studio.get();
        _adMediation = std::move(studio);
    } else {
        _adMediation = std::make_unique<Platform::NullAdMediation>();
    }

    // The library's pauses run on the local wall clock; headless, on one that follows the virtual
    // clock from the moment the game started, so a run gives the same advertisements every time.
    Ads::AdsTimeTracker::Clock clock;
    if (_options.headless) {
        // The start time is captured by value once and the engine's time added on each call: a
        // start at 12:00:00 and an unscaledTime of 90 give 12:01:30.
        const Platform::DateTime start = _wallClock->NowLocal();
        clock = [this, start] { return start.AddSeconds(_engine.GetTime().unscaledTime); };
    } else {
        clock = [this] { return _wallClock->NowLocal(); };
    }
    // Turns the library's delayed calls into coroutines on the project's runner, so the waiting
    // follows the engine's frames and the action runs from there, not on a thread of its own.
    auto delay = [this](double seconds, std::function<void()> action) {
        _project.Async().Run(After(seconds, std::move(action)));
    };
    // Made even when advertisements are off, on top of NullAdMediation. Callers such as the
    // rewardedAvailable question in ComposeUi can therefore use _adsService without a null check.
    _adsService = std::make_unique<Ads::Mediation::MediationAdsServiceMono>(
        Ads::AdsMonoService::Parts{_project.Store(), std::move(clock), *_adsConnection, std::move(delay)},
        Ads::AdsConfig::Load(Platform::AssetPaths::Resolve("records/ads.json")), OwnNetworkUnits(),
        Ads::Mediation::MediationAdsAdapter::Parts{*_adMediation, dispatcher, _deviceInfo->IsTablet(),
                                                   [this] { _liveOps->Attribution().StartAdRevenueMeasurement(); }});
    _rateUs = std::make_unique<Integration::UpdateRateUsService>(_project.Store());
    _adTicks = std::make_unique<AdTicks>(*this);
    // The null first argument says there is nothing to initialise, just a tick. It is added with
    // advertisements off as well, because the connection check and the store need their frames all
    // the same.
    _project.Order().Add(nullptr, _adTicks.get(), StartOrderOf::DEFAULT, "AdNetwork");
    // A game without screens (the aiming bot's copies) never advertises: no placement is available.
    if (!_options.interface) return;
    // Comes after _rateUs and the ad service are made, since both are dereferenced here. The last
    // member lets the integration service start routines without knowing the project.
    _integration->InitAds(Integration::IntegrationService::Advertising{
        *_adsService, *_adMediation, dispatcher, _liveOps->Connectivity(), *_rateUs,
        [this](Platform::Routine routine) { _project.Async().Run(std::move(routine)); }});
    // The network's impressions to the event analytics, from the application-wide scene: every
    // impression is reported whatever scene comes and goes.
    _engine.CreateObject("AdImpressions", nullptr, _engine.FindScene("DontDestroyOnLoad"))
        .AddComponent<Ads::AdImpressionShowEventHandler>()
        .Init(*_adMediation, EventAnalytics(), dispatcher);
}

// The consent module, once the integration service can hear its answers: nothing is shared before
// them, and the game flow waits for the analytics answer.
void GameComposition::ComposeConsent() {
    // Gives both answers in one call for a game without an interface. With an interface the two
    // arrive separately, through the subscriptions at the end of this method.
    const auto answer = [this](bool ads, bool analytics) {
        _integration->AdsSharingAnswered(ads);
        _liveOps->AnalyticsConsent(analytics);
        _integration->AnalyticsSharingAnswered(analytics);
    };
    if (!_options.interface) {
        // A game nobody sees (the aiming bot's stage copies) cannot ask, so it shares nothing.
        answer(false, false);
        // No GdprRoot is made on this path, so there is no dialog and no later answer to replace
        // these two.
        return;
    }
    Consent::GdprLinksSettings links =
        Consent::GdprLinksSettings::Load(Platform::AssetPaths::Resolve("records/consent/links.json"));
    // The address is settled in three steps: the option if one is given, else the live-ops
    // server's own path, else what links.json holds. This has to happen before `links` is moved
    // into the dependencies.
    if (!_options.consentUrl.empty())
        links.ProdCheckServerURL = _options.consentUrl;
    else if (_liveOps->Endpoint())
        links.ProdCheckServerURL = _liveOps->Endpoint()->BaseUrl() + "/v1/consent";
    // A plain pointer, so the two templates can capture it without `this`. The browser is owned
    // here and outlives the dialogs, because the destructor destroys the scenes before the members
    // go.
    Platform::IBrowser* browser = _browser.get();
    Consent::GdprRoot::Deps deps{.links = std::move(links),
                                 .limitations = Consent::OfflineCountryLimitations::Load(
                                     Platform::AssetPaths::Resolve("records/consent/limitations.json")),
                                 .dialogTemplate =
                                     [browser](Platform::Engine& engine, Platform::SceneObject& canvas) {
                                         return Screens::ConsentScreens::BuildDialog(engine, canvas, browser);
                                     },
                                 .settingsWindowTemplate =
                                     [browser](Platform::Engine& engine, Platform::SceneObject& canvas) {
                                         return Screens::ConsentScreens::BuildSettingsWindow(engine, canvas,
                                                                                             browser);
                                     },
                                 .store = _project.Store(),
                                 .http = _liveOps->Http(),
                                 .browser = browser,
                                 .productName = _deviceInfo->ProductName()};
    // Placed in the scene that survives scene changes, because the screens composed later are
    // handed this same object in ComposeUi.
    Platform::Scene& app = *_engine.FindScene("DontDestroyOnLoad");
    _gdpr = &_engine.CreateObject("GdprRoot", nullptr, &app).AddComponent<Consent::GdprRoot>(std::move(deps));
    // A player about to be asked has allowed nothing yet: what an earlier run without a consent server
    // left in the outbox is not theirs to send once they accept.
    _gdpr->DialogOpened.Subscribe([this] { _liveOps->AnalyticsConsent(false); });
    // The module raises its answers as soon as it starts (a returning player's at once): the game
    // listens first.
    _gdpr->Begin([this](Consent::GdprController& controller) {
        controller.ShareAdvertisementDataValueSet.Subscribe(
            [this](bool share) { _integration->AdsSharingAnswered(share); });
        controller.ShareAnalyticsDataValueSet.Subscribe([this](bool share) {
            // _liveOps hears the answer first, so that whatever the integration service sends in
            // response already meets the new consent state. The advertising answer concerns the
            // integration service alone.
            _liveOps->AnalyticsConsent(share);
            _integration->AnalyticsSharingAnswered(share);
        });
    });
}

void GameComposition::ComposeGameScene(Platform::Scene& scene) {
    // The groups the game scene talks to come first, so it is wired whole when it is built.
    _crystals = std::make_unique<Economy::CrystalService>(*_remoteSettings, _project.Store());
    _settingsService = std::make_unique<Economy::SettingsService>(_project.Store(), *_haptics);
    // Adding a service does not start it. The ones added from here on wait for InitializePending
    // at the end of this method, which leaves room to connect them to one another first.
    StartOrder& order = _project.Order();
    order.Add(*_crystals, StartOrderOf::DEFAULT, "CrystalService");
    order.Add(*_settingsService, StartOrderOf::DEFAULT, "SettingsService");
    // Has to stand between _settingsService, which the sound manager is built with, and the game
    // scene's context, which takes *_soundManager.
    ComposeSound();
    // Everything the levels need is passed in at once. LoadCatalogue may move the levels out of
    // the options, so it is called here and nowhere else in this class.
    _gameScene = std::make_unique<GameSceneContext>(
        _project, _settings, scene,
        GameSceneContext::Collaborators{.crystals = *_crystals,
                                        .remoteSettings = *_remoteSettings,
                                        .haptics = *_haptics,
                                        .sound = *_soundManager,
                                        .integration = *_integration,
                                        .catalogue = LoadCatalogue(),
                                        .loadAtStart = _options.playLevels});
    order.Add(_gameScene->CameraService(), StartOrderOf::CAMERA_SERVICE, "CameraService");
    order.Add(_gameScene->Shopping(), StartOrderOf::SHOPPING_SERVICE, "ShoppingService");
    // Works on the shopping service after it is added and before it is started.
    if (!_options.ball.empty()) PlayWithBall(_gameScene->Shopping(), _options.ball);
    if (!_options.headless) {
        // The shop's pictures are drawn while the splash shows (a headless run draws them when asked).
        std::vector<std::string> prefabs;
        // The names are copied into a list of their own and moved into the routine, which runs
        // over many frames, so it does not depend on the collection or on this scope.
        for (const Economy::BallItem& item : _gameScene->Shopping().BallItems())
            prefabs.push_back(item.Prefab());
        _project.Async().StartRoutine(_gameScene->BallIcons().Prewarm(std::move(prefabs)));
    }
    order.Add(_gameScene->Schemes(), StartOrderOf::SCHEME_SERVICE, "SchemeService");
    order.Add(_gameScene->LevelService(), StartOrderOf::LEVEL_SERVICE, "LevelService");
    order.Add(_gameScene->FlowService(), StartOrderOf::GAME_FLOW_SERVICE, "GameFlowService");
    order.Add(_gameScene->Rewards(), StartOrderOf::DEFAULT, "RewardService");
    // Needs the flow service, which exists since the context was made above, and comes before that
    // service is started.
    _liveOps->ComposeGameScene(scene, _gameScene->FlowService(), *_integration);
    if (_options.interface) {
        // The watched milestones to attribution.
        Platform::SceneObject& ads = _engine.CreateObject("Advertising", nullptr, &scene);
        ads.AddComponent<Integration::AttributionAdsEvents>().Init(*_integration, _liveOps->Attribution(),
                                                                   _project.Store());
    }
    // Players from before the rating change see interstitials only once they have seen the prompt.
    _rateUs->IsRateUsUpdateUser = _gameScene->FlowService().IsRateUsUpdateUser();
    // These three keep this order: ComposeCrossPromo makes _geolocation, which ComposeStore
    // dereferences for the location check. ComposePresents in turn needs the game scene's shopping
    // and flow services, ready by now.
    ComposeCrossPromo();
    ComposePresents();
    ComposeStore(scene);
    // Starts all the services added above, by their priorities, once every subscription between
    // them is in place. A service added after this line would wait for the call in ComposeUi.
    order.InitializePending();
}

void GameComposition::ComposePresents() {
    // Records are loaded with the crystal and shopping services at hand, so both must exist before
    // this method is called.
    _presentRecords = Economy::Presents::PresentRecords::Load(
        Platform::AssetPaths::Resolve("records/presents"),
        Economy::Presents::PresentRecords::Services{*_crystals, _gameScene->Shopping()});
    // Plain pointers into _presentRecords, which stays the owner. Both present services receive
    // the same objects, so the records must not be reloaded while either is in use.
    std::vector<Economy::Presents::PresentBase*> records;
    for (const auto& r : _presentRecords)
        records.push_back(r.get());
    _presents = std::make_unique<Economy::Presents::PresentService>(_project.Store(), *_wallClock);
    _presents->Init(records, *_remoteSettings);
    // Before the present timer starts: its first OnReady already schedules the present notification.
    ComposeNotifications();
    _project.Order().Add(*_presents, StartOrderOf::DEFAULT, "PresentService");
    _specialPresents = std::make_unique<Economy::Presents::SpecialPresentService>(_project.Store(), *_wallClock);
    // The list was passed by name to the first Init and can be given away here, on its last use.
    // Swapping the two Init calls would leave the present service with an empty list.
    _specialPresents->Init(*_remoteSettings, std::move(records));
    // Subscribed before the flow announces its first level, which counts as well.
    _gameScene->FlowService().OnLevelChange.Subscribe(
        [this](const Levels::LevelEventArgs&) { _specialPresents->LevelStarted(); });
    // Before the screens' win sequence, which subscribes when the interface comes.
    _gameScene->FlowService().OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        // Changes that are not wins are passed over; the start of the level that follows still
        // counts through the subscription above.
        if (e.IsWin) _specialPresents->LevelWon();
    });
    _project.Order().Add(*_specialPresents, StartOrderOf::DEFAULT, "SpecialPresentService");
    // The developer menu: the present ready at once, and the first-run state after a full reset.
    _devMenu->AddAction({"Presents", "ResetTime", [this] { _presents->ResetTime(); }});
    // A full reset has deleted the stored keys before its steps run, but the services still hold
    // the old values in memory. ResetData sets the present service's first state, and the two
    // LoadPrefs calls make both services read the store again.
    _devMenu->AddResetStep([this] {
        _presents->ResetData();
        _presents->LoadPrefs();
        _specialPresents->LoadPrefs();
    });
}

void GameComposition::ComposeNotifications() {
    // The aiming bot's copies of a game are nobody's to remind.
    if (!_options.interface) return;
    // The first-start question is passed as a function because FirstStartService answers false
    // until its Initialize has run; a plain bool would freeze whatever the answer is at this
    // moment.
    _notifications =
        std::make_unique<Integration::NotificationsService>(Integration::NotificationsService::Deps{
            .manager = *_localNotifications,
            .settings = *_remoteSettings,
            .presents = *_presents,
            .integration = *_integration,
            .clock = *_wallClock,
            .random = _engine.Random(),
            .isFirstStart = [this] { return _project.FirstStart().IsFirstStart(); }});
    _project.Order().Add(*_notifications, StartOrderOf::DEFAULT, "NotificationsService");
}

// The products of the asset, sold through the desktop store (with the live-ops server's receipts); the
// no-ads product removes advertisements, a crystals pack adds its crystals.
void GameComposition::ComposeStore(Platform::Scene& scene) {
    if (!_options.interface) return;
    // Dereferences _geolocation, made by ComposeCrossPromo just before. Without an interface this
    // method has already returned, so _store and _iap are not made, and their users test for that.
    _adsLocation = std::make_unique<Integration::AdsLocationChecker>(*_geolocation, *_deviceInfo);
    _project.Order().Add(*_adsLocation, StartOrderOf::DEFAULT, "AdsLocationChecker");
    const Integration::ProductCatalogue catalogue =
        Integration::ProductCatalogue::Load(Platform::AssetPaths::Resolve("records/store/products.json"));
    Platform::DesktopStore::Options store;
    store.server = _liveOps->Endpoint();
    store.dataDir = _options.dataDir;
    // A text that FaultOf does not recognise gives an empty optional, which becomes Fault::None.
    store.fault = Platform::DesktopStore::FaultOf(_options.storeFaults).value_or(Platform::DesktopStore::Fault::None);
    std::vector<Integration::ProductInfo> products;
    // One catalogue entry feeds two lists: its listing goes to the store, which sells it, and a
    // ProductInfo with the same id goes to the purchase manager, which reacts to it. Filling both
    // in one pass keeps them in step.
    for (const Integration::ProductCatalogue::Entry& entry : catalogue.products) {
        store.listing.push_back(entry.listing);
        Integration::ProductInfo product(entry.listing.definition.id, entry.listing.definition.type);
        // The no-ads id is checked first, so crystals on that entry would be ignored. An entry
        // with another id and zero crystals gets no reaction here.
        if (entry.listing.definition.id == Integration::ProductCatalogue::NO_ADS_ID) {
            product.SetReaction([this] { _integration->TurnNoAds(); });
        } else if (entry.crystals > 0) {
            // `entry` refers into a catalogue that ends with this method, while the reaction runs
            // at a purchase much later. The number is therefore copied and captured by value.
            const int crystals = entry.crystals;
            product.SetReaction([this, crystals] {
                // The balance is stored straight after it is raised, so closing the game right
                // after a purchase does not lose the crystals. For an entry with 500 crystals, 500
                // are added and saved.
                _crystals->PresentCrystals(crystals, false);
                _crystals->SaveBalance();
            });
        }
        products.push_back(std::move(product));
    }
    // The options are moved in after the loop has filled the listing. The store has to exist
    // before the manager's Init, which takes it by reference.
    _store = std::make_unique<Platform::DesktopStore>(_liveOps->Http(), std::move(store));
    _iap = &_engine.CreateObject("IAPManager", nullptr, &scene).AddComponent<Integration::IAPManager>();
    _iap->Init(Integration::IAPManager::Deps{*_store, *_integration, _project.Store(), _deviceInfo->PlatformName()},
               std::move(products));
}

void GameComposition::ComposeCrossPromo() {
    // The endpoint is read only when there is a server. With none, `server` is empty and so is the
    // geolocation address, in place of a bare "/v1/geo" without a host.
    const std::string server = _liveOps->HasServer() ? _liveOps->Endpoint()->BaseUrl() : std::string();
    _geolocation = std::make_unique<Integration::GeolocationManager>(
        _liveOps->Http(), server.empty() ? std::string() : server + "/v1/geo");
    // Consent and connection are passed as questions, asked when needed, because both can change
    // during a run. The flow service is taken as the source of statistics, so the game scene's
    // context has to be there already.
    _crossPromo = std::make_unique<CrossPromo::CrossPromoServices>(
        CrossPromo::CrossPromoServices::Options{.serverUrl = server,
                                                .dataDir = _options.dataDir,
                                                .ownPackage = "com.krevolt.game",
                                                .productName = _deviceInfo->ProductName()},
        CrossPromo::CrossPromoServices::Collaborators{
            .http = _liveOps->Http(),
            .remoteConfig = _liveOps->RemoteConfig(),
            .geolocation = _geolocation.get(),
            .events = _liveOps->EventAnalytics(),
            .sharesAnalytics = [this] { return _integration->IsShareAnalytics(); },
            .attribution = _liveOps->Attribution(),
            .browser = *_browser,
            .stats = _gameScene->FlowService(),
            .random = _engine.Random(),
            .reachable = [this] { return _liveOps->Connectivity().HasConnection(); }});
}

Platform::IEventAnalytics& GameComposition::EventAnalytics() {
    return _liveOps->EventAnalytics();
}

void GameComposition::PlayWithBall(Economy::ShoppingService& shopping, const std::string& name) {
    // Before the services start: the stored selection they read is this ball.
    shopping.ReadPrefs();
    // An unknown name changes nothing: the warning is logged and the stored selection stays.
    if (!shopping.GetBall(name)) {
        Platform::Log::Warning("no ball \"" + name + "\" in the collection; the selected one is thrown");
        return;
    }
    // A true result from PresentBall is taken to cover the selection too. When it returns false,
    // for a ball that need not be given, the ball is selected here.
    if (!shopping.PresentBall(name)) shopping.SelectBall(name);
}

// Levels handed over in memory win over a named file, and that over the shipped catalogue. The
// move empties the option, so a second call would go on to the files.
std::vector<Levels::Level> GameComposition::LoadCatalogue() {
    if (!_options.catalogue.empty()) return std::move(_options.catalogue);
    return Levels::LevelCatalogue::Load(_options.catalogueFile.empty()
                                            ? Platform::AssetPaths::Resolve("levels/catalogue.json")
                                            : _options.catalogueFile);
}

void GameComposition::ComposeSound() {
    // A silent device only lets clips run out on time: their lengths are all it needs of the files.
    _clips = Platform::AudioClipLibrary::Shared(
        Platform::AssetPaths::Resolve("sounds"), _audio->Mixer().SampleRate(),
        _audio->IsSilent() ? Platform::AudioClipLibrary::Content::LengthsOnly
                           : Platform::AudioClipLibrary::Content::Samples);
    // The parts are built one on another: clips, the settings made from them, the pool on the
    // device's mixer, and the manager that takes the last two.
    _soundSettings = std::make_unique<Sound::SoundSettings>(Sound::SoundSettings::FromLibrary(*_clips));
    _soundPool = std::make_unique<Sound::SoundPool>(_engine, _audio->Mixer());
    _soundManager = std::make_unique<Sound::SoundManager>(*_soundPool, *_soundSettings, *_remoteSettings,
                                                          *_settingsService, _engine.Random());
    _project.Order().Add(*_soundManager, StartOrderOf::DEFAULT, "SoundManager");
    // No music over an advertisement; it plays again however the advertisement ends.
    _soundManager->ListenToAdvertisements(_integration->OnAdStarted, _integration->OnAdWatched);
    // A cancelled or failed advertisement ends without OnAdWatched, so each of these endings is
    // listened to as well; otherwise the music stopped at OnAdStarted would stay silent after
    // them.
    _soundManager->ListenToAdvertisementEnd(_integration->OnRewardedCanceled);
    _soundManager->ListenToAdvertisementEnd(_integration->OnAdFailed);
}

void GameComposition::ComposeUi(Platform::Scene& scene) {
    // _ui stays null for a game without an interface.
    if (!_options.interface) return;
    // A bundle of plain pointers and functions that owns nothing. The services stay with this
    // class and the game scene, and have to outlive the screens.
    Screens::ScreenServices services;
    services.engine = &_engine;
    services.crystals = _crystals.get();
    services.settings = _settingsService.get();
    services.remote = _remoteSettings.get();
    services.sound = _soundManager.get();
    services.async = &_project.Async();
    services.localisation = _localisation.get();
    services.device = _deviceInfo.get();
    services.integration = _integration.get();
    services.gdpr = _gdpr;
    services.store = &_project.Store();
    services.saves = &_project.Store();
    services.haptics = _haptics.get();
    services.browser = _browser.get();
    services.reachability = _reachability.get();
    services.socialPage = _settings.socialPageUrl;
    services.rate = _rateService.get();
    services.rateUs = _rateUs.get();
    services.devMenu = _devMenu.get();
    services.crossPromo = _crossPromo.get();
    services.iap = _iap;
    services.adsLocation = _adsLocation.get();
    services.noAdsProduct = Integration::ProductCatalogue::NO_ADS_ID;
    services.presents = _presents.get();
    services.specialPresents = _specialPresents.get();
    // Asked anew on each call, since whether a rewarded advertisement is ready changes as fills
    // arrive and are used up.
    services.rewardedAvailable = [this] {
        return _adsService->IsRewardedAvailable(Integration::IntegrationService::PLACEMENT);
    };
    // Without a game scene these fields keep their defaults, and the screens have to do without
    // them.
    if (_gameScene) {
        services.flow = &_gameScene->FlowService();
        services.levels = &_gameScene->LevelService();
        services.camera = &_gameScene->CameraService();
        services.tutorial = &_gameScene->Tutorial();
        services.schemes = &_gameScene->Schemes();
        services.records = &_gameScene->Records();
        services.keys = &_gameScene->Keys();
        services.rewards = &_gameScene->Rewards();
        services.indicator = &_gameScene->Indicator();
        services.shopping = &_gameScene->Shopping();
        // The gift ball offers a ball not owned yet.
        Economy::ShoppingService* shopping = &_gameScene->Shopping();
        services.randomBall = [shopping] { return shopping->GetRandomUnbuyedBall(); };
    }
    _ui = std::make_unique<Screens::UiScene>(_engine, scene, services);
    // The overlay exists from this point, so the network, the store and the purchase manager are
    // given their places on the screen now. The first three are skipped when the options left
    // those parts out.
    if (_adNetwork) _adNetwork->SetPresenter(&_ui->Ads());
    if (_store) _store->SetSheet(&_ui->Purchases());
    if (_iap) _iap->SetRestoreButton(_ui->Panels().GetPanel<Screens::MainPanel>().RestoreButton());
    _ui->Panels().GetPanel<Screens::TopPanel>().SetSkipAvailability(
        [this] { return _adsService->IsRewardedAvailable(Integration::IntegrationService::PLACEMENT); });
    _project.Order().Add(_ui->Panels(), StartOrderOf::PANELS_CONTROLLER, "PanelsController");
    // Starts the panels controller added on the line above; the game scene's services were started
    // when that scene was composed. The panels therefore open on services that are already
    // running.
    _project.Order().InitializePending();
    // The routine is started only when there is something to tell, and runs on the project's
    // runner since the splash may still be showing.
    if (!_localNotifications->Missed().empty()) _project.Async().Run(ShowMissedNotifications());
}

// What came due while the game was closed shows once the splash is gone, over the first screen.
Platform::Routine GameComposition::ShowMissedNotifications() {
    // The condition is checked again until it holds. A null _splash counts as gone, so a game that
    // was not begun through Start does not wait forever.
    co_await Platform::WaitUntil{[this] { return _splash == nullptr || _splash->Faded(); }};
    // Tested again because the routine resumes some frames after ComposeUi started it. The list of
    // missed notifications is also read now, not when the wait began.
    if (_ui) _ui->NotificationNotice().Show(_localNotifications->Missed());
}

} // namespace Startup
