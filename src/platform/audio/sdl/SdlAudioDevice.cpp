#include "platform/audio/sdl/SdlAudioDevice.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <string>

namespace Platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int voiceLimit) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (!device->Start(voiceLimit)) return nullptr;
    return device;
}

bool SdlAudioDevice::Start(int voiceLimit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: SDL audio could not start: ") + SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = PREFERRED_SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Format and channel count are converted by SDL; the rate is taken as the device gives it, since the
    // clips are resampled to it once at load time.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("audio: no SDL audio device could be opened: ") + SDL_GetError());
        return false;
    }
    device_ = id;
    // The device starts paused, so the callback cannot run before the mixer exists.
    mixer_ = std::make_unique<AudioMixer>(obtained.freq, voiceLimit);
    SDL_PauseAudioDevice(device_, 0);
    Log::Dev("audio: SDL device '" + std::string(SDL_GetCurrentAudioDriver()) + "' at " +
             std::to_string(obtained.freq) + " Hz");
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer is not freed under it.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* userdata, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace Platform
