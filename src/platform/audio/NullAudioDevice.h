#pragma once

#include "platform/audio/AudioDevice.h"

namespace Platform {

// No output. Update moves the voices on by the frame's time, so clips still run out, loops still wrap
// and positions still advance exactly as they would with a device.
class NullAudioDevice final : public AudioDevice {
public:
    // The rate the game's clips are made at, so headless runs skip resampling them.
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    explicit NullAudioDevice(int sampleRate = DEFAULT_SAMPLE_RATE,
                             int voiceLimit = AudioMixer::DEFAULT_VOICE_LIMIT);

    AudioMixer& Mixer() override { return mixer_; }
    void Update(float deltaTime) override;
    bool IsSilent() const override { return true; }
    std::string_view Name() const override { return "null"; }

private:
    AudioMixer mixer_;
    double pendingFrames_ = 0.0; // the fraction of a frame left over from earlier updates
};

} // namespace Platform
