#pragma once

#include "Track.h"

namespace SoundGen {

struct MasterSettings {
    double peakDb = -3.0;  // level of the loudest sample
    double fadeIn = 0.001; // seconds; ignored for a looping track
    double fadeOut = 0.01; // seconds; ignored for a looping track
    double presence = 0.0; // extra gain above about 2.5 kHz: 0.8 is roughly +5 dB
};

// Final stage of every clip: removes DC with a gentle high-pass, lifts the presence band when asked,
// fades the edges (a loop keeps its edges, they join each other) and scales the loudest sample to the
// target peak.
void Master(Track& track, const MasterSettings& settings);

} // namespace SoundGen
