#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// 16-bit PCM taken out of a RIFF/WAVE file, interleaved as stored.
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Where the samples of a 16-bit PCM WAV file are, as read from its chunk headers.
struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames = 0;
    std::size_t dataOffset = 0; // of the first sample, from the start of the file
};

// Reads 16-bit PCM WAV bytes. Chunks may come in any order; unknown chunks are skipped (with their pad
// byte when the size is odd). Anything it cannot play is reported in `error` rather than guessed at.
class WavDecoder {
public:
    static bool Decode(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);
    // Gives `size` bytes at `offset` of a file of known size, or null when they cannot be read.
    using ByteSource = std::function<const std::uint8_t*(std::size_t offset, std::size_t size)>;
    // The same checks as Decode, on the chunk headers and the format alone: the samples are never
    // read (what a caller that only needs a clip's length reads of a file).
    static bool ReadLayout(std::size_t fileSize, const ByteSource& read, WavLayout& out, std::string& error);
};

} // namespace Platform
