#include "platform/audio/AudioClip.h"

#include "platform/audio/WavDecoder.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace Platform {
namespace {

// Linear interpolation between neighbouring source frames; good enough for short effects.
std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    const std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
    const double ratio = static_cast<double>(fromRate) / toRate;
    const auto outFrames = static_cast<std::size_t>(
        std::max(1.0, std::round(static_cast<double>(inFrames) * toRate / fromRate)));
    std::vector<float> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double src = static_cast<double>(f) * ratio;
        const std::size_t i0 = std::min(static_cast<std::size_t>(src), inFrames - 1);
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const auto t = static_cast<float>(src - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = in[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const float b = in[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = a + (b - a) * t;
        }
    }
    return out;
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot be opened";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "read failed";
        return false;
    }
    return true;
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                 std::vector<float> interleaved) {
    const bool valid = (channels == 1 || channels == 2) && sampleRate > 0 &&
                       interleaved.size() % static_cast<std::size_t>(channels) == 0;
    if (!valid) return AudioClip(std::move(name), 1, std::max(sampleRate, 1), {});
    return AudioClip(std::move(name), channels, sampleRate, std::move(interleaved));
}

std::optional<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                           int targetRate, std::string& error) {
    WavData wav;
    if (!WavDecoder::Decode(bytes, wav, error)) return std::nullopt;
    std::vector<float> samples(wav.samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(wav.samples[i]) / 32768.0f;
    int rate = wav.sampleRate;
    if (targetRate > 0 && targetRate != rate) {
        samples = Resample(samples, wav.channels, rate, targetRate);
        rate = targetRate;
    }
    return AudioClip(std::move(name), wav.channels, rate, std::move(samples));
}

std::optional<AudioClip> AudioClip::Load(const std::filesystem::path& path, int targetRate) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::optional<AudioClip> clip;
    if (ReadFile(path, bytes, error)) clip = Decode(path.stem().string(), bytes, targetRate, error);
    if (!clip) Log::Warning("audio clip " + path.string() + " skipped: " + error);
    return clip;
}

} // namespace Platform
