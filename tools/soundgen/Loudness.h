#pragma once

#include "Track.h"

namespace SoundGen {

// How loud a clip sounds, in dB relative to a full-scale square wave: the mean power of the clip's
// 20 ms blocks (10 ms apart), leaving out the near-silent blocks (60 dB under the loudest) and those
// more than 10 dB under the mean of the rest. This is the gating of broadcast loudness meters, with
// blocks short enough for a domino's knock and a silence gate that scales with the clip, so scaling a
// clip moves its loudness by exactly the gain; a clip's silent tail or quiet ring-out does not make it
// read quieter than it sounds. Channels add as power. A clip shorter than a block is one block.
double LoudnessDb(const Track& track);

} // namespace SoundGen
