#include "platform/audio/NullAudioDevice.h"

#include <cmath>

namespace Platform {

NullAudioDevice::NullAudioDevice(int sampleRate, int voiceLimit) : mixer_(sampleRate, voiceLimit) {}

void NullAudioDevice::Update(float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) {
        mixer_.Advance(0); // still takes the queued commands, as a real device would
        return;
    }
    pendingFrames_ += static_cast<double>(deltaTime) * mixer_.SampleRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.Advance(static_cast<std::size_t>(whole));
}

} // namespace Platform
