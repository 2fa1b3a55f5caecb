#pragma once

#include "platform/audio/AudioMixer.h"

#include <memory>
#include <string_view>

namespace Platform {

// Where the mixer's output goes. The device owns the mixer, made at the rate the device runs at, so
// clips should be loaded at Mixer().SampleRate().
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual AudioMixer& Mixer() = 0;
    // Called once per frame on the main thread with the frame's time step.
    virtual void Update(float deltaTime) = 0;
    // True when nothing is heard (no sound card, headless).
    virtual bool IsSilent() const = 0;
    virtual std::string_view Name() const = 0;
};

// Headless runs get the null device. Otherwise the SDL device; if that cannot be opened, a line is
// logged and the null device is returned, so the game always has audio to talk to.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless,
                                               int voiceLimit = AudioMixer::DEFAULT_VOICE_LIMIT);

} // namespace Platform
