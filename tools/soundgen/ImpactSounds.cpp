#include "Sounds.h"

#include "StableMath.h"
#include "Synth.h"

#include <algorithm>
#include <array>

namespace SoundGen::Sounds {

namespace sm = StableMath;
using Synth::Pass;

namespace {

struct DominoBody {
    double hz;      // main resonance of the tile
    double second;  // ratio of the second mode
    double third;   // ratio of the third mode
    double ring;    // t60 of the main mode
    double seconds; // clip length
    double clickHz; // centre of the contact click
    double tableHz; // the table's short thump under the tile
};

// Six tiles of slightly different size and material, from small and bright to large and woody.
constexpr std::array<DominoBody, 6> Dominoes{{
    {1250.0, 2.57, 4.30, 0.045, 0.060, 3200.0, 300.0},
    {980.0, 2.71, 4.90, 0.070, 0.085, 2600.0, 260.0},
    {1480.0, 2.45, 4.05, 0.032, 0.045, 3600.0, 340.0},
    {860.0, 2.83, 5.20, 0.090, 0.105, 2300.0, 230.0},
    {1120.0, 2.62, 4.60, 0.058, 0.075, 3000.0, 280.0},
    {720.0, 2.95, 5.55, 0.105, 0.120, 2000.0, 200.0},
}};

} // namespace

Track DominoFall(int variant, Random& random) {
    const DominoBody& body = Dominoes[static_cast<std::size_t>(std::clamp(variant, 0, 5))];
    Samples sound = Synth::Struck({{body.hz, 1.0, body.ring},
                                   {body.hz * body.second, 0.45, body.ring * 0.5},
                                   {body.hz * body.third, 0.18, body.ring * 0.3},
                                   {body.tableHz, 0.45, 0.035}},
                                  body.seconds, 0.0004);
    Synth::MixInto(sound, Synth::Click(random, body.clickHz, 0.004), 0.0, 0.55);
    Synth::Soften(sound, 9000.0);
    sound.resize(FramesFor(body.seconds));
    return Track::FromMono(sound);
}

Track BorderHit(int strength, Random& random) {
    // A ball landing on a padded rail: mostly a low, rounded thud. Harder hits start faster, sound
    // brighter and get a little contact click.
    const double s = std::clamp(strength, 0, 3);
    Samples thud = Synth::Glide(165.0 + 30.0 * s, 72.0 + 6.0 * s, 0.025, 0.2);
    Synth::Envelope(thud, 0.006 - 0.0015 * s, 0.13 + 0.02 * s);

    Samples rubber = Synth::Struck({{360.0 + 45.0 * s, 1.0, 0.05 + 0.01 * s}}, 0.2, 0.003);
    Synth::MixInto(thud, rubber, 0.0, 0.25 + 0.05 * s);

    Samples puff = Synth::Noise(random, 0.2);
    Synth::Filter(puff, Pass::Low, 450.0 + 450.0 * s, 0.7);
    Synth::Envelope(puff, 0.002, 0.04 + 0.012 * s);
    Synth::Normalise(puff);
    Synth::MixInto(thud, puff, 0.0, 0.25 + 0.12 * s);

    if (s >= 2) Synth::MixInto(thud, Synth::Click(random, 2200.0, 0.003), 0.0, 0.08 * (s - 1.0));
    Synth::Soften(thud, 3500.0 + 1200.0 * s);
    return Track::FromMono(thud);
}

Track WallHit(int strength, Random& random) {
    // A ball striking a solid block: a hollow wooden knock over a short thump.
    const double s = std::clamp(strength, 0, 3);
    Samples knock = Synth::Struck({{410.0 + 30.0 * s, 1.0, 0.09 + 0.02 * s},
                                   {1040.0 + 80.0 * s, 0.4 + 0.1 * s, 0.05},
                                   {2230.0 + 150.0 * s, 0.12 + 0.08 * s, 0.025}},
                                  0.24, 0.003 - 0.0008 * s);
    Samples thump = Synth::Glide(210.0, 85.0, 0.02, 0.24);
    Synth::Envelope(thump, 0.002, 0.1 + 0.02 * s);
    Synth::MixInto(knock, thump, 0.0, 0.6);
    Synth::MixInto(knock, Synth::Click(random, 2800.0, 0.005 + 0.002 * s), 0.0, 0.25 + 0.15 * s);
    Synth::Soften(knock, 4000.0 + 1500.0 * s);
    return Track::FromMono(knock);
}

Track Bomb(Random& random) {
    constexpr double Seconds = 1.25;
    // The boom: a sine dropping from 120 to under 40 Hz, gently saturated so that its harmonics carry
    // on small speakers.
    Samples boom = Synth::Glide(120.0, 36.0, 0.18, Seconds);
    Synth::Envelope(boom, 0.003, 1.0);
    for (double& x : boom)
        x = sm::Tanh(2.2 * x) / sm::Tanh(2.2);

    // The blast: noise whose low-pass closes from bright to dull within a few tenths of a second.
    Samples blast = Synth::Noise(random, Seconds);
    Synth::FilterSweep(
        blast, Pass::Low, [](double t) { return 140.0 + 3200.0 * sm::Exp(-t / 0.1); }, 0.7);
    Synth::Filter(blast, Pass::Low, 4000.0, 0.6); // keeps the hiss out of the first instant
    Synth::Envelope(blast, 0.002, 0.75);
    Synth::Normalise(blast);

    // The rumble that keeps rolling after the blast.
    Samples rumble = Synth::Noise(random, Seconds);
    Synth::Filter(rumble, Pass::Low, 90.0, 0.7);
    Synth::Filter(rumble, Pass::Low, 110.0, 0.7);
    Synth::Envelope(rumble, 0.03, 1.2);
    Synth::Normalise(rumble);

    Samples sound = boom;
    Synth::MixInto(sound, blast, 0.0, 0.6);
    Synth::MixInto(sound, rumble, 0.0, 0.45);

    // Debris: small pops, thinning out as the explosion dies down.
    for (int i = 0; i < 28; ++i) {
        const double t = 0.03 + 0.8 * random.Unit() * random.Unit();
        Samples pop = Synth::Struck({{random.Range(500.0, 1500.0), 1.0, 0.02}}, 0.03, 0.0005);
        Synth::MixInto(sound, pop, t, random.Range(0.04, 0.14) * (1.0 - t));
    }
    Synth::Soften(sound, 5000.0);
    sound.resize(FramesFor(Seconds));
    Synth::FadeEdges(sound, 0.0, 0.15);
    return Track::FromMono(sound);
}

} // namespace SoundGen::Sounds
