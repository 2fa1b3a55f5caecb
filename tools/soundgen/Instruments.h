#pragma once

#include "Random.h"
#include "Track.h"

// Tuned voices shared by the jingles and the music. Each returns one mono note starting at time zero;
// `velocity` in (0, 1] sets loudness and, as with real mallets and strings, brightness.
namespace SoundGen::Instrument {

Samples Marimba(double hz, double velocity, Random& random);
Samples Glockenspiel(double hz, double velocity);
Samples Pluck(double hz, double velocity, Random& random);
// Round, slightly plucky bass with enough upper harmonics to be heard on a phone speaker.
Samples Bass(double hz, double seconds, double velocity);
// One pad voice: a soft additive tone with slow attack and release. Two detuned voices per note make
// the chorus.
Samples Pad(double hz, double seconds, double detuneCents, Random& random);
// A flute-like sine lead with delayed vibrato.
Samples SoftLead(double hz, double seconds, double velocity);

Samples Kick(double velocity);
Samples Snap(double velocity, Random& random);
Samples Shaker(double velocity, Random& random);

} // namespace SoundGen::Instrument
