#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace Platform {

// Plays the mixer through SDL2. SDL calls the mixer from its own audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int PREFERRED_SAMPLE_RATE = 48000;

    // Null (with a warning giving SDL's reason) when the audio subsystem or a device cannot be opened.
    static std::unique_ptr<SdlAudioDevice> Open(int voiceLimit = AudioMixer::DEFAULT_VOICE_LIMIT);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioMixer& Mixer() override { return *mixer_; }
    void Update(float) override {}
    bool IsSilent() const override { return false; }
    std::string_view Name() const override { return "sdl"; }

private:
    SdlAudioDevice() = default;
    bool Start(int voiceLimit);
    static void Callback(void* userdata, std::uint8_t* stream, int length);

    std::unique_ptr<AudioMixer> mixer_;
    std::uint32_t device_ = 0; // SDL_AudioDeviceID
    bool subsystemStarted_ = false;
};

} // namespace Platform
