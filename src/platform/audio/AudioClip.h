#pragma once

#include "platform/audio/PcmFileMapping.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// A sound: interleaved samples, mono or stereo. Clips read from files hold their samples as the file
// does, in 16 bits; clips made in memory hold floats in [-1, 1]. A long clip (the music) is streamed:
// its samples stay in the file, mapped, read as they are played and handed back once played (Streamed).
// A clip may also hold its length alone, for a device that plays nothing. Immutable once made, so the
// audio thread can read it without synchronisation; whoever plays a clip must keep it alive meanwhile.
class AudioClip {
public:
    // A file with more sample bytes than this is streamed by Open.
    static constexpr std::size_t STREAM_BYTES = std::size_t{1} << 20;

    // Reads a 16-bit PCM WAV file and resamples it to `targetRate` (linear). Any problem is logged as a
    // warning naming the file, and nothing is returned. A targetRate <= 0 keeps the file's own rate.
    static std::optional<AudioClip> Load(const std::filesystem::path& path, int targetRate);
    // As Load, but only the file's chunk headers are read and checked: the clip knows its channels, rate
    // and length (as resampled to `targetRate`) and holds no samples.
    static std::optional<AudioClip> LoadLength(const std::filesystem::path& path, int targetRate);
    // As Load, but the samples of a file above STREAM_BYTES are streamed from the file instead, at the
    // file's own rate (the mixer plays any rate).
    static std::optional<AudioClip> Open(const std::filesystem::path& path, int targetRate);
    // As Load, from bytes in memory; `error` says what is wrong when nothing is returned.
    static std::optional<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                           int targetRate, std::string& error);
    // A clip from samples already in memory (generated sounds, tests). Channels other than 1 or 2, a
    // non-positive rate or a sample count that is not whole frames gives an empty clip.
    static AudioClip FromSamples(std::string name, int channels, int sampleRate,
                                 std::vector<float> interleaved);

    // What a 16-bit sample is worth as a float sample.
    static constexpr float PCM_UNIT = 1.0f / 32768.0f;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return frames_; }
    // Length in seconds at the clip's rate.
    float Length() const { return sampleRate_ > 0 ? static_cast<float>(LengthSeconds()) : 0.0f; }
    double LengthSeconds() const {
        return sampleRate_ > 0 ? static_cast<double>(Frames()) / sampleRate_ : 0.0;
    }
    // False for a clip that holds its length alone.
    bool HasSamples() const { return !Pcm().empty() || !floats_.empty(); }
    // The samples, in one of the two forms (the other empty).
    std::span<const std::int16_t> Pcm() const { return mapped_ ? mapped_->Samples() : pcm_; }
    std::span<const float> Floats() const { return floats_; }
    // One sample as a float; the clip must hold its samples.
    float Sample(std::size_t frame, int channel) const {
        const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
        return floats_.empty() ? static_cast<float>(Pcm()[i]) * PCM_UNIT : floats_[i];
    }
    // Its samples are read from the file as they are played.
    bool Streamed() const { return mapped_ != nullptr; }
    // A streamed clip hands back the memory of frames [from, to), played; they are read again if
    // played again. Nothing for other clips.
    void ReleasePlayed(std::size_t from, std::size_t to) const {
        if (mapped_)
            mapped_->Release(from * static_cast<std::size_t>(channels_),
                             to * static_cast<std::size_t>(channels_));
    }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::size_t frames);

    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    std::vector<std::int16_t> pcm_;
    std::vector<float> floats_;
    std::shared_ptr<const PcmFileMapping> mapped_;
};

} // namespace Platform
