#pragma once

#include "levels/Level.h"
#include "startup/GameSettings.h"
#include "startup/ProjectContext.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Platform {
class Engine;
class Scene;
class IHaptics;
class Localisation;
class FileRemoteSettings;
class DesktopDeviceInfo;
class IEventAnalytics;
class IWallClock;
} // namespace Platform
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
namespace Economy {
class CrystalService;
class SettingsService;
} // namespace Economy

namespace Screens {
class UiScene;
}
namespace Integration {
class IntegrationService;
}

namespace Startup {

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
        bool logging = false;                     // developer log lines on
        bool headless = false;
        bool playLevels = false;              // the level catalogue's level goes on the table at start
        std::filesystem::path catalogueFile;  // empty: the game's own levels/catalogue.json
        std::vector<Levels::Level> catalogue; // when not empty, played in place of any catalogue file
        bool interface = true;                // off: the "UI" scene stays empty (no screens over the table)
    };

    GameComposition(Platform::Engine& engine, Options options);
    ~GameComposition();
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // Opens the splash scene; the rest follows frame by frame.
    void Start();

    ProjectContext& Project() { return _project; }
    const GameSettings& Settings() const { return _settings; }
    // Null until "GameScene" has loaded.
    GameSceneContext* GameScene() { return _gameScene.get(); }
    Splashstrap* Splash() { return _splash; }
    Platform::Localisation& Localisation() { return *_localisation; }
    Economy::CrystalService* Crystals() { return _crystals.get(); }
    Economy::SettingsService* PlayerSettings() { return _settingsService.get(); }
    Remote::RemoteSettingsHandler& RemoteSettings() { return *_remoteSettings; }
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
    Platform::IEventAnalytics& EventAnalytics();
    // The services on the live-ops server (or their stand-ins without one).
    LiveOpsServices& LiveOps() { return *_liveOps; }

private:
    void ComposeIntegration();
    void ComposeGameScene(Platform::Scene& scene);
    void ComposeUi(Platform::Scene& scene);
    void ComposeSound();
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
    std::unique_ptr<Platform::FileRemoteSettings> _remote;
    std::unique_ptr<Remote::RemoteSettingsHandler> _remoteSettings;
    std::unique_ptr<Integration::IntegrationService> _integration;
    // Built before the remote settings (their document comes through it), gone before them and the
    // integration service, which it wires together.
    std::unique_ptr<LiveOpsServices> _liveOps;
    std::unique_ptr<GameSceneContext> _gameScene;
    std::unique_ptr<Economy::CrystalService> _crystals;
    std::unique_ptr<Economy::SettingsService> _settingsService;
    std::unique_ptr<Platform::AudioDevice> _audio;
    std::shared_ptr<const Platform::AudioClipLibrary> _clips; // shared with other games in the process
    std::unique_ptr<Sound::SoundSettings> _soundSettings;
    std::unique_ptr<Sound::SoundPool> _soundPool;
    std::unique_ptr<Sound::SoundManager> _soundManager;
    std::unique_ptr<Screens::UiScene> _ui;
    Splashstrap* _splash = nullptr;
};

} // namespace Startup
