/*
 * Sorts the configured clips by words found in their names and turns game events into pooled
 * voices. Initialize has to run first, as it fills the category lists and the name table in which
 * effects are looked up. An effect checks the sound switch, picks its clip by name, by impact
 * speed or at random, and ends in the PlaySound overload that takes a clip. The music is one
 * looping voice kept in _music, which the settings event, the advertisement calls and
 * PlayMusicOnStart pause or start.
 */
#include "sound/SoundManager.h"

#include "economy/SettingsService.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "remote/RemoteSettingsHandler.h"
#include "sound/AudioEntity.h"
#include "sound/SoundPool.h"
#include "sound/SoundSettings.h"
#include "util/EnumerableExt.h"
#include "util/FloatExt.h"

#include <cmath>
#include <cstdio>

namespace Sound {

namespace {
bool Contains(const std::string& name, std::string_view word) {
    return name.find(word) != std::string::npos;
}
} // namespace

SoundManager::SoundManager(SoundPool& soundFactory, const SoundSettings& settings,
                           const Remote::RemoteSettingsHandler& remoteSettings,
                           Economy::SettingsService& settingsService, Platform::IRandom& random)
    : _soundFactory(soundFactory), _settings(settings), _remoteSettings(remoteSettings),
      _settingsService(settingsService), _random(random) {}

// The subscribed callbacks capture this, so the events are left before the manager goes; a later
// event would otherwise call into a destroyed object.
SoundManager::~SoundManager() {
    for (auto& unsubscribe : _unsubscribers)
        unsubscribe();
}

void SoundManager::Initialize() {
    // A second run would list the clips twice in their categories, subscribe to the switch again
    // and take another music voice.
    if (_initialized) {
        Platform::Log::Warning("SoundManager: initialised twice; the second call is ignored");
        return;
    }
    _initialized = true;

    const Platform::AudioClip* musicClip = nullptr;
    for (const Platform::AudioClip* clip : _settings.AudioClips()) {
        const std::string& name = clip->Name();
        // The tests are independent, so one clip may join several categories: a name such as
        // "wallhit" goes to both _borders and _walls.
        if (Contains(name, FALL_WORD)) _fallClips.push_back(clip);
        if (Contains(name, BORDER_WORD)) _borders.push_back(clip);
        if (Contains(name, WALL_WORD)) _walls.push_back(clip);
        if (Contains(name, CRYSTAL_WORD)) _crystalls.push_back(clip);
        if (Contains(name, BOMB_WORD)) _bombs.push_back(clip);
        if (musicClip == nullptr && Contains(name, MUSIC_WORD)) musicClip = clip;
        _clips.emplace(name, clip);
    }

    Platform::Subscription music = _settingsService.MusicUpdated.Subscribe([this](bool isOn) {
        if (isOn)
            StartMusic();
        else
            StopMusic();
    });
    _unsubscribers.push_back([this, music] { _settingsService.MusicUpdated.Unsubscribe(music); });

    if (musicClip == nullptr) {
        ReportMissing(MUSIC_WORD, "no clip whose name contains \"music\"; the game has no music");
        return;
    }
    AudioEntity::Set set;
    set.Clip = musicClip;
    // Begins at the quiet level, a seventh of the remote volume (0.7 gives 0.1), until
    // MusicLevel(true) fades it up.
    set.Volume = _remoteSettings.MusicVolume() / QUIET_DIVISOR;
    set.Priority = 0;
    set.Onetime = false;
    _music = &_soundFactory.Create(set);
    // The pool hands out a voice that is already playing, so it is paused at once and waits for
    // the switch event, AdWatched or PlayMusicOnStart.
    _music->Pause();
}

void SoundManager::StartMusic() {
    if (_music != nullptr) _music->source.Play();
}

void SoundManager::StopMusic() {
    if (_music != nullptr) _music->source.Pause();
}

void SoundManager::AdStarted() {
    if (_settingsService.IsMusicOn()) StopMusic();
}

// The switch is read again here, so music turned off during the advertisement stays off.
void SoundManager::AdWatched() {
    if (_settingsService.IsMusicOn()) StartMusic();
}

void SoundManager::PlayMusicOnStart() {
    if (_settingsService.IsMusicOn()) StartMusic();
}

void SoundManager::MusicLevel(bool isLoud) {
    if (_music == nullptr) return;
    const float volume = _remoteSettings.MusicVolume();
    _music->StartRoutine(_music->FadeTo(isLoud ? volume : volume / QUIET_DIVISOR, MUSIC_FADE_TIME));
}

AudioEntity* SoundManager::PlaySound(std::string_view clipName, int priority, Platform::Vector3 position,
                                     float volume, float pan, float pitch) {
    if (!_settingsService.IsSoundOn()) return nullptr;
    auto it = _clips.find(clipName);
    if (it == _clips.end()) {
        ReportMissing(clipName, "no clip named \"", clipName, "\"; it plays nothing");
        return nullptr;
    }
    return &PlaySound(*it->second, priority, position, volume, pan, pitch);
}

AudioEntity& SoundManager::PlaySound(const Platform::AudioClip& clip, int priority,
                                     Platform::Vector3 position, float volume, float pan, float pitch) {
    AudioEntity::Set set;
    set.Clip = &clip;
    set.Position = position;
    set.Pan = pan;
    set.Volume = volume;
    set.Priority = priority;
    set.Pitch = pitch;
    set.Onetime = true;
    return _soundFactory.Create(set);
}

void SoundManager::FallDomino(float pan, float volume, float pitch) {
    if (!_settingsService.IsSoundOn() || _fallsCount >= MAX_FALLS) return;
    const Platform::AudioClip* clip = Pick(_fallClips, FALL_WORD);
    if (clip == nullptr) return;
    const float shifted = Util::FloatExt::Map(pitch, 0.0f, 1.0f, 0.6f, 1.2f);
    // Only the head of a chain is worth a voice of its own; the rest give way to other sounds first.
    const int priority = _fallsCount <= 2 ? 1 : 250;
    AudioEntity& voice = PlaySound(*clip, priority, {}, volume, pan, shifted);
    // Raised after the priority is chosen: falls that start at counts 0, 1 and 2 get priority 1,
    // the fourth gets 250. Crystall and Bomb raise their counts first, hence their test against 2.
    ++_fallsCount;
    voice.CountIn(_fallsCount);
}

// Spreads speeds from 10 to 140 evenly over the clips, rounds down and holds the result at both
// ends. With 5 clips, 75 gives 65 * 4 / 130 = 2, the middle clip; 10 or less gives 0, and 140 or
// more gives 4.
int SoundManager::HitIndex(float velocity, int count) {
    if (count <= 0) return 0;
    const float raw = (velocity - 10.0f) * static_cast<float>(count - 1) / 130.0f;
    // Written so that NaN lands on the first clip rather than in an undefined conversion.
    if (!(raw > 0.0f)) return 0;
    // Compared as floats before the cast, because converting an infinite or huge value to int is
    // undefined.
    if (raw >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(raw);
}

// The clip follows from the speed, not from a random draw. A speed that is not a number is warned
// about but still plays, since HitIndex gives it the first clip.
void SoundManager::Hit(const ClipList& clips, std::string_view word, std::string_view logName, float velocity,
                       int priority) {
    if (!_settingsService.IsSoundOn()) return;
    char line[64];
    std::snprintf(line, sizeof line, "%.*s %g", static_cast<int>(logName.size()), logName.data(),
                  static_cast<double>(velocity));
    Platform::Log::Dev(line);
    if (std::isnan(velocity)) Platform::Log::Warning(std::string(logName) + ": the speed is not a number");
    if (clips.empty()) {
        Pick(clips, word); // reports the empty category
        return;
    }
    PlaySound(*clips[static_cast<size_t>(HitIndex(velocity, static_cast<int>(clips.size())))], priority);
}

void SoundManager::WallHit(float velocity) {
    Hit(_walls, WALL_WORD, "WallHit", velocity, 255);
}

void SoundManager::BorderHit(float velocity) {
    Hit(_borders, BORDER_WORD, "BorderHit", velocity, 90);
}

void SoundManager::BallFire() {
    PlaySound("ballStart", 100, {}, 0.2f, 0.0f, 1.0f);
}

void SoundManager::Crystall(float pan) {
    if (!_settingsService.IsSoundOn()) return;
    const Platform::AudioClip* clip = Pick(_crystalls, CRYSTAL_WORD);
    if (clip == nullptr) return;
    // Crystals have no upper limit, unlike falls and bombs. The count is already raised when the
    // priority is chosen, so only a crystal starting from zero gets 1.
    ++_crystalsCount;
    const float volume = _random.Range(0.2f, 0.5f);
    AudioEntity& voice = PlaySound(*clip, _crystalsCount < 2 ? 1 : 200, {}, volume, pan, 1.0f);
    voice.CountIn(_crystalsCount);
}

void SoundManager::Key() {
    PlaySound("collect");
}

void SoundManager::Bomb(float pan) {
    if (!_settingsService.IsSoundOn() || _bombsCount >= MAX_BOMBS) return;
    const Platform::AudioClip* clip = Pick(_bombs, BOMB_WORD);
    if (clip == nullptr) return;
    ++_bombsCount;
    const float volume = _random.Range(0.5f, 0.9f);
    AudioEntity& voice = PlaySound(*clip, _bombsCount < 2 ? 1 : 190, {}, volume, pan, 1.0f);
    voice.CountIn(_bombsCount);
}

const Platform::AudioClip* SoundManager::Pick(const ClipList& clips, std::string_view word) {
    if (std::optional<const Platform::AudioClip*> clip =
            Util::ExtentionMethods::GetRandom(clips, _clipRandom))
        return *clip;
    ReportMissing(word, "no clip whose name contains \"", word, "\"; those sounds are silent");
    return nullptr;
}

// Category words and clip names share one set of keys, so a word and a missing clip of the same
// name are reported once between them.
void SoundManager::ReportMissing(std::string_view key, std::string_view a, std::string_view b,
                                 std::string_view c) {
    // Looked up before anything is built: a missing clip asked for every frame costs nothing more.
    if (_reported.find(key) != _reported.end()) return;
    _reported.emplace(key);
    std::string line = "SoundManager: ";
    line.append(a).append(b).append(c);
    Platform::Log::Warning(line);
}

} // namespace Sound
