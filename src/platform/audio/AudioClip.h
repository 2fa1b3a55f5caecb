#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Decoded sound: float samples in [-1, 1], interleaved, mono or stereo. Immutable once made, so the
// audio thread can read it without synchronisation; whoever plays a clip must keep it alive meanwhile.
class AudioClip {
public:
    // Reads a 16-bit PCM WAV file and resamples it to `targetRate` (linear). Any problem is logged as a
    // warning naming the file, and nothing is returned. A targetRate <= 0 keeps the file's own rate.
    static std::optional<AudioClip> Load(const std::filesystem::path& path, int targetRate);
    // As Load, from bytes in memory; `error` says what is wrong when nothing is returned.
    static std::optional<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                           int targetRate, std::string& error);
    // A clip from samples already in memory (generated sounds, tests). Channels other than 1 or 2, a
    // non-positive rate or a sample count that is not whole frames gives an empty clip.
    static AudioClip FromSamples(std::string name, int channels, int sampleRate,
                                 std::vector<float> interleaved);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const {
        return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
    }
    // Length in seconds at the clip's rate.
    float Length() const { return sampleRate_ > 0 ? static_cast<float>(LengthSeconds()) : 0.0f; }
    double LengthSeconds() const {
        return sampleRate_ > 0 ? static_cast<double>(Frames()) / sampleRate_ : 0.0;
    }
    std::span<const float> Samples() const { return samples_; }
    float Sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
    }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::vector<float> samples_;
};

} // namespace Platform
