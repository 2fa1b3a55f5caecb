#pragma once

#include "Track.h"

#include <optional>

namespace SoundGen {

struct MasterSettings {
    double peakDb = -3.0;             // level of the loudest sample; with a loudness, the most it may reach
    double fadeIn = 0.001;            // seconds; ignored for a looping track
    double fadeOut = 0.01;            // seconds; ignored for a looping track
    double presence = 0.0;            // extra gain above about 2.5 kHz: 0.8 is roughly +5 dB
    std::optional<double> loudnessDb; // LoudnessDb the clip is scaled to; none: scaled by its peak
};

// Final stage of every clip: removes DC with a gentle high-pass, lifts the presence band when asked,
// fades the edges (a loop keeps its edges, they join each other) and scales the clip to its loudness,
// or without one, its loudest sample to the target peak. Throws when the loudness would put the peak
// above `peakDb`: the clip would need a limiter, which is better fixed in its recipe.
void Master(Track& track, const MasterSettings& settings);

} // namespace SoundGen
