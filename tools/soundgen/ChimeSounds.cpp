#include "Sounds.h"

#include "Instruments.h"
#include "Reverb.h"
#include "StableMath.h"
#include "Synth.h"

#include <algorithm>
#include <array>

namespace SoundGen::Sounds {

namespace sm = StableMath;
using Synth::Pass;

namespace {

// High notes of D major pentatonic (D, E, F#, A, B from D7 up): any handful of them rung together
// stays consonant with the music and with each other.
constexpr std::array<double, 5> SparkleNotes{98.0, 100.0, 102.0, 105.0, 107.0};

// A small struck metal piece with inharmonic partials: a key on a ring, a coin edge.
Samples MetalPing(double hz, double ring) {
    return Synth::Struck({{hz, 1.0, ring}, {hz * 1.47, 0.45, ring * 0.7}, {hz * 2.09, 0.25, ring * 0.45}},
                         ring + 0.02, 0.0004);
}

// A coin: the modes of a thin disc.
Samples Coin(double hz, double ring) {
    return Synth::Struck({{hz, 1.0, ring}, {hz * 1.59, 0.35, ring * 0.65}, {hz * 2.14, 0.18, ring * 0.45}},
                         ring + 0.02, 0.0005);
}

// Tiny high pings spread over a stretch of time, fading as they go.
void Sparkle(Samples& into, Random& random, double from, double to, int count, double gain) {
    for (int i = 0; i < count; ++i) {
        const double t = from + (to - from) * (i + 0.6 * random.Unit()) / count;
        const double note = SparkleNotes[static_cast<std::size_t>(random.Index(5))] - 12.0 * random.Index(2);
        const double fade = 1.0 - 0.8 * (t - from) / (to - from);
        Synth::MixInto(into, Synth::Struck({{sm::MidiToHz(note), 1.0, 0.14}}, 0.16, 0.0008), t,
                       gain * fade * random.Range(0.6, 1.0));
    }
}

// The jingle of a bunch of keys: a few small pieces of metal touching in quick succession.
Samples Jingle(Random& random) {
    Samples jingle = Synth::Silence(0.4);
    constexpr std::array<double, 5> Times{0.0, 0.032, 0.071, 0.108, 0.165};
    for (double t : Times) {
        const double at = t + random.Range(0.0, 0.008);
        Synth::MixInto(jingle, MetalPing(random.Range(2100.0, 3300.0), random.Range(0.12, 0.2)), at,
                       random.Range(0.5, 1.0));
    }
    Samples scrape = Synth::Noise(random, 0.08);
    Synth::Filter(scrape, Pass::Band, 4500.0, 1.0);
    Synth::Envelope(scrape, 0.002, 0.05);
    Synth::Normalise(scrape);
    Synth::MixInto(jingle, scrape, 0.0, 0.12);
    Synth::Soften(jingle, 7000.0);
    return jingle;
}

} // namespace

Track Crystal(int variant, Random& /*random*/) {
    // D6, F#6, A6: a major triad, so crystals picked up together ring as a chord.
    constexpr std::array<double, 3> Notes{86.0, 90.0, 93.0};
    const double hz = sm::MidiToHz(Notes[static_cast<std::size_t>(std::clamp(variant, 0, 2))]);
    // Glassy bell; each main partial has a slightly detuned twin, and the slow beating between them is
    // the shimmer.
    Samples bell = Synth::Struck({{hz, 1.0, 0.9},
                                  {hz * 1.0042, 0.55, 0.8},
                                  {hz * 2.76, 0.22, 0.32},
                                  {hz * 2.7655, 0.14, 0.28},
                                  {hz * 5.40, 0.07, 0.1}},
                                 0.85, 0.0006);
    // A quick upward flourish on top of the strike.
    Synth::MixInto(bell, Synth::Struck({{hz * 2.0, 1.0, 0.15}}, 0.2), 0.0, 0.25);
    Synth::MixInto(bell, Synth::Struck({{hz * 1.5, 1.0, 0.25}}, 0.3), 0.04, 0.22);
    Synth::MixInto(bell, Synth::Struck({{hz * 2.0, 1.0, 0.2}}, 0.25), 0.08, 0.14);
    Synth::Soften(bell, 9000.0);
    return Reverberated(bell, 0.95, {0.45, 0.6, 0.5});
}

Track Key(Random& random) {
    return Reverberated(Jingle(random), 0.5, {0.35, 0.6, 0.35});
}

Track Collect(Random& random) {
    // Picking up a key: its jingle under a quick rising glockenspiel run (D6, F#6, A6, D7).
    Samples sound = Jingle(random);
    for (double& s : sound)
        s *= 0.35;
    constexpr std::array<double, 4> Run{86.0, 90.0, 93.0, 98.0};
    for (std::size_t i = 0; i < Run.size(); ++i)
        Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(Run[i]), 0.6 + 0.12 * i), 0.065 * i,
                       0.45);
    Synth::Soften(sound, 8000.0);
    return Reverberated(sound, 0.9, {0.5, 0.6, 0.45});
}

