#pragma once

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Every clip of the game by name (the file stem). Clips keep their address for the library's lifetime,
// which is what lets the mixer play them by pointer.
class AudioClipLibrary {
public:
    // What a library reads of its files: the samples, or the lengths alone (for a device that plays
    // nothing, where a clip only has to run out on time).
    enum class Content { Samples, LengthsOnly };

    // Clips are resampled to this rate as they are loaded (the mixer's rate).
    explicit AudioClipLibrary(int sampleRate, Content content = Content::Samples);

    // Loads every .wav file in the folder and its subfolders, in path order. Broken files are logged and
    // skipped; a name seen twice keeps the first clip. Returns how many clips were added.
    std::size_t LoadFolder(const std::filesystem::path& folder);
    // The clips of a folder at a rate, loaded once and shared by every holder in the process while any
    // holds them (several games in one process, such as the aiming bot's copies, decode the sounds once).
    static std::shared_ptr<const AudioClipLibrary> Shared(const std::filesystem::path& folder, int sampleRate,
                                                          Content content = Content::Samples);
    // Adds a clip made in memory; false (with a warning) when the name is taken.
    bool Add(AudioClip clip);

    const AudioClip* Find(std::string_view name) const;
    std::vector<std::string> Names() const; // sorted
    std::size_t Size() const { return clips_.size(); }
    int SampleRate() const { return sampleRate_; }
    Content Contents() const { return content_; }

private:
    int sampleRate_;
    Content content_;
    std::map<std::string, std::unique_ptr<const AudioClip>, std::less<>> clips_;
};

} // namespace Platform
