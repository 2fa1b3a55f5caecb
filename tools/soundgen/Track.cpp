/*
 * Stores a clip as one sample vector per channel and mixes sounds into it. Both Mix overloads turn
 * the start time into a signed frame and pass each sample to Add, the one place that decides
 * between wrapping and dropping. Mixing accumulates without limiting, so values may exceed 1 until
 * the clip is scaled.
 */
#include "Track.h"

#include "StableMath.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

// Rounds to the nearest frame, so 0.0005 s (22.05 frames) gives 22; negative times give 0.
std::size_t FramesFor(double seconds) {
    return static_cast<std::size_t>(std::floor(std::max(0.0, seconds) * Track::RATE + 0.5));
}

Track::Track(double seconds, int channels, bool loops)
    : channels_(static_cast<std::size_t>(channels), Samples(FramesFor(seconds), 0.0)), loops_(loops) {}

Track Track::FromMono(const Samples& sound) {
    Track track(0.0, 1);
    track.channels_.front() = sound;
    return track;
}

void Track::Add(int channel, long long frame, double value) {
    auto& samples = channels_[static_cast<std::size_t>(channel)];
    const auto size = static_cast<long long>(samples.size());
    if (loops_) {
        // C++ keeps the sign of the dividend: with 100 frames, -3 stays -3 and becomes 97, while
        // 250 becomes 50. A looping track needs at least one frame here.
        frame %= size;
        if (frame < 0) frame += size;
    } else if (frame < 0 || frame >= size) {
        return;
    }
    samples[static_cast<std::size_t>(frame)] += value;
}

void Track::Mix(const Samples& sound, double start, double gain, double pan) {
    // Signed, unlike FramesFor, so a negative start keeps its offset: the head of the sound is
    // dropped, or wraps on a looping track.
    const auto first = static_cast<long long>(std::floor(start * RATE + 0.5));
    if (Channels() == 1) {
        for (std::size_t i = 0; i < sound.size(); ++i)
            Add(0, first + static_cast<long long>(i), sound[i] * gain);
        return;
    }
    // Equal-power law: the centre sits 3 dB down in each channel, so a pan sweep keeps its loudness.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * StableMath::PI / 4.0;
    // SQRT2 brings the centre to unit gain: pan 0 gives 1.0 on both sides, pan 1 gives 0 and 1.41.
    const double left = gain * StableMath::Cos(angle) * StableMath::SQRT2;
    const double right = gain * StableMath::Sin(angle) * StableMath::SQRT2;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        Add(0, first + static_cast<long long>(i), sound[i] * left);
        Add(1, first + static_cast<long long>(i), sound[i] * right);
    }
}

void Track::Mix(const Track& other, double start, double gain) {
    const auto first = static_cast<long long>(std::floor(start * RATE + 0.5));
    for (int c = 0; c < Channels(); ++c) {
        // A mono source feeds every channel of this track.
        const auto& source = other.Channel(std::min(c, other.Channels() - 1));
        for (std::size_t i = 0; i < source.size(); ++i)
            Add(c, first + static_cast<long long>(i), source[i] * gain);
    }
}

void Track::Scale(double gain) {
    for (auto& samples : channels_)
        for (double& s : samples)
            s *= gain;
}

double Track::Peak() const {
    double peak = 0.0;
    for (const auto& samples : channels_)
        for (double s : samples)
            peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace SoundGen
