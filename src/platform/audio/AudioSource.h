#pragma once

#include "platform/audio/AudioVoice.h"

namespace Platform {

class AudioClip;
class AudioMixer;

// The game's handle on one sound: a clip with the settings to play it, backed by a mixer voice while it
// sounds. Settings changed while playing apply at once. Not thread-safe: main thread only.
class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer);
    ~AudioSource(); // stops the sound
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // A different clip stops the current sound. The clip must outlive its playing.
    void SetClip(const AudioClip* clip);
    const AudioClip* Clip() const { return clip_; }

    void SetVolume(float volume); // clamped to 0..1
    float Volume() const { return settings_.volume; }
    void SetPan(float pan); // clamped to -1..1
    float Pan() const { return settings_.pan; }
    void SetPitch(float pitch); // clamped to 0..AudioMixer::MAX_PITCH; 0 holds the sound silent
    float Pitch() const { return settings_.pitch; }
    void SetPriority(int priority); // clamped to 0..256, lower is more important
    int Priority() const { return settings_.priority; }
    void SetLoop(bool loop);
    bool Loop() const { return settings_.loop; }

    // Resumes a paused sound; otherwise starts the clip from its beginning (restarting it if playing).
    // Nothing happens without a clip, or when the mixer refuses the sound for its low priority.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip; 0 when stopped or finished.
    float Time() const;

private:
    AudioMixer* mixer_;
    const AudioClip* clip_ = nullptr;
    AudioVoiceSettings settings_;
    AudioVoiceHandle voice_;
};

} // namespace Platform
