#pragma once

#include <cstdint>

namespace Platform {

// How a voice plays. Out-of-range values are clamped by the mixer.
struct AudioVoiceSettings {
    float volume = 1.0f; // 0..1
    float pan = 0.0f;    // -1 left .. 1 right
    float pitch = 1.0f;  // playback rate; 0 holds the voice silent where it is
    int priority = 128;  // 0 most important .. 256 least
    bool loop = false;
};

// Names one play of one voice. Once the voice is stopped, finishes or is taken by another sound, the
// handle goes stale and every operation on it does nothing.
struct AudioVoiceHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no voice

    bool Valid() const { return generation != 0; }
    bool operator==(const AudioVoiceHandle&) const = default;
};

} // namespace Platform
