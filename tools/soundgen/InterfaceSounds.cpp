#include "Sounds.h"

#include "StableMath.h"
#include "Synth.h"

#include <algorithm>
#include <array>

namespace SoundGen::Sounds {

namespace sm = StableMath;
using Synth::Pass;

Track Button(Random& random) {
    // A soft bubble pop: a short sine sweeping up an octave over a little wooden tick.
    Samples pop = Synth::Glide(480.0, 1000.0, 0.018, 0.09);
    Synth::Envelope(pop, 0.0015, 0.06);
    Samples body = Synth::Struck({{300.0, 1.0, 0.03}}, 0.09, 0.001);
    Synth::MixInto(pop, body, 0.0, 0.3);
    Synth::MixInto(pop, Synth::Click(random, 3000.0, 0.002), 0.0, 0.05);
    Synth::Soften(pop, 5000.0);
    return Track::FromMono(pop);
}

Track Error(Random& /*random*/) {
    // Two low buzzes, the second a little lower. The tone is a rounded pulse (odd harmonics falling
    // steeply) with a fast flutter, which reads as a buzz; the low-pass and the quick decay keep it from
    // rasping.
    Samples sound = Synth::Silence(0.36);
    constexpr std::array<double, 2> Pitches{50.0, 47.0}; // D3, B2
    for (std::size_t b = 0; b < Pitches.size(); ++b) {
        const double hz = sm::MidiToHz(Pitches[b]);
        Samples buzz = Synth::Silence(0.14);
        for (int n = 1; n <= 9; n += 2)
            Synth::MixInto(buzz, Synth::Struck({{hz * n, 1.0 / sm::Pow(n, 1.5), 1e3}}, 0.14, 0.0), 0.0);
        for (std::size_t i = 0; i < buzz.size(); ++i)
            buzz[i] *= 1.0 - 0.3 * (0.5 + 0.5 * sm::SinCycles(32.0 * static_cast<double>(i) / Track::RATE));
        Synth::Envelope(buzz, 0.006, 0.6);
        Synth::Gate(buzz, 0.006, 0.1, 0.035);
        Synth::MixInto(sound, buzz, 0.18 * static_cast<double>(b));
    }
    Synth::Soften(sound, 2000.0);
    return Track::FromMono(sound);
}

Track BallStart(Random& random) {
    // Air rushing past: noise through a resonant band-pass that swings up and back down, with a
    // darker layer underneath for weight.
    constexpr double Seconds = 0.48;
    Samples whoosh = Synth::Noise(random, Seconds);
    Synth::FilterSweep(
        whoosh, Pass::Band,
        [](double t) {
            const double bump = sm::Sin(sm::PI * std::min(1.0, t / 0.42));
            return 380.0 + 1500.0 * bump * bump;
        },
        1.6);
    Samples air = Synth::Noise(random, Seconds);
    Synth::Filter(air, Pass::Low, 420.0, 0.7);
    Synth::Normalise(air);
    Synth::Normalise(whoosh);
    Synth::MixInto(whoosh, air, 0.0, 0.45);
    Synth::Filter(whoosh, Pass::Low, 4500.0, 0.6); // no hiss on top
    // Swells in over a tenth of a second, then trails away.
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const double t = static_cast<double>(i) / Track::RATE;
        const double rise = std::min(1.0, t / 0.11);
        whoosh[i] *= rise * rise * (t < 0.11 ? 1.0 : sm::Exp(-(t - 0.11) / 0.1));
    }
    Synth::Soften(whoosh, 5000.0);
    return Track::FromMono(whoosh);
}

Track Crate(Random& random) {
    // A wooden box bursting open: a hollow knock, the crack of boards and a few splinters.
    Samples sound = Synth::Struck(
        {{190.0, 1.0, 0.12}, {430.0, 0.6, 0.08}, {870.0, 0.35, 0.05}, {1650.0, 0.18, 0.03}}, 0.45, 0.001);
    Samples crack = Synth::Noise(random, 0.12);
    Synth::Filter(crack, Pass::Band, 1400.0, 0.8);
    Synth::Envelope(crack, 0.0005, 0.08);
    Synth::Normalise(crack);
    Synth::MixInto(sound, crack, 0.0, 0.7);
    for (int i = 0; i < 6; ++i)
        Synth::MixInto(sound, Synth::Click(random, random.Range(1800.0, 3000.0), 0.006),
                       random.Range(0.02, 0.2), random.Range(0.15, 0.3));
    Synth::Soften(sound, 6000.0);
    return Track::FromMono(sound);
}

Track CloseChest(Random& random) {
    // A lid dropping shut: a soft, short wooden thock.
    Samples sound = Synth::Struck({{150.0, 1.0, 0.1}, {360.0, 0.5, 0.06}, {780.0, 0.2, 0.035}}, 0.3, 0.002);
    Samples thump = Synth::Glide(120.0, 70.0, 0.02, 0.3);
    Synth::Envelope(thump, 0.002, 0.12);
    Synth::MixInto(sound, thump, 0.0, 0.7);
    Synth::MixInto(sound, Synth::Click(random, 900.0, 0.03), 0.0, 0.2);
    Synth::Soften(sound, 3500.0);
    return Track::FromMono(sound);
}

} // namespace SoundGen::Sounds
