/*
 * Turns the bytes of a WAV file into 16-bit mono or stereo samples. Decode checks the RIFF header,
 * walks the chunks to find the format and the sample data in either order, then validates the
 * format and copies the samples. The output is written only after every check has passed, so a
 * failure leaves it as it was and puts the reason in the error string.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Platform {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_SAMPLE_RATE = 384000;

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened before shifting, since a top byte of 128 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IdIs(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Makes a chunk id fit for an error message: bytes outside printable ASCII become question marks.
std::string ChunkName(const std::uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(p[i]);
        name += (c >= 32 && c < 127) ? c : '?';
    }
    return name;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// Only reads the fields; CheckFormat judges them later. It fails just when the body is too short
// to hold them.
bool ParseFormat(const std::uint8_t* body, std::size_t size, Format& format, std::string& error) {
    if (size < 16) {
        error = "'fmt ' chunk is " + std::to_string(size) + " bytes, needs at least 16";
        return false;
    }
    format.tag = ReadU16(body);
    format.channels = ReadU16(body + 2);
    // Capped while still unsigned, so a huge rate cannot turn negative in the cast. A stored
    // 4000000000 becomes 384001, one over the limit, which CheckFormat then refuses.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(body + 4), MAX_SAMPLE_RATE + 1));
    format.blockAlign = ReadU16(body + 12);
    format.bitsPerSample = ReadU16(body + 14);
    // WAVE_FORMAT_EXTENSIBLE keeps the real format tag at the start of its sub-format GUID.
    if (format.tag == FORMAT_EXTENSIBLE && size >= 26) format.tag = ReadU16(body + 24);
    return true;
}

bool CheckFormat(const Format& format, std::string& error) {
    if (format.tag != FORMAT_PCM) {
        error = "unsupported encoding (format tag " + std::to_string(format.tag) + "), only PCM is read";
        return false;
    }
    if (format.bitsPerSample != 16) {
        error =
            "unsupported sample size " + std::to_string(format.bitsPerSample) + " bits, only 16-bit is read";
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        error = "unsupported channel count " + std::to_string(format.channels) + ", only mono and stereo";
        return false;
    }
    if (format.sampleRate <= 0 || format.sampleRate > MAX_SAMPLE_RATE) {
        error = "implausible sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    // Samples are later read as tightly packed, so a frame must be exactly 2 bytes for mono or 4
    // for stereo.
    if (format.blockAlign != format.channels * 2) {
        error = "block size " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of 16 bits";
        return false;
    }
    return true;
}

} // namespace

bool WavDecoder::Decode(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size < 12) {
        error = "too short to be a WAV file (" + std::to_string(size) + " bytes)";
        return false;
    }
    if (IdIs(data, "RIFX")) {
        error = "big-endian RIFX files are not supported";
        return false;
    }
    if (!IdIs(data, "RIFF") || !IdIs(data + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }

    // Writers that stream often leave the RIFF size wrong; the bytes actually present are what counts,
    // except that anything past a plausible RIFF size (appended tags) is not ours to read.
    const std::uint32_t riffSize = ReadU32(data + 4);
    std::size_t end = size;
    // The RIFF size leaves out the 8 bytes before it: 1000 in a 1200-byte file ends the walk at
    // 1008. A size below 4, or one reaching past the bytes present, is ignored.
    if (riffSize >= 4 && std::size_t{riffSize} + 8 < size) end = std::size_t{riffSize} + 8;

    std::optional<Format> format;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmSize = 0;
    std::string cutChunk;

    std::size_t pos = 12;
    // A chunk header takes 8 bytes; fewer left over end the walk quietly. The pad byte can put pos
    // one past end, which this test also handles.
    while (pos + 8 <= end) {
        const std::uint8_t* header = data + pos;
        const std::size_t chunkSize = ReadU32(header + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = end - body;
        const bool isFormat = IdIs(header, "fmt ");
        const bool isData = IdIs(header, "data");
        // Comparing with what is left, instead of adding the declared size to the position, keeps
        // a huge size from overflowing.
        if (chunkSize > available) {
            if (isFormat || isData) {
                error = "truncated: '" + ChunkName(header) + "' chunk declares " + std::to_string(chunkSize) +
                        " bytes, only " + std::to_string(available) + " present";
                return false;
            }
            // A cut chunk of another kind does not fail the file, as format and data may already
            // have been found. Its name is kept to explain a missing one below.
            cutChunk = ChunkName(header);
            break;
        }
        // The first chunk of each kind counts; later duplicates are skipped.
        if (isFormat && !format) {
            Format parsed;
            if (!ParseFormat(data + body, chunkSize, parsed, error)) return false;
            format = parsed;
        } else if (isData && pcm == nullptr) {
            pcm = data + body;
            pcmSize = chunkSize;
        }
        // Chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
        pos = body + chunkSize + (chunkSize & 1u);
    }

    const std::string cutNote = cutChunk.empty() ? "" : " (file ends inside chunk '" + cutChunk + "')";
    if (!format) {
        error = "no 'fmt ' chunk" + cutNote;
        return false;
    }
    if (pcm == nullptr) {
        error = "no 'data' chunk" + cutNote;
        return false;
    }
    // Checked after the walk, so a missing chunk is reported ahead of an unsupported format.
    // Passing also means blockAlign is 2 or 4, so the division below never divides by zero.
    if (!CheckFormat(*format, error)) return false;

    // A trailing partial frame is dropped rather than rejected.
    const std::size_t frames = pcmSize / static_cast<std::size_t>(format->blockAlign);
    // Reached with an empty data chunk or one shorter than a frame, such as 3 bytes of stereo.
    if (frames == 0) {
        error = "'data' chunk holds no sample frames";
        return false;
    }
    out.channels = format->channels;
    out.sampleRate = format->sampleRate;
    out.samples.resize(frames * static_cast<std::size_t>(format->channels));
    // Assembling each sample from its bytes gives the same result on any host byte order and needs
    // no alignment of the input. The cast restores the sign: bytes FF FF become -1.
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(ReadU16(pcm + 2 * i));
    return true;
}

} // namespace Platform
