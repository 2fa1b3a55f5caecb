#pragma once

#include "Track.h"

#include <filesystem>
#include <string>

namespace SoundGen {

// Writes the track as a 16-bit PCM RIFF/WAVE file (44-byte header, interleaved frames). Samples are
// rounded to the nearest step and clamped to full scale. Returns false, with the reason in `error`, when
// the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const Track& track, std::string& error);

} // namespace SoundGen
