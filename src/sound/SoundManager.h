#pragma once

#include "platform/core/Event.h"
#include "platform/core/IRandom.h"
#include "platform/core/Vector3.h"
#include "sound/ISoundManager.h"
#include "util/IInitializable.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class AudioClip;
} // namespace Platform
namespace Economy {
class SettingsService;
}
namespace Remote {
class RemoteSettingsHandler;
}

namespace Sound {

class AudioEntity;
class SoundPool;
class SoundSettings;

// Every sound effect of one game and its looping music, each played on a pooled voice. Effects obey
// the player's sound switch as they start; the music follows the music switch, the remote music
// volume, and pauses while an advertisement plays. One per game, owned by its composition (another game
// in the process has its own). Main thread only.
class SoundManager : public Util::IInitializable, public ISoundManager {
public:
    // Categories are chosen by a clip's name containing these words (case-sensitive).
    static constexpr std::string_view FALL_WORD = "fall";
    static constexpr std::string_view BORDER_WORD = "hit";
    static constexpr std::string_view WALL_WORD = "wall";
    static constexpr std::string_view CRYSTAL_WORD = "crystall";
    static constexpr std::string_view BOMB_WORD = "bomb";
    static constexpr std::string_view MUSIC_WORD = "music";
    // The music is this many times quieter than the remote volume while a screen is in front.
    static constexpr float QUIET_DIVISOR = 7.0f;
    static constexpr float MUSIC_FADE_TIME = 3.0f;
    static constexpr int MAX_FALLS = 16;
    static constexpr int MAX_BOMBS = 5;
    static constexpr std::uint64_t CLIP_SEED = 0x5eed;

    // `random` draws the effect volumes; clips are drawn with a generator of the manager's own (CLIP_SEED),
    // so the clips a game plays do not depend on what another game of the process played.
    SoundManager(SoundPool& soundFactory, const SoundSettings& settings,
                 const Remote::RemoteSettingsHandler& remoteSettings,
                 Economy::SettingsService& settingsService, Platform::IRandom& random);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Sorts the clips, follows the music switch and prepares the music voice, paused.
    void Initialize() override;

    // The advertising events to follow: the music stops when an advertisement starts and plays again
    // when it has been watched (both only while the music switch is on). Any pair of events will do;
    // their payloads are ignored. The events must outlive the sound manager, which leaves them when
    // it goes.
    template <typename... Args>
    void ListenToAdvertisements(Platform::Event<Args...>& started, Platform::Event<Args...>& watched) {
        Platform::Subscription a = started.Subscribe([this](Args...) { AdStarted(); });
        Platform::Subscription b = watched.Subscribe([this](Args...) { AdWatched(); });
        _unsubscribers.push_back([&started, a] { started.Unsubscribe(a); });
        _unsubscribers.push_back([&watched, b] { watched.Unsubscribe(b); });
    }
    // What those events do, for a caller that relays them itself.
    void AdStarted();
    void AdWatched();

    // A named clip, once, when sound is on; nothing (and no voice) otherwise or for an unknown name.
    AudioEntity* PlaySound(std::string_view clipName, int priority = 0, Platform::Vector3 position = {},
                           float volume = 1.0f, float pan = 0.0f, float pitch = 1.0f) override;
    // A clip, once, whatever the switch says.
    AudioEntity& PlaySound(const Platform::AudioClip& clip, int priority = 0, Platform::Vector3 position = {},
                           float volume = 1.0f, float pan = 0.0f, float pitch = 1.0f);

    // A fallen domino: pitch 0..1 plays at 0.6..1.2. At most MAX_FALLS overlap; the first three are
    // important, the rest give way first.
    void FallDomino(float pan, float volume, float pitch) override;
    // Impacts of the ball: faster hits pick later clips of their category.
    void WallHit(float velocity) override;
    void BorderHit(float velocity) override;
    void BallFire() override;
    void Crystall(float pan) override;
    void Key() override;
    void Bomb(float pan) override;

    // Fades the music over MUSIC_FADE_TIME to the remote volume, or to a seventh of it.
    void MusicLevel(bool isLoud) override;
    // Starts the music when the music switch is on (after the splash).
    void PlayMusicOnStart();

    // The clip index an impact of `velocity` picks among `count` clips.
    static int HitIndex(float velocity, int count);

    AudioEntity* Music() const { return _music; }
    int FallsCount() const { return _fallsCount; }
    int CrystalsCount() const { return _crystalsCount; }
    int BombsCount() const { return _bombsCount; }

private:
    using ClipList = std::vector<const Platform::AudioClip*>;

    void StartMusic();
    void StopMusic();
    void Hit(const ClipList& clips, std::string_view word, std::string_view logName, float velocity,
             int priority);
    // A uniformly drawn clip of the category; nothing, reported once per category, when it is empty.
    const Platform::AudioClip* Pick(const ClipList& clips, std::string_view word);
    // Logs the fault named by `key` the first time only; the line is the three parts joined.
    void ReportMissing(std::string_view key, std::string_view a, std::string_view b = {},
                       std::string_view c = {});

    SoundPool& _soundFactory;
    const SoundSettings& _settings;
    const Remote::RemoteSettingsHandler& _remoteSettings;
    Economy::SettingsService& _settingsService;
    Platform::IRandom& _random;
    Platform::SeededRandom _clipRandom{CLIP_SEED};
    ClipList _fallClips, _borders, _walls, _crystalls, _bombs;
    std::map<std::string, const Platform::AudioClip*, std::less<>> _clips;
    int _bombsCount = 0;
    int _crystalsCount = 0;
    int _fallsCount = 0;
    AudioEntity* _music = nullptr;

    bool _initialized = false;
    std::set<std::string, std::less<>> _reported; // faults already logged, to log each once
    std::vector<std::function<void()>> _unsubscribers;
};

} // namespace Sound
