#pragma once

#include <vector>

namespace Platform {
class AudioClip;
class AudioClipLibrary;
} // namespace Platform

namespace Sound {

// The sound record of the game settings: every clip the sound manager may play, each name once, and a
// music volume that is kept for the record only (the music follows the remote value instead).
class SoundSettings {
public:
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.5f;

    SoundSettings() = default;
    // Null clips and second clips of a name already listed are reported and left out.
    explicit SoundSettings(const std::vector<const Platform::AudioClip*>& clips,
                           float musicVolume = DEFAULT_MUSIC_VOLUME);
    // Every clip of the library, in name order.
    static SoundSettings FromLibrary(const Platform::AudioClipLibrary& library);

    const std::vector<const Platform::AudioClip*>& AudioClips() const { return _audioClips; }
    float MusicVolume() const { return _musicVolume; }

private:
    std::vector<const Platform::AudioClip*> _audioClips;
    float _musicVolume = DEFAULT_MUSIC_VOLUME;
};

} // namespace Sound
