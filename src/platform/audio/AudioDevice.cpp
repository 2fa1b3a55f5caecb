/*
 * Chooses between an audible and a silent audio output, giving both the same voice limit so that
 * plays compete for voices alike whether or not sound is heard.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Log.h"

namespace Platform {

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless, int voiceLimit) {
    if (!headless) {
        if (auto device = SdlAudioDevice::Open(voiceLimit)) return device;
        Log::Warning("audio: no sound device, running silent");
    }
    return std::make_unique<NullAudioDevice>(NullAudioDevice::DEFAULT_SAMPLE_RATE, voiceLimit);
}

} // namespace Platform