Track Money(Random& random) {
    // Coins: a two-tone "ching" (A6 then D7) followed by a sprinkle of sparkles.
    Samples sound = Coin(sm::MidiToHz(93.0), 0.35);
    Synth::MixInto(sound, Coin(sm::MidiToHz(98.0), 0.5), 0.075, 1.0);
    Sparkle(sound, random, 0.12, 0.55, 10, 0.35);
    Synth::Soften(sound, 8000.0);
    return Reverberated(sound, 0.85, {0.45, 0.6, 0.4});
}

Track Purchase(Random& random) {
    // A reward granted: a fast marimba run up the D major triad landing on a ringing bell chord.
    Samples sound = Synth::Silence(1.0);
    constexpr std::array<double, 3> Run{74.0, 78.0, 81.0};
    for (std::size_t i = 0; i < Run.size(); ++i)
        Synth::MixInto(sound, Instrument::Marimba(sm::MidiToHz(Run[i]), 0.75 + 0.1 * i, random), 0.055 * i,
                       0.7);
    Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(86.0), 0.8), 0.165, 0.5);
    Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(93.0), 0.7), 0.165, 0.35);
    Synth::MixInto(sound, Instrument::Marimba(sm::MidiToHz(62.0), 0.8, random), 0.165, 0.5);
    Synth::Soften(sound, 8000.0);
    sound.resize(FramesFor(1.0));
    return Reverberated(sound, 1.0, {0.5, 0.6, 0.45});
}

Track Glass(Random& random) {
    // A light tap on a glass (heard as the shop's roulette passes each item): high, short, clean.
    const double hz = sm::MidiToHz(93.0);
    Samples tink = Synth::Struck(
        {{hz, 1.0, 0.3}, {hz * 1.004, 0.4, 0.26}, {hz * 2.61, 0.22, 0.12}, {hz * 4.9, 0.05, 0.05}}, 0.33,
        0.0005);
    Synth::MixInto(tink, Synth::Click(random, 5000.0, 0.002), 0.0, 0.06);
    Synth::Soften(tink, 9000.0);
    return Reverberated(tink, 0.38, {0.3, 0.6, 0.3});
}

Track RewardOpen(Random& random) {
    // A reveal: a rising airy swell, a glockenspiel arpeggio and a sparkling D major chord.
    Samples sound = Synth::Noise(random, 0.55);
    Synth::FilterSweep(
        sound, Pass::Band, [](double t) { return 600.0 + 2800.0 * std::min(1.0, t / 0.5); }, 2.0);
    Synth::Filter(sound, Pass::Low, 4500.0, 0.6);
    Synth::Gate(sound, 0.32, 0.38, 0.15);
    Synth::Normalise(sound, 0.22);

    constexpr std::array<double, 5> Arpeggio{74.0, 78.0, 81.0, 86.0, 90.0};
    for (std::size_t i = 0; i < Arpeggio.size(); ++i)
        Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(Arpeggio[i]), 0.55 + 0.08 * i),
                       0.22 + 0.055 * i, 0.4);
    constexpr double ChordAt = 0.5;
    for (double note : {86.0, 93.0, 98.0})
        Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(note), 0.7), ChordAt, 0.32);
    for (double note : {62.0, 69.0})
        Synth::MixInto(sound, Instrument::Marimba(sm::MidiToHz(note), 0.8, random), ChordAt, 0.45);
    Sparkle(sound, random, 0.58, 1.15, 9, 0.16);
    Synth::Soften(sound, 8000.0);
    sound.resize(FramesFor(1.6));
    return Reverberated(sound, 1.6, {0.55, 0.55, 0.55});
}

} // namespace SoundGen::Sounds
