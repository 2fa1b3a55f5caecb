// Steady-state cost of the sound manager in a long domino chain: every frame a falling domino, often a
// crystal, now and then a wall hit, on the real mixer and the null device, with the voice pool warm.
// Global operator new is replaced to count heap allocations made while playing.
#include "economy/SettingsService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "sound/SoundManager.h"
#include "sound/SoundPool.h"
#include "sound/SoundSettings.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "support/AllocationCounter.h"

namespace {

constexpr float FRAME_STEP = 1.0f / 60.0f;

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krevolt-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

struct Rig {
    std::filesystem::path folder = TempFolder();
    Platform::NullAudioDevice device{44100};
    Platform::Engine engine;
    Platform::AudioClipLibrary library{44100};
    Platform::KeyValueStore store{folder};
    Platform::NullHaptics haptics;
    Economy::SettingsService settingsService{store, haptics};
    Platform::MainThreadDispatcher dispatcher;
    Platform::FileRemoteSettings remote{folder / "remote-settings.json", dispatcher};
    Remote::RemoteSettingsHandler remoteSettings{remote, store};
    Sound::SoundSettings settings;
    Sound::SoundPool pool{engine, device.Mixer()};
    Sound::SoundManager* sound = nullptr;
    long long frame = 0;

    Rig() {
        Platform::Log::SetDevEnabled(false); // the impact lines would drown the figures
        library.LoadFolder(Platform::AssetPaths::Resolve("sounds"));
        settings = Sound::SoundSettings::FromLibrary(library);
        settingsService.Initialize();
        sound = new Sound::SoundManager(pool, settings, remoteSettings, settingsService, engine.Random());
        sound->Initialize();
        sound->PlayMusicOnStart();
    }
    ~Rig() {
        delete sound;
        std::filesystem::remove_all(folder);
    }

    void Frame() {
        sound->FallDomino(static_cast<float>(frame % 21) / 10.0f - 1.0f, 0.8f,
                          static_cast<float>(frame % 11) / 10.0f);
        if (frame % 3 == 0) sound->Crystall(0.0f);
        if (frame % 40 == 0) sound->WallHit(static_cast<float>(frame % 150));
        engine.RunFrame(FRAME_STEP);
        device.Update(FRAME_STEP);
        ++frame;
    }
};

void BM_DominoChainFrame(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 240; ++i) // four seconds: every voice has been handed out and returned
        rig.Frame();
    long long frames = 0;
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        rig.Frame();
        ++frames;
    }
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["voices_out"] = rig.pool.ActiveCount();
    state.counters["pool_size"] = rig.pool.TotalCount();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_DominoChainFrame);

} // namespace

BENCHMARK_MAIN();
