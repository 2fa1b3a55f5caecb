#pragma once

#include "platform/audio/AudioVoice.h"
#include "platform/audio/SpscQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class AudioClip;

// A fixed set of voices mixed into interleaved float stereo.
//
// Two threads: the main thread calls everything except Render/Advance, the audio thread (or the null
// device, on the main thread) calls Render/Advance. The main thread keeps its own book of which voice
// plays what and decides voice stealing there; every change travels to the audio thread as a command
// through a preallocated single-producer single-consumer queue, drained at the start of each render.
// The audio thread publishes back, through atomics, where each voice is and whether it has run out.
// Neither side locks, and rendering never allocates.
//
// Pan is constant-power: with a = (pan + 1) * pi / 4, a mono clip goes out as cos(a) left and sin(a)
// right (0.707 each at centre, full on one side at pan -1 or 1). A stereo clip is balanced instead: each
// side's gain is min(1, sqrt(2) * cos(a)) or min(1, sqrt(2) * sin(a)), so at centre it plays unchanged.
//
// When every voice is busy, a new sound takes the voice of the least important one (the highest priority
// number; of equals the one started first). A sound less important than all that are playing is refused.
// Paused voices still hold their voice.
//
// The mix goes out through a peak limiter, never a hard clip: a mix that stays under LIMITER_CEILING
// passes unchanged, sample for sample; a frame that would go over it turns the gain of both sides down
// at once to just what keeps it at the ceiling, the gain holds for LIMITER_HOLD_SECONDS and comes back
// with a time constant of LIMITER_RELEASE_SECONDS. A pile-up of sounds (a fall of many dominoes at once)
// thus gets quieter for a moment, not distorted.
class AudioMixer {
public:
    static constexpr int DEFAULT_VOICE_LIMIT = 32;
    static constexpr int MAX_PRIORITY = 256;
    static constexpr float MAX_PITCH = 8.0f;
    static constexpr std::size_t DEFAULT_COMMAND_CAPACITY = 1024;
    static constexpr float LIMITER_CEILING = 0.966f;      // -0.3 dBFS
    static constexpr float LIMITER_HOLD_SECONDS = 0.025f; // longer than a cycle of the lowest notes
    static constexpr float LIMITER_RELEASE_SECONDS = 0.1f;

    explicit AudioMixer(int sampleRate, int voiceLimit = DEFAULT_VOICE_LIMIT,
                        std::size_t commandCapacity = DEFAULT_COMMAND_CAPACITY);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }
    int VoiceLimit() const { return static_cast<int>(slots_.size()); }

    // --- main thread ---

    // Starts the clip from its beginning on a free or stolen voice; an invalid handle when refused (or
    // when the clip is empty). The clip must outlive the play.
    AudioVoiceHandle Play(const AudioClip& clip, const AudioVoiceSettings& settings);
    void Stop(AudioVoiceHandle voice);
    void Pause(AudioVoiceHandle voice);
    void Resume(AudioVoiceHandle voice);
    void SetVolume(AudioVoiceHandle voice, float volume);
    void SetPan(AudioVoiceHandle voice, float pan);
    void SetPitch(AudioVoiceHandle voice, float pitch);
    void SetLoop(AudioVoiceHandle voice, bool loop);
    // Only affects which voice is stolen later.
    void SetPriority(AudioVoiceHandle voice, int priority);

    // Playing and not paused; false once a one-shot clip has run out.
    bool IsPlaying(AudioVoiceHandle voice) const;
    bool IsPaused(AudioVoiceHandle voice) const;
    // Position in the clip in seconds, as last rendered; 0 for a stale handle.
    double Position(AudioVoiceHandle voice) const;
    // Voices playing or paused.
    int BusyVoices() const;

    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }
    // Frames rendered so far in which the limiter held the mix down (any thread).
    std::uint64_t LimitedFrames() const { return limitedFrames_.load(std::memory_order_relaxed); }

    // --- audio thread ---

    // Writes `frames` stereo frames (2 * frames floats, left first), replacing what is there.
    void Render(float* out, std::size_t frames);
    // Moves every voice on by `frames` without producing sound (the null device).
    void Advance(std::size_t frames);

private:
    enum class CommandType : std::uint8_t {
        Play,
        Stop,
        Pause,
        Resume,
        Volume,
        Pan,
        Pitch,
        Loop,
        MasterVolume
    };
    struct Command {
        CommandType type = CommandType::Stop;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        float value = 0.0f;
        AudioVoiceSettings settings;
    };
    enum class SlotState : std::uint8_t { Free, Playing, Paused };
    // The main thread's book of a voice.
    struct Slot {
        std::uint32_t generation = 0;
        SlotState state = SlotState::Free;
        int priority = 0;
        std::uint64_t order = 0;
        const AudioClip* clip = nullptr;
    };
    // What the audio thread tells the main thread about a voice.
    struct Published {
        std::atomic<std::uint32_t> ended{0};    // generation that ran out by itself
        std::atomic<std::uint64_t> progress{0}; // generation << 32 | frame in the clip
    };
    // The audio thread's voice.
    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 0;
        double position = 0.0; // in clip frames
        double step = 1.0;     // clip frames per output frame
        double rateRatio = 1.0;
        // A streamed clip: the frames before this one have been handed back.
        std::size_t releasedTo = 0;
        float volume = 1.0f;
        float pan = 0.0f;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        bool loop = false;
        bool active = false;
        bool paused = false;
    };

    Slot* Current(AudioVoiceHandle voice);
    const Slot* Current(AudioVoiceHandle voice) const;
    bool Ended(std::uint32_t slot) const;
    int ClaimSlot(int priority) const;
    bool Send(const Command& command);

    void Drain();
    void Apply(const Command& command);
    void UpdateGains(Voice& voice) const;
    void MixVoice(Voice& voice, float* out, std::size_t frames);
    // A streamed clip's voice hands back what it has played.
    void ReleasePlayed(Voice& voice);
    template <typename Sample>
    void MixSamples(Voice& voice, const Sample* samples, float* out, std::size_t frames);
    void AdvanceVoice(Voice& voice, std::size_t frames);
    void Finish(std::uint32_t slot);
    void Publish();

    const int sampleRate_;

    // Main thread.
    std::vector<Slot> slots_;
    std::uint32_t nextGeneration_ = 1;
    std::uint64_t nextOrder_ = 1;
    float masterVolume_ = 1.0f;
    bool overflowReported_ = false;

    // Shared.
    SpscQueue<Command> commands_;
    std::unique_ptr<Published[]> published_;

    // Audio thread.
    std::vector<Voice> voices_;
    float mixMasterVolume_ = 1.0f;
    float limiterReduction_ = 0.0f; // 1 - the limiter's gain
    float limiterRelease_ = 1.0f;   // what the reduction is multiplied by each frame of the release
    int limiterHoldFrames_ = 0;
    int limiterHold_ = 0; // frames left before the release starts
    std::atomic<std::uint64_t> limitedFrames_{0};
};

} // namespace Platform
