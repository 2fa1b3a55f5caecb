#pragma once

#include <cstdint>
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

// Reads 16-bit PCM WAV bytes. Chunks may come in any order; unknown chunks are skipped (with their pad
// byte when the size is odd). Anything it cannot play is reported in `error` rather than guessed at.
class WavDecoder {
public:
    static bool Decode(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);
};

} // namespace Platform
