#pragma once

#include "economy/SettingsService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/SceneObject.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "sound/AudioEntity.h"
#include "sound/SoundManager.h"
#include "sound/SoundPool.h"
#include "sound/SoundSettings.h"
#include "support/TempDataFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// The game's clips as shipped, loaded once for the whole test run at the files' own rate.
inline const Platform::AudioClipLibrary& GameClips() {
    static const Platform::AudioClipLibrary library = [] {
        Platform::AudioClipLibrary l(44100);
        l.LoadFolder(Platform::AssetPaths::Resolve("sounds"));
        return l;
    }();
    return library;
}

// A silent clip of `seconds` at 44100 Hz, for voices whose length matters.
inline Platform::AudioClip SilentClip(std::string name, float seconds) {
    const auto frames = static_cast<std::size_t>(seconds * 44100.0f);
    return Platform::AudioClip::FromSamples(std::move(name), 1, 44100, std::vector<float>(frames, 0.0f));
}

// The sound subsystem as the game composes it: the real mixer on the null device, the engine, the
// player's switches on a store in a fresh folder, the remote settings from a document there, the voice
// pool and the sound manager. Frames are driven with explicit time steps.
class SoundRig {
public:
    struct Options {
        std::optional<std::string> remoteDocument = std::string(R"({"musicVolume_2": 0.6})");
        bool soundOn = true;
        bool musicOn = true;
        // Nothing: every clip of the game.
        std::optional<std::vector<const Platform::AudioClip*>> clips;
    };

    SoundRig() : SoundRig(Options{}) {}
    explicit SoundRig(const Options& options)
        : device(44100, 32), store(Prepared(folder, options)), settingsService(store, haptics),
          remote(folder.Path() / "remote-settings.json", dispatcher), remoteSettings(remote, store),
          soundSettings(options.clips ? Sound::SoundSettings(*options.clips)
                                      : Sound::SoundSettings::FromLibrary(GameClips())),
          pool(engine, device.Mixer()) {
        settingsService.Initialize();
        sound = std::make_unique<Sound::SoundManager>(pool, soundSettings, remoteSettings, settingsService,
                                                      engine.Random());
        sound->Initialize();
    }

    void Frames(int count, float dt = FRAME_STEP) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(dt);
            device.Update(dt);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME_STEP + 0.5f)); }

    // Voices handed out now whose clip name contains `word` (all of them for an empty word).
    std::vector<Sound::AudioEntity*> Voices(std::string_view word = {}) const {
        std::vector<Sound::AudioEntity*> out;
        if (pool.Group() == nullptr) return out;
        for (Platform::SceneObject* child : pool.Group()->Children()) {
            auto* voice = child->GetComponent<Sound::AudioEntity>();
            if (voice == nullptr || !voice->IsSpawned()) continue;
            if (voice->Clip() != nullptr && voice->Clip()->Name().find(word) == std::string::npos) continue;
            out.push_back(voice);
        }
        return out;
    }
    // One-shot voices handed out now (everything but the music).
    int EffectVoices() const { return static_cast<int>(Voices().size()) - (sound->Music() ? 1 : 0); }

    // 1/64 s: exact in binary, so that times add up without drift.
    static constexpr float FRAME_STEP = 1.0f / 64.0f;

    TempDataFolder folder;
    Platform::NullAudioDevice device; // outlives the engine: sources stop on the mixer as objects go
    Platform::Engine engine;
    Platform::KeyValueStore store;
    Platform::NullHaptics haptics;
    Economy::SettingsService settingsService;
    Platform::MainThreadDispatcher dispatcher;
    Platform::FileRemoteSettings remote;
    Remote::RemoteSettingsHandler remoteSettings;
    Sound::SoundSettings soundSettings;
    Sound::SoundPool pool;
    std::unique_ptr<Sound::SoundManager> sound;

private:
    // Writes the remote document and the stored switches before anything reads them.
    static const std::filesystem::path& Prepared(const TempDataFolder& folder, const Options& options) {
        if (options.remoteDocument) folder.Write("remote-settings.json", *options.remoteDocument);
        Platform::KeyValueStore earlier(folder.Path());
        earlier.SetString("sound", options.soundOn ? "True" : "False");
        earlier.SetString("music", options.musicOn ? "True" : "False");
        earlier.Flush();
        return folder.Path();
    }
};

} // namespace TestSupport
