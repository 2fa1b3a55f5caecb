/*
 * Plays one sound on a pooled source and hands the voice back afterwards. OnSpawned() loads a Set
 * and starts it, Update() returns a one-shot whose time is up through Dispose(), and OnDespawned()
 * clears the voice for its next use. Timed volume changes go through FadeTo(), one at a time per
 * voice.
 */
#include "sound/AudioEntity.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Sound {

AudioEntity::AudioEntity(Platform::AudioMixer& mixer) : source(mixer) {}

double AudioEntity::Now() const {
    return GetEngine().GetTime().time;
}

void AudioEntity::OnSpawned(const Set& set, Pool& pool) {
    KREVOLT_ASSERT(_pool == nullptr, "a voice is spawned while it is out of its pool");
    GetTransform().SetPosition(set.Position);
    _pool = &pool;
    _clip = set.Clip;
    _pan = set.Pan;
    _volume = set.Volume;
    _priority = set.Priority;
    _pitch = set.Pitch;
    _onetime = set.Onetime;
    source.SetClip(_clip);
    source.SetPan(_pan);
    source.SetVolume(_volume);
    source.SetPriority(_priority);
    source.SetPitch(_pitch);
    source.SetLoop(!_onetime);
    source.Play();
    _timeStart = Now();
}

void AudioEntity::OnDespawned() {
    // Raised first, while Clip() and IsSpawned() still describe the use that is ending.
    OnStop.Raise();
    if (_counter != nullptr) --*_counter;
    _counter = nullptr;
    _pool = nullptr;
    // A fade must not reach into the voice's next use.
    StopAllRoutines();
    // A fade stopped midway never clears this flag itself, and left true it would keep the next
    // use's fades waiting.
    _isFading = false;
    // Stopped as well, so that a voice returned early does not keep a mixer voice while parked.
    source.Stop();
    _pan = 0.0f;
    source.SetPan(0.0f);
    source.SetVolume(1.0f);
    source.SetPitch(0.0f);
}

void AudioEntity::Dispose() {
    if (_pool != nullptr) _pool->Despawn(*this);
}

void AudioEntity::Update() {
    if (!_onetime || _pool == nullptr) return;
    // Without a clip only the margin counts; a clip of 1.5 s is returned after 1.7 s.
    const double length = _clip != nullptr ? _clip->LengthSeconds() : 0.0;
    if (Now() - _timeStart > length + RETURN_MARGIN) Dispose();
}

void AudioEntity::Play(float time) {
    if (time > 0.0f) {
        if (!source.IsPlaying()) source.Play();
        StartRoutine(FadeTo(_volume, time));
        return;
    }
    source.Play();
}

void AudioEntity::Pause(float time) {
    if (time > 0.0f)
        StartRoutine(FadeTo(0.0f, time));
    else
        source.Pause();
}

void AudioEntity::SetVolume(float volume, float time) {
    if (time > 0.0f)
        StartRoutine(FadeTo(volume, time));
    else
        source.SetVolume(volume);
}

Platform::Routine AudioEntity::FadeTo(float volume, float time) {
    while (_isFading)
        co_await Platform::WaitFrame{};
    _isFading = true;
    const double start = Now();
    const float from = source.Volume();
    // Fading from 1 to 0 over 2 s, the volume at 0.5 s is 0.75. The loop ends before t reaches 1,
    // so the exact target is set after it.
    for (double elapsed = 0.0; elapsed < time; elapsed = Now() - start) {
        const float t = static_cast<float>(elapsed / time);
        source.SetVolume(from + (volume - from) * t);
        co_await Platform::WaitFrame{};
    }
    _isFading = false;
    source.SetVolume(volume);
    if (volume == 0.0f) source.Pause();
}

} // namespace Sound
