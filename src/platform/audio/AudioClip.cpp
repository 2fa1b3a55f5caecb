/*
 * Turns WAV files, bytes in memory or generated floats into clips. OpenWav does the header checks
 * shared by Load, Open and LoadLength, which differ in what follows: reading the samples, mapping
 * them, or keeping just the length. Open hands over to Load when a file is small or cannot be
 * mapped. The private constructor sets only name, layout and length; a factory then fills at most
 * one of pcm_, floats_ and mapped_, and the accessors rely on that to pick the source. Failures
 * with files are logged here, while Decode leaves the message to its caller.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/WavDecoder.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <utility>

namespace Platform {
namespace {

// Resample and LoadLength share this formula, so a clip read for its length alone reports the
// frames that resampling would give. 1000 frames from 44100 to 48000 make 1088.4, rounded to 1088;
// the result is never below one frame.
std::size_t ResampledFrames(std::size_t inFrames, int fromRate, int toRate) {
    return static_cast<std::size_t>(
        std::max(1.0, std::round(static_cast<double>(inFrames) * toRate / fromRate)));
}

// Linear interpolation between neighbouring source frames, rounded to the nearest 16-bit step; good
// enough for short effects.
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int channels, int fromRate,
                                   int toRate) {
    const std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
    // Source frames passed per output frame: 22050 to 44100 gives 0.5, so output frame 3 sits at
    // 1.5 and takes half each of source frames 1 and 2.
    const double ratio = static_cast<double>(fromRate) / toRate;
    const std::size_t outFrames = ResampledFrames(inFrames, fromRate, toRate);
    std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double src = static_cast<double>(f) * ratio;
        // At the end of the source both indices stop at the last frame; b - a is then 0, so the
        // tail repeats that frame whatever t is.
        const std::size_t i0 = std::min(static_cast<std::size_t>(src), inFrames - 1);
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = src - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b = in[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            // Between two 16-bit values, so within range.
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

// Opens a WAV file and reads its layout from the chunk headers alone; `error` says what is wrong.
bool OpenWav(const std::filesystem::path& path, std::ifstream& file, WavLayout& layout, std::string& error) {
    std::error_code ec;
    // Asked first because on some systems a folder can be opened as a stream, and would then fail
    // later with a less clear message.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return false;
    }
    file.open(path, std::ios::binary);
    const auto size = file.is_open() ? std::filesystem::file_size(path, ec) : 0;
    if (!file.is_open() || ec) {
        error = "cannot be opened";
        return false;
    }
    std::vector<std::uint8_t> buffer;
    // ReadLayout pulls the pieces it wants through this callback. They share one buffer, so a
    // returned pointer holds until the next call; a short read gives null.
    const auto read = [&](std::size_t offset, std::size_t count) -> const std::uint8_t* {
        buffer.resize(count);
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(count));
        return file.gcount() == static_cast<std::streamsize>(count) ? buffer.data() : nullptr;
    };
    return WavDecoder::ReadLayout(static_cast<std::size_t>(size), read, layout, error);
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

AudioClip AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                 std::vector<float> interleaved) {
    // The channel test comes first, so the remainder is never taken by zero channels.
    const bool valid = (channels == 1 || channels == 2) && sampleRate > 0 &&
                       interleaved.size() % static_cast<std::size_t>(channels) == 0;
    // The empty clip still gets one channel and a rate of at least 1, so dividing by either stays
    // defined; AudioMixer::Play turns it away for its zero frames.
    if (!valid) return AudioClip(std::move(name), 1, std::max(sampleRate, 1), 0);
    AudioClip clip(std::move(name), channels, sampleRate,
                   interleaved.size() / static_cast<std::size_t>(channels));
    clip.floats_ = std::move(interleaved);
    return clip;
}

std::optional<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                           int targetRate, std::string& error) {
    WavData wav;
    if (!WavDecoder::Decode(bytes, wav, error)) return std::nullopt;
    int rate = wav.sampleRate;
    // Equal rates skip the pass, so the samples stay exactly as decoded.
    if (targetRate > 0 && targetRate != rate) {
        wav.samples = Resample(wav.samples, wav.channels, rate, targetRate);
        rate = targetRate;
    }
    AudioClip clip(std::move(name), wav.channels, rate,
                   wav.samples.size() / static_cast<std::size_t>(wav.channels));
    clip.pcm_ = std::move(wav.samples);
    return clip;
}

std::optional<AudioClip> AudioClip::Load(const std::filesystem::path& path, int targetRate) {
    std::string error;
    std::optional<AudioClip> clip;
    std::ifstream file;
    WavLayout layout;
    if (OpenWav(path, file, layout, error)) {
        // The samples go straight from the file into the clip: the music is most of the game's sound,
        // and a copy of the file's bytes beside it would count in the start's peak memory.
        std::vector<std::int16_t> samples(layout.frames * static_cast<std::size_t>(layout.channels));
        // Reading the headers moved the stream, so it is set to the first sample before the bulk
        // read.
        file.seekg(static_cast<std::streamoff>(layout.dataOffset));
        const auto bytes = static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t));
        file.read(reinterpret_cast<char*>(samples.data()), bytes);
        if (file.gcount() != bytes) {
            error = "read failed";
        } else {
            if constexpr (std::endian::native == std::endian::big)
                for (std::int16_t& v : samples) { // the file holds them little-endian
                    // The file bytes 34 12 arrive here as 0x3412 and leave as 0x1234. Resampling
                    // does arithmetic on the values, so the swap has to come before it.
                    const auto u = static_cast<std::uint16_t>(v);
                    v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
                }
            int rate = layout.sampleRate;
            if (targetRate > 0 && targetRate != rate) {
                samples = Resample(samples, layout.channels, rate, targetRate);
                rate = targetRate;
            }
            clip = AudioClip(path.stem().string(), layout.channels, rate,
                             samples.size() / static_cast<std::size_t>(layout.channels));
            clip->pcm_ = std::move(samples);
        }
    }
    if (!clip) Log::Warning("audio clip " + path.string() + " skipped: " + error);
    return clip;
}

std::optional<AudioClip> AudioClip::Open(const std::filesystem::path& path, int targetRate) {
    std::string error;
    std::ifstream file;
    WavLayout layout;
    if (!OpenWav(path, file, layout, error)) {
        Log::Warning("audio clip " + path.string() + " skipped: " + error);
        return std::nullopt;
    }
    const std::size_t samples = layout.frames * static_cast<std::size_t>(layout.channels);
    // The file holds its samples little-endian, as they are played.
    if (samples * sizeof(std::int16_t) <= STREAM_BYTES || std::endian::native != std::endian::little)
        return Load(path, targetRate);
    file.close();
    std::unique_ptr<PcmFileMapping> mapped = PcmFileMapping::Open(path, layout.dataOffset, samples, error);
    if (!mapped) {
        Log::Warning("audio clip " + path.string() + " not streamed (" + error + "); loaded whole");
        return Load(path, targetRate);
    }
    // targetRate is not applied: the samples stay in the file as they are, so the clip keeps the
    // file's rate and the mixer's step makes up the difference.
    AudioClip clip(path.stem().string(), layout.channels, layout.sampleRate, layout.frames);
    clip.mapped_ = std::move(mapped);
    return clip;
}

std::optional<AudioClip> AudioClip::LoadLength(const std::filesystem::path& path, int targetRate) {
    std::string error;
    std::optional<AudioClip> clip;
    std::ifstream file;
    WavLayout layout;
    if (OpenWav(path, file, layout, error)) {
        int rate = layout.sampleRate;
        std::size_t frames = layout.frames;
        if (targetRate > 0 && targetRate != rate) {
            frames = ResampledFrames(frames, rate, targetRate);
            rate = targetRate;
        }
        // No sample source is attached, so HasSamples() is false and the mixer only moves the
        // position along.
        clip = AudioClip(path.stem().string(), layout.channels, rate, frames);
    }
    if (!clip) Log::Warning("audio clip " + path.string() + " skipped: " + error);
    return clip;
}

} // namespace Platform
