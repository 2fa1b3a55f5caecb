/*
 * Holds one sound's settings and passes each change on to the mixer voice playing it, so a value
 * set before Play and one set during it both take effect. The handle in voice_ ties the source to
 * its play. Once that handle goes stale, forwarded calls do nothing, while the stored settings
 * stay for the next Play.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {
namespace {

// NaN compares false with both bounds, so std::clamp would let it through; here it becomes the low
// bound.
float Clean(float value, float lo, float hi) {
    return std::isnan(value) ? lo : std::clamp(value, lo, hi);
}

} // namespace

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(&mixer) {}

AudioSource::~AudioSource() {
    mixer_->Stop(voice_);
}

// Emptying the other handle leaves one owner of the voice, so the moved-from source's destructor
// stops nothing.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : mixer_(other.mixer_), clip_(other.clip_), settings_(other.settings_),
      voice_(std::exchange(other.voice_, {})) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        mixer_->Stop(voice_);
        mixer_ = other.mixer_;
        clip_ = other.clip_;
        settings_ = other.settings_;
        voice_ = std::exchange(other.voice_, {});
    }
    return *this;
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = Clean(volume, 0.0f, 1.0f);
    mixer_->SetVolume(voice_, settings_.volume);
}

void AudioSource::SetPan(float pan) {
    // NaN goes to the centre, since the low bound would mean full left.
    settings_.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    mixer_->SetPan(voice_, settings_.pan);
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = Clean(pitch, 0.0f, AudioMixer::MAX_PITCH);
    mixer_->SetPitch(voice_, settings_.pitch);
}

void AudioSource::SetPriority(int priority) {
    settings_.priority = std::clamp(priority, 0, AudioMixer::MAX_PRIORITY);
    mixer_->SetPriority(voice_, settings_.priority);
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    mixer_->SetLoop(voice_, loop);
}

void AudioSource::Play() {
    if (mixer_->IsPaused(voice_)) {
        mixer_->Resume(voice_);
        return;
    }
    // The old voice is given up before its handle is overwritten; otherwise it would play on with
    // nothing left to stop it.
    mixer_->Stop(voice_);
    voice_ = clip_ != nullptr ? mixer_->Play(*clip_, settings_) : AudioVoiceHandle{};
}

void AudioSource::Pause() {
    mixer_->Pause(voice_);
}

void AudioSource::Stop() {
    mixer_->Stop(voice_);
    voice_ = {};
}

bool AudioSource::IsPlaying() const {
    return mixer_->IsPlaying(voice_);
}
bool AudioSource::IsPaused() const {
    return mixer_->IsPaused(voice_);
}
float AudioSource::Time() const {
    return static_cast<float>(mixer_->Position(voice_));
}

} // namespace Platform
