#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MemoryPool.h"
#include "platform/core/Vector3.h"

namespace Platform {
class AudioClip;
class AudioMixer;
} // namespace Platform

namespace Sound {

// One voice: a pooled component wrapping one audio source. A one-shot voice goes back to its pool by
// itself once its clip has had time to finish; a looping voice (the music) stays until disposed.
class AudioEntity : public Platform::Component {
public:
    using Pool = Platform::MemoryPool<AudioEntity>;

    // How one voice plays. A Set with a clip alone is a one-shot at the origin, centred, full volume,
    // least important, at normal pitch.
    struct Set {
        const Platform::AudioClip* Clip = nullptr;
        Platform::Vector3 Position{};
        float Pan = 0.0f;
        float Volume = 1.0f;
        int Priority = 255; // lower is more important
        float Pitch = 1.0f;
        bool Onetime = true;
    };

    // Time a one-shot voice is kept beyond its clip's length before it is returned.
    static constexpr float RETURN_MARGIN = 0.2f;

    explicit AudioEntity(Platform::AudioMixer& mixer);

    Platform::AudioSource source;
    // Raised when the voice goes back to the pool.
    Platform::Event<> OnStop;

    // Pool hooks.
    void OnSpawned(const Set& set, Pool& pool);
    void OnDespawned();
    // Back to the pool; nothing when it is not handed out.
    void Dispose();

    // A positive time fades in to the voice's own volume (starting a paused source first); otherwise
    // the source plays at once.
    void Play(float time = 0.0f);
    // A positive time fades out to silence and pauses at the end; otherwise pauses at once.
    void Pause(float time = 0.0f);
    void SetVolume(float volume, float time = 0.0f);
    // Timed routine: waits for any running fade of this voice, then moves the volume linearly to
    // `volume` over `time` seconds; a fade to 0 pauses the source at the end.
    Platform::Routine FadeTo(float volume, float time);

    // Decrements `counter` when the voice returns, so that callers can count voices without holding a
    // subscription per sound. Replaces any counter set before.
    void CountIn(int& counter) { _counter = &counter; }

    const Platform::AudioClip* Clip() const { return _clip; }
    bool IsSpawned() const { return _pool != nullptr; }
    bool IsFading() const { return _isFading; }
    bool Onetime() const { return _onetime; }
    float OwnVolume() const { return _volume; }

    void Update() override;

private:
    double Now() const;

    const Platform::AudioClip* _clip = nullptr;
    Pool* _pool = nullptr;
    double _timeStart = 0.0;
    float _pan = 0.0f;
    float _volume = 1.0f;
    int _priority = 255;
    float _pitch = 1.0f;
    bool _isFading = false;
    bool _onetime = true;
    int* _counter = nullptr;
};

} // namespace Sound
