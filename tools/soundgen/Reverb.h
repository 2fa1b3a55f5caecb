#pragma once

#include "Track.h"

namespace SoundGen {

struct ReverbSettings {
    double room = 0.6;    // 0..1, length of the tail
    double damping = 0.5; // 0..1, how fast the highs die
    double wet = 0.25;    // level of the reverberated signal added
};

// Schroeder-Moorer reverb (eight damped combs and four all-passes per channel, the right channel's
// delays slightly longer for width). Reverberates `send` and adds the result to `track`; both must have
// the same length. On a looping track the send is run through twice and only the second pass is kept,
// so the tail of the end is already present at the start.
void AddReverb(Track& track, const Track& send, const ReverbSettings& settings);
// A mono clip of `seconds`: the dry sound plus its own reverb, for jingles and chimes.
Track Reverberated(const Samples& dry, double seconds, const ReverbSettings& settings);

} // namespace SoundGen
