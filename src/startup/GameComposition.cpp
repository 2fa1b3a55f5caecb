#include "startup/GameComposition.h"

#include "economy/CrystalService.h"
#include "economy/SettingsService.h"
#include "integration/IntegrationService.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Localisation.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/services/desktop/DesktopHaptics.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/services/desktop/SystemWallClock.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"
#include "sound/SoundManager.h"
#include "sound/SoundPool.h"
#include "sound/SoundSettings.h"
#include "startup/AsyncProcessor.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"
#include "startup/SplashView.h"
#include "startup/Splashstrap.h"

namespace Startup {

GameComposition::GameComposition(Platform::Engine& engine, Options options)
    : _engine(engine), _options(std::move(options)), _project(engine, _options.dataDir),
      _settings(GameSettings::Load(Platform::AssetPaths::Resolve("records/settings.json"))) {
    Platform::Log::SetDevEnabled(_options.logging);
    _localisation = std::make_unique<Platform::Localisation>(Platform::AssetPaths::Resolve("localisation"));
    _haptics = std::make_unique<Platform::DesktopHaptics>();
    _deviceInfo = std::make_unique<Platform::DesktopDeviceInfo>();
    _deviceInfo->SetScreenSize(540, 960);
    _deviceInfo->SetPersistentDataPath(_options.dataDir);
    const auto remoteFile = _options.remoteSettingsFile.empty() ? _options.dataDir / "remote-settings.json"
                                                                : _options.remoteSettingsFile;
    _wallClock = std::make_unique<Platform::SystemWallClock>();
    _liveOps = std::make_unique<LiveOpsServices>(
        engine, _project, *_wallClock,
        LiveOpsServices::Options{_options.dataDir, _options.liveOpsUrl, _options.offline, remoteFile,
                                 _deviceInfo->AppVersion()});
    _remote = std::make_unique<Platform::FileRemoteSettings>(
        _liveOps->RemoteSettingsSource(), _project.Dispatcher(),
        _options.dataDir / Platform::FileRemoteSettings::CACHE_FILE_NAME);
    _remoteSettings = std::make_unique<Remote::RemoteSettingsHandler>(*_remote, _project.Store());
    ComposeIntegration();
    _project.Order().InitializePending();
    _audio = Platform::CreateAudioDevice(_options.headless);
    // The device runs on the frame's own time (the null device needs it to end its voices): sounds play
    // out while the pause menu stands the game still, as a real device's do.
    engine.AddFrameHook([this] { _audio->Update(_engine.GetTime().unscaledDeltaTime); });

    engine.RegisterSceneBuilder("GameScene", [this](Platform::Scene& s) { ComposeGameScene(s); });
    engine.RegisterSceneBuilder("UI", [this](Platform::Scene& s) { ComposeUi(s); });
}

GameComposition::~GameComposition() {
    // The scenes' components talk to the services below: they go first.
    _engine.DestroyAllScenes();
}

void GameComposition::Start() {
    Platform::Scene& splash = _engine.CreateScene("Splash");
    SplashView view = SplashView::Build(_engine, _localisation.get());
    Splashstrap::Hooks hooks;
    // This game's music: the sound group is composed with the game scene, which the splash waits for.
    hooks.playMusicOnStart = [this] {
        if (_soundManager) _soundManager->PlayMusicOnStart();
    };
    hooks.selectLanguage = [this] {
        const std::string language = _localisation->DeviceLanguage();
        _localisation->SetLanguage(_localisation->HasLanguage(language) ? language : "English");
    };
#ifdef NDEBUG
    hooks.enableLogging = _options.logging;
#else
    hooks.enableLogging = true;
#endif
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
    _liveOps->Wire(*_integration, *_remote);
    // No consent screen yet: analytics sharing counts as answered.
    _integration->AnalyticsSharingAnswered(true);
    _project.Order().Add(*_integration, StartOrderOf::DEFAULT, "IntegrationService");
}

void GameComposition::ComposeGameScene(Platform::Scene& scene) {
    // The groups the game scene talks to come first, so it is wired whole when it is built.
    _crystals = std::make_unique<Economy::CrystalService>(*_remoteSettings, _project.Store());
    _settingsService = std::make_unique<Economy::SettingsService>(_project.Store(), *_haptics);
    StartOrder& order = _project.Order();
    order.Add(*_crystals, StartOrderOf::DEFAULT, "CrystalService");
    order.Add(*_settingsService, StartOrderOf::DEFAULT, "SettingsService");
    ComposeSound();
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
    order.Add(_gameScene->Schemes(), StartOrderOf::SCHEME_SERVICE, "SchemeService");
    order.Add(_gameScene->LevelService(), StartOrderOf::LEVEL_SERVICE, "LevelService");
    order.Add(_gameScene->FlowService(), StartOrderOf::GAME_FLOW_SERVICE, "GameFlowService");
    _liveOps->ComposeGameScene(scene, _gameScene->FlowService(), *_integration);
    order.InitializePending();
}

Platform::IEventAnalytics& GameComposition::EventAnalytics() {
    return _liveOps->EventAnalytics();
}

std::vector<Levels::Level> GameComposition::LoadCatalogue() {
    if (!_options.catalogue.empty()) return std::move(_options.catalogue);
    return Levels::LevelCatalogue::Load(_options.catalogueFile.empty()
                                            ? Platform::AssetPaths::Resolve("levels/catalogue.json")
                                            : _options.catalogueFile);
}

void GameComposition::ComposeSound() {
    _clips = Platform::AudioClipLibrary::Shared(Platform::AssetPaths::Resolve("sounds"),
                                                _audio->Mixer().SampleRate());
    _soundSettings = std::make_unique<Sound::SoundSettings>(Sound::SoundSettings::FromLibrary(*_clips));
    _soundPool = std::make_unique<Sound::SoundPool>(_engine, _audio->Mixer());
    _soundManager = std::make_unique<Sound::SoundManager>(*_soundPool, *_soundSettings, *_remoteSettings,
                                                          *_settingsService, _engine.Random());
    _project.Order().Add(*_soundManager, StartOrderOf::DEFAULT, "SoundManager");
}

void GameComposition::ComposeUi(Platform::Scene& scene) {
    if (!_options.interface) return;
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
    services.store = &_project.Store();
    if (_gameScene) {
        services.flow = &_gameScene->FlowService();
        services.levels = &_gameScene->LevelService();
        services.camera = &_gameScene->CameraService();
        services.tutorial = &_gameScene->Tutorial();
        services.schemes = &_gameScene->Schemes();
        services.records = &_gameScene->Records();
        services.keys = &_gameScene->Keys();
        services.indicator = &_gameScene->Indicator();
    }
    _ui = std::make_unique<Screens::UiScene>(_engine, scene, services);
    _project.Order().Add(_ui->Panels(), StartOrderOf::PANELS_CONTROLLER, "PanelsController");
    _project.Order().InitializePending();
}

} // namespace Startup
