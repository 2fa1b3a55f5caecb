/*
 * Mixes voices into interleaved stereo floats while keeping the main thread and the audio thread
 * apart. Play, Stop and the setters check a handle against slots_, the main thread's own record,
 * and send a Command through commands_. Render or Advance drains that queue into voices_, which
 * belongs to the audio thread, moves the voices on and reports back through the atomics in
 * published_. A generation number names one play in all three places, so stale handles, commands
 * and endings can be told from current ones. Render also applies the master volume and a peak
 * limiter; Advance keeps time without output.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Platform {
namespace {

constexpr int FALLBACK_SAMPLE_RATE = 48000;

// NaN reads as `fallback`, everything else is clamped; settings come from game arithmetic.
float Sanitize(float value, float lo, float hi, float fallback) {
    // NaN needs its own test: its comparisons are all false, so clamp would hand it back
    // unchanged. Infinities do clamp to lo or hi.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, lo, hi);
}

AudioVoiceSettings Sanitize(AudioVoiceSettings settings) {
    settings.volume = Sanitize(settings.volume, 0.0f, 1.0f, 0.0f);
    settings.pan = Sanitize(settings.pan, -1.0f, 1.0f, 0.0f);
    settings.pitch = Sanitize(settings.pitch, 0.0f, AudioMixer::MAX_PITCH, 0.0f);
    settings.priority = std::clamp(settings.priority, 0, AudioMixer::MAX_PRIORITY);
    return settings;
}

// Packs the play and its whole-frame position into one word, so a single atomic load can't pair
// one play's position with another's generation. Generation 3 at 1000.7 becomes 3 in the upper
// half and 1000 in the lower.
std::uint64_t Progress(std::uint32_t generation, double position) {
    return (std::uint64_t{generation} << 32) | static_cast<std::uint32_t>(position);
}

} // namespace

// A rate, voice limit or capacity that is not positive still gives a working mixer. slots_,
// published_ and voices_ have the same size, so one index serves all three. limiterRelease_ is a
// factor per frame: after LIMITER_RELEASE_SECONDS of frames the reduction has fallen to 1/e, about
// 37 percent. Members are initialised in declaration order, so sampleRate_ and slots_ must be
// declared before those computed from them.
AudioMixer::AudioMixer(int sampleRate, int voiceLimit, std::size_t commandCapacity)
    : sampleRate_(sampleRate > 0 ? sampleRate : FALLBACK_SAMPLE_RATE),
      slots_(static_cast<std::size_t>(std::max(voiceLimit, 1))),
      commands_(std::max<std::size_t>(commandCapacity, 1)),
      published_(std::make_unique<Published[]>(slots_.size())), voices_(slots_.size()),
      limiterRelease_(static_cast<float>(std::exp(-1.0 / (LIMITER_RELEASE_SECONDS * sampleRate_)))),
      limiterHoldFrames_(static_cast<int>(LIMITER_HOLD_SECONDS * static_cast<float>(sampleRate_))) {}

AudioMixer::~AudioMixer() = default;

// --- main thread ---

AudioMixer::Slot* AudioMixer::Current(AudioVoiceHandle voice) {
    // Null for a handle that is invalid, out of range, replaced by a later play or stopped. A
    // voice that ran out by itself is still returned, because the audio thread cannot change the
    // slot; callers that care ask Ended as well.
    if (!voice.Valid() || voice.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[voice.slot];
    return slot.generation == voice.generation && slot.state != SlotState::Free ? &slot : nullptr;
}

const AudioMixer::Slot* AudioMixer::Current(AudioVoiceHandle voice) const {
    return const_cast<AudioMixer*>(this)->Current(voice);
}

// The mark holds the generation that ended, not a flag, so it needs no reset: a new play in the
// slot has another generation and no longer matches. The acquire pairs with the release in Finish.
bool AudioMixer::Ended(std::uint32_t slot) const {
    return published_[slot].ended.load(std::memory_order_acquire) == slots_[slot].generation;
}

// A free or ended slot wins at once. Otherwise the victim is the slot with the highest priority
// number, the oldest among equals. With priorities 10, 50 and 50, the older 50 is given up to a
// newcomer of 50 or lower, while a newcomer of 60 gets -1.
int AudioMixer::ClaimSlot(int priority) const {
    int victim = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.state == SlotState::Free || Ended(static_cast<std::uint32_t>(i))) return static_cast<int>(i);
        if (victim < 0) {
            victim = static_cast<int>(i);
            continue;
        }
        const Slot& worst = slots_[static_cast<std::size_t>(victim)];
        if (slot.priority > worst.priority || (slot.priority == worst.priority && slot.order < worst.order))
            victim = static_cast<int>(i);
    }
    if (victim >= 0 && priority > slots_[static_cast<std::size_t>(victim)].priority) return -1;
    return victim;
}

bool AudioMixer::Send(const Command& command) {
    if (commands_.Push(command)) {
        // A push that succeeds ends the stall, so the next one is reported again.
        overflowReported_ = false;
        return true;
    }
    // Only when the audio thread has stalled for a long while; say so once per stall.
    if (!overflowReported_) {
        Log::Warning("audio: command queue full (" + std::to_string(commands_.Capacity()) +
                     "), the audio thread is not keeping up; changes are dropped");
        overflowReported_ = true;
    }
    return false;
}

AudioVoiceHandle AudioMixer::Play(const AudioClip& clip, const AudioVoiceSettings& settings) {
    // Mixing reads frame 0 first and wraps loops by the clip's length, so a clip without frames
    // must not reach a voice.
    if (clip.Frames() == 0) return {};
    const AudioVoiceSettings clean = Sanitize(settings);
    const int index = ClaimSlot(clean.priority);
    if (index < 0) return {};

    const auto slotIndex = static_cast<std::uint32_t>(index);
    const std::uint32_t generation = nextGeneration_;
    Command command;
    command.type = CommandType::Play;
    command.slot = slotIndex;
    command.generation = generation;
    command.clip = &clip;
    command.settings = clean;
    // The slot is changed only after the command is queued. If it is dropped, a voice that was to
    // be replaced plays on and its handle stays good.
    if (!Send(command)) return {};

    // 0 marks "no voice", so skip it when the counter wraps.
    nextGeneration_ = nextGeneration_ == UINT32_MAX ? 1 : nextGeneration_ + 1;
    Slot& slot = slots_[slotIndex];
    slot.generation = generation;
    slot.state = SlotState::Playing;
    slot.priority = clean.priority;
    slot.order = nextOrder_++;
    // Kept by pointer here and in the command; Position reads the clip's rate through it.
    slot.clip = &clip;
    return {slotIndex, generation};
}

void AudioMixer::Stop(AudioVoiceHandle voice) {
    Slot* slot = Current(voice);
    if (slot == nullptr) return;
    // Freed even if the command is dropped: the next play on this voice overwrites it anyway.
    slot->state = SlotState::Free;
    Send({CommandType::Stop, voice.slot, voice.generation, nullptr, 0.0f, {}});
}

void AudioMixer::Pause(AudioVoiceHandle voice) {
    Slot* slot = Current(voice);
    // Ended is asked because a voice may have run out since its slot was marked Playing. The state
    // changes only if the command was queued, so IsPaused does not claim a pause the audio thread
    // was never sent.
    if (slot == nullptr || slot->state != SlotState::Playing || Ended(voice.slot)) return;
    if (Send({CommandType::Pause, voice.slot, voice.generation, nullptr, 0.0f, {}}))
        slot->state = SlotState::Paused;
}

void AudioMixer::Resume(AudioVoiceHandle voice) {
    Slot* slot = Current(voice);
    if (slot == nullptr || slot->state != SlotState::Paused || Ended(voice.slot)) return;
    if (Send({CommandType::Resume, voice.slot, voice.generation, nullptr, 0.0f, {}}))
        slot->state = SlotState::Playing;
}

void AudioMixer::SetVolume(AudioVoiceHandle voice, float volume) {
    // The volume is not recorded on this side: if the command is dropped, the voice keeps its
    // earlier volume until the next call. Pan, pitch and loop work the same way.
    if (Current(voice) == nullptr || Ended(voice.slot)) return;
    Send(
        {CommandType::Volume, voice.slot, voice.generation, nullptr, Sanitize(volume, 0.0f, 1.0f, 0.0f), {}});
}

void AudioMixer::SetPan(AudioVoiceHandle voice, float pan) {
    if (Current(voice) == nullptr || Ended(voice.slot)) return;
    Send({CommandType::Pan, voice.slot, voice.generation, nullptr, Sanitize(pan, -1.0f, 1.0f, 0.0f), {}});
}

void AudioMixer::SetPitch(AudioVoiceHandle voice, float pitch) {
    if (Current(voice) == nullptr || Ended(voice.slot)) return;
    Send({CommandType::Pitch,
          voice.slot,
          voice.generation,
          nullptr,
          Sanitize(pitch, 0.0f, MAX_PITCH, 0.0f),
          {}});
}

void AudioMixer::SetLoop(AudioVoiceHandle voice, bool loop) {
    if (Current(voice) == nullptr || Ended(voice.slot)) return;
    Send({CommandType::Loop, voice.slot, voice.generation, nullptr, loop ? 1.0f : 0.0f, {}});
}

void AudioMixer::SetPriority(AudioVoiceHandle voice, int priority) {
    // No command is needed, since only ClaimSlot uses the priority and it works on the slots. The
    // change counts from the next Play.
    if (Slot* slot = Current(voice)) slot->priority = std::clamp(priority, 0, MAX_PRIORITY);
}

bool AudioMixer::IsPlaying(AudioVoiceHandle voice) const {
    const Slot* slot = Current(voice);
    return slot != nullptr && slot->state == SlotState::Playing && !Ended(voice.slot);
}

bool AudioMixer::IsPaused(AudioVoiceHandle voice) const {
    const Slot* slot = Current(voice);
    return slot != nullptr && slot->state == SlotState::Paused && !Ended(voice.slot);
}

double AudioMixer::Position(AudioVoiceHandle voice) const {
    const Slot* slot = Current(voice);
    if (slot == nullptr || Ended(voice.slot)) return 0.0;
    const std::uint64_t progress = published_[voice.slot].progress.load(std::memory_order_acquire);
    // Until the audio thread has taken the play command, the voice is still at its start.
    if (static_cast<std::uint32_t>(progress >> 32) != voice.generation) return 0.0;
    // The lower half is a frame of the clip, so it is divided by the clip's rate, not the mixer's:
    // frame 24000 at 48000 is 0.5 seconds, whatever the pitch.
    return static_cast<double>(progress & 0xFFFFFFFFu) / slot->clip->SampleRate();
}

int AudioMixer::BusyVoices() const {
    int busy = 0;
    // Paused voices count as busy, as they still hold their slot.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != SlotState::Free && !Ended(static_cast<std::uint32_t>(i))) ++busy;
    return busy;
}

void AudioMixer::SetMasterVolume(float volume) {
    const float clean = Sanitize(volume, 0.0f, 1.0f, 0.0f);
    // Slot and generation are unused fillers here; Apply handles this type before it looks at a
    // voice.
    if (Send({CommandType::MasterVolume, 0, 0, nullptr, clean, {}})) masterVolume_ = clean;
}

// --- audio thread ---

void AudioMixer::Drain() {
    Command command;
    while (commands_.Pop(command))
        Apply(command);
}

void AudioMixer::Apply(const Command& command) {
    if (command.type == CommandType::MasterVolume) {
        mixMasterVolume_ = command.value;
        return;
    }
    Voice& voice = voices_[command.slot];
    // Play skips the generation check below, as it is what sets the generation; whatever the voice
    // was playing is cut off here.
    if (command.type == CommandType::Play) {
        const AudioVoiceSettings& s = command.settings;
        voice.clip = command.clip;
        voice.generation = command.generation;
        voice.position = 0.0;
        voice.releasedTo = 0;
        // Clip frames per output frame at pitch 1: a 44100 clip in a 48000 mixer gives 0.91875,
        // and pitch 2 makes the step 1.8375. The ratio is kept apart so that a later Pitch command
        // replaces the old pitch instead of multiplying it.
        voice.rateRatio = static_cast<double>(command.clip->SampleRate()) / sampleRate_;
        voice.step = s.pitch * voice.rateRatio;
        voice.volume = s.volume;
        voice.pan = s.pan;
        voice.loop = s.loop;
        voice.active = true;
        voice.paused = false;
        UpdateGains(voice);
        return;
    }
    // Commands for a play that has since ended or been replaced are stale.
    if (!voice.active || voice.generation != command.generation) return;
    switch (command.type) {
    case CommandType::Stop:
        // No end is published: Stop has already freed the slot on the main thread.
        voice.active = false;
        break;
    case CommandType::Pause:
        voice.paused = true;
        break;
    case CommandType::Resume:
        voice.paused = false;
        break;
    case CommandType::Volume:
        voice.volume = command.value;
        UpdateGains(voice);
        break;
    case CommandType::Pan:
        voice.pan = command.value;
        UpdateGains(voice);
        break;
    case CommandType::Pitch:
        voice.step = command.value * voice.rateRatio;
        break;
    case CommandType::Loop:
        voice.loop = command.value != 0.0f;
        break;
    case CommandType::Play:
    case CommandType::MasterVolume:
        break;
    }
}

void AudioMixer::UpdateGains(Voice& voice) const {
    // Maps pan -1 to 1 onto 0 to pi/2, so the squares of the two gains add up to 1 and a mono
    // sound keeps its power as it moves. The centre gives about 0.707 on each side.
    const double angle = (voice.pan + 1.0) * std::numbers::pi / 4.0;
    // cos(pi/2) comes out a hair above zero; a hard pan must leave the other side fully silent.
    auto snap = [](double gain) { return gain < 1e-9 ? 0.0 : gain; };
    double left = snap(std::cos(angle));
    double right = snap(std::sin(angle));
    // For stereo clips the pan is a balance: the centre is raised to 1 on both sides, and panning
    // fades one side while the other is capped at 1. Pan 0.5 gives about 0.54 left and 1 right.
    if (voice.clip->Channels() == 2) {
        left = std::min(1.0, left * std::numbers::sqrt2);
        right = std::min(1.0, right * std::numbers::sqrt2);
    }
    voice.gainLeft = static_cast<float>(left) * voice.volume;
    voice.gainRight = static_cast<float>(right) * voice.volume;
}

void AudioMixer::Finish(std::uint32_t slot) {
    Voice& voice = voices_[slot];
    voice.active = false;
    published_[slot].ended.store(voice.generation, std::memory_order_release);
}

namespace {

// What one stored sample is worth as a float sample.
float Unit(const float*) {
    return 1.0f;
}
// The overload is chosen by the pointer's type and its value is not used. A 16-bit -32768 becomes
// -1.
float Unit(const std::int16_t*) {
    return AudioClip::PCM_UNIT;
}

} // namespace

template <typename Sample>
void AudioMixer::MixSamples(Voice& voice, const Sample* samples, float* out, std::size_t frames) {
    const float unit = Unit(samples);
    const std::size_t length = voice.clip->Frames();
    const bool stereo = voice.clip->Channels() == 2;
    // Found from the address, so the voice passed in must be an element of voices_, not a copy.
    const auto slot = static_cast<std::uint32_t>(&voice - voices_.data());
    const float gainLeft = voice.gainLeft * unit;
    const float gainRight = voice.gainRight * unit;
    double position = voice.position;
    for (std::size_t f = 0; f < frames; ++f) {
        // In range because position is below length on entry, and each step below either wraps it
        // or ends the voice.
        const auto i0 = static_cast<std::size_t>(position);
        std::size_t i1 = i0 + 1;
        // The last frame blends into the first in a loop and holds its own value otherwise. In a
        // loop of 100 frames, position 99.25 takes three quarters of frame 99 and one quarter of
        // frame 0.
        if (i1 >= length) i1 = voice.loop ? 0 : i0;
        const auto t = static_cast<float>(position - static_cast<double>(i0));
        float left;
        float right;
        if (stereo) {
            const float l0 = static_cast<float>(samples[2 * i0]);
            const float r0 = static_cast<float>(samples[2 * i0 + 1]);
            left = l0 + (static_cast<float>(samples[2 * i1]) - l0) * t;
            right = r0 + (static_cast<float>(samples[2 * i1 + 1]) - r0) * t;
        } else {
            const float s0 = static_cast<float>(samples[i0]);
            left = right = s0 + (static_cast<float>(samples[i1]) - s0) * t;
        }
        out[2 * f] += left * gainLeft;
        out[2 * f + 1] += right * gainRight;

        position += voice.step;
        if (position >= static_cast<double>(length)) {
            if (!voice.loop) {
                Finish(slot);
                // The rest of the buffer gets nothing from this voice and keeps what the others
                // add.
                return;
            }
            // A remainder rather than one subtraction, as a step may be longer than a short clip:
            // in 10 frames, 5 plus a step of 24 is 29 and lands on 9.
            position = std::fmod(position, static_cast<double>(length));
        }
    }
    voice.position = position;
}

void AudioMixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
    // Pitch 0 holds the voice: silent, and going nowhere.
    if (voice.step <= 0.0) return;
    if (!voice.clip->Pcm().empty())
        MixSamples(voice, voice.clip->Pcm().data(), out, frames);
    else if (!voice.clip->Floats().empty())
        MixSamples(voice, voice.clip->Floats().data(), out, frames);
    else
        AdvanceVoice(voice, frames); // a clip of a length alone plays silence for that long
    // The order of the tests matters: once Finish has published the end, the clip's owner may let
    // it go, so the clip is not touched again.
    if (voice.active && voice.clip->Streamed()) ReleasePlayed(voice);
}

void AudioMixer::ReleasePlayed(Voice& voice) {
    // The frame before the play position is still read (it is interpolated from); what lies before it
    // is handed back a second at a time. A loop that came round starts again from its beginning.
    const auto at = static_cast<std::size_t>(voice.position);
    if (at < voice.releasedTo) voice.releasedTo = 0;
    const auto second = static_cast<std::size_t>(voice.clip->SampleRate());
    // At 44100 with nothing released, this waits until frame 44101 and then hands back [0, 44100).
    // The test also keeps at - 1 from wrapping below zero.
    if (at < voice.releasedTo + second + 1) return;
    voice.clip->ReleasePlayed(voice.releasedTo, at - 1);
    voice.releasedTo = at - 1;
}

void AudioMixer::AdvanceVoice(Voice& voice, std::size_t frames) {
    // Advance calls this without MixVoice's own check, so a pitch of 0 has to hold the voice here
    // too.
    if (voice.step <= 0.0) return;
    const auto length = static_cast<double>(voice.clip->Frames());
    // Takes the whole span in one step: from 900 in a clip of 1000, 480 frames at step 0.5 reach
    // 1140, which a loop wraps to 140 and any other voice takes as its end.
    voice.position += voice.step * static_cast<double>(frames);
    if (voice.position < length) return;
    if (voice.loop)
        voice.position = std::fmod(voice.position, length);
    else
        Finish(static_cast<std::uint32_t>(&voice - voices_.data()));
}

void AudioMixer::Publish() {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& voice = voices_[i];
        // A paused voice is still active and keeps reporting its position. Inactive ones are
        // skipped; their old progress is hidden by the freed slot, the end mark or a newer
        // generation.
        if (voice.active)
            published_[i].progress.store(Progress(voice.generation, voice.position),
                                         std::memory_order_release);
    }
}

void AudioMixer::Render(float* out, std::size_t frames) {
    // Commands are taken before mixing, so they apply from the buffer's first frame; those queued
    // later may wait for the next call.
    Drain();
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& voice : voices_)
        if (voice.active && !voice.paused) MixVoice(voice, out, frames);
    const float master = mixMasterVolume_;
    std::uint64_t limited = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        float& left = out[2 * f];
        float& right = out[2 * f + 1];
        left *= master;
        right *= master;
        // Held for a while, so the crests that follow a loud one do not touch the ceiling again, then
        // back towards 1. Kept as the reduction from 1, which shrinks without getting stuck in float
        // rounding; the last millionths snap to 0, so a quiet mix is untouched again.
        if (limiterHold_ > 0) {
            --limiterHold_;
        } else {
            limiterReduction_ *= limiterRelease_;
            if (limiterReduction_ < 1e-6f) limiterReduction_ = 0.0f;
        }
        float gain = 1.0f - limiterReduction_;
        // One peak for both sides gives them the same gain, so limiting does not shift the sound
        // sideways. It is measured after the current gain, so only a crest that still gets through
        // tightens the limiter.
        const float peak = std::max(std::fabs(left), std::fabs(right)) * gain;
        if (peak > LIMITER_CEILING) {
            // With a gain of 0.8 and a peak 1.25 times the ceiling, the gain becomes 0.64 and the
            // reduction 0.36. It already applies to this frame, so the crest itself is held down.
            gain *= LIMITER_CEILING / peak;
            limiterReduction_ = 1.0f - gain;
            limiterHold_ = limiterHoldFrames_;
        }
        if (limiterReduction_ > 0.0f) {
            ++limited;
            left *= gain;
            right *= gain;
        }
        // Only rounding can leave the gain's product a hair above the ceiling.
        left = std::clamp(left, -LIMITER_CEILING, LIMITER_CEILING);
        right = std::clamp(right, -LIMITER_CEILING, LIMITER_CEILING);
    }
    // Relaxed is enough for a plain count: no other data is published through it.
    if (limited > 0) limitedFrames_.fetch_add(limited, std::memory_order_relaxed);
    Publish();
}

// Uses the same queue and publishing as Render, so handles, pauses and endings look alike to the
// main thread.
void AudioMixer::Advance(std::size_t frames) {
    Drain();
    for (Voice& voice : voices_)
        if (voice.active && !voice.paused) AdvanceVoice(voice, frames);
    Publish();
}

} // namespace Platform
