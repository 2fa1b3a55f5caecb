/*
 * Filters a list of clips down to the non-null ones with distinct names, keeping their order, for
 * the sound manager to sort and play.
 */
#include "sound/SoundSettings.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace Sound {

// Only the pointers are kept, so the clips must outlive the settings. For A, null, B, A the list
// becomes A, B, with two warnings.
SoundSettings::SoundSettings(const std::vector<const Platform::AudioClip*>& clips, float musicVolume)
    : _musicVolume(musicVolume) {
    _audioClips.reserve(clips.size());
    for (const Platform::AudioClip* clip : clips) {
        if (clip == nullptr) {
            Platform::Log::Warning("sound settings: an empty clip entry is left out");
            continue;
        }
        // Clips are played by name, so a second clip of a name could never be reached.
        bool taken = std::any_of(_audioClips.begin(), _audioClips.end(),
                                 [clip](const Platform::AudioClip* c) { return c->Name() == clip->Name(); });
        if (taken) {
            Platform::Log::Warning("sound settings: clip \"" + clip->Name() +
                                   "\" is listed twice; the first one is kept");
            continue;
        }
        _audioClips.push_back(clip);
    }
}

// Goes through the same filter, so a name whose lookup gives null is reported and skipped. The
// volume is the default one.
SoundSettings SoundSettings::FromLibrary(const Platform::AudioClipLibrary& library) {
    std::vector<const Platform::AudioClip*> clips;
    for (const std::string& name : library.Names())
        clips.push_back(library.Find(name));
    return SoundSettings(clips);
}

} // namespace Sound
