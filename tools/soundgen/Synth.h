#pragma once

#include "Random.h"
#include "Track.h"

#include <functional>
#include <initializer_list>

// Building blocks shared by every recipe: struck resonators, glides, noise, envelopes, filters and a
// plucked string. Sounds are mono sample vectors starting at time zero.
namespace SoundGen::Synth {

// One resonance of a struck body.
struct Mode {
    double hz;
    double gain;
    double t60; // seconds to fall by 60 dB
};

// Sum of exponentially decaying sines with a short linear attack: a sharp but click-free onset.
// Modes above 12 kHz are left out, they would only add fizz on small speakers.
Samples Struck(std::initializer_list<Mode> modes, double seconds, double attack = 0.0005);
// A sine whose pitch glides exponentially from `fromHz` towards `toHz` with time constant `glide`.
Samples Glide(double fromHz, double toHz, double glide, double seconds);
Samples Noise(Random& random, double seconds);
Samples Silence(double seconds);
// A few milliseconds of band-limited noise, peak 1: the contact click at the start of a knock.
Samples Click(Random& random, double hz, double t60, double q = 0.8);

// Multiplies by a linear attack followed by an exponential decay reaching -60 dB after `t60`.
void Envelope(Samples& sound, double attack, double t60);
// Linear attack, full level until `hold` seconds, then a raised-cosine release to silence.
void Gate(Samples& sound, double attack, double hold, double release);
// Raised-cosine fades at both ends.
void FadeEdges(Samples& sound, double fadeIn, double fadeOut);

enum class Pass { Low, Band, High };
void Filter(Samples& sound, Pass pass, double hz, double q = 0.707);
// As Filter, with the cutoff following `hzAt(seconds)`.
void FilterSweep(Samples& sound, Pass pass, const std::function<double(double)>& hzAt, double q = 0.707);
// Gentle first-order roll-off above `hz`.
void Soften(Samples& sound, double hz);

// Adds `sound` into `into` from `start` seconds, growing `into` when needed.
void MixInto(Samples& into, const Samples& sound, double start, double gain = 1.0);
void Normalise(Samples& sound, double peak = 1.0);

// Karplus-Strong string: a noise burst circulating in a tuned, damped delay line. `brightness` in
// (0, 1] colours the burst.
Samples PluckedString(double hz, double seconds, double t60, double brightness, Random& random);

} // namespace SoundGen::Synth
