/*
 * Writes a track as a 16-bit PCM WAV file. The header and the samples are first assembled in
 * memory by the Put helpers, which append in file order, so the sequence of calls is the file
 * layout. The target is opened and truncated only after that, and `error` is set only when the
 * result is false.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace SoundGen {

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// Clamping first keeps the cast in range. Full scale is symmetric: 1.0 gives 32767 and -1.0 gives
// -32767.
std::int16_t Quantise(double sample) {
    const double scaled = std::floor(std::clamp(sample, -1.0, 1.0) * 32767.0 + 0.5);
    return static_cast<std::int16_t>(scaled);
}

} // namespace

bool WriteWav(const std::filesystem::path& path, const Track& track, std::string& error) {
    const auto channels = static_cast<std::uint32_t>(track.Channels());
    const auto frames = static_cast<std::uint32_t>(track.Frames());
    const std::uint32_t dataBytes = frames * channels * 2;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutId(bytes, "RIFF");
    // The RIFF size excludes its own 8-byte chunk header, hence 36 of the 44 header bytes.
    PutU32(bytes, 36 + dataBytes);
    PutId(bytes, "WAVE");
    PutId(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, channels);
    PutU32(bytes, Track::RATE);
    PutU32(bytes, Track::RATE * channels * 2);
    PutU16(bytes, channels * 2);
    PutU16(bytes, 16);
    PutId(bytes, "data");
    PutU32(bytes, dataBytes);
    // Samples are interleaved by frame: left, right, left, right for stereo.
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const auto value = static_cast<std::uint16_t>(Quantise(track.Channel(static_cast<int>(c))[i]));
            PutU16(bytes, value);
        }
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open " + path.string() + " for writing";
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace SoundGen
