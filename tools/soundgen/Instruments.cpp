/*
 * Builds mono notes by filling a sample buffer with decaying partials, a plucked string, noise or
 * computed sines, then shaping it in place. Except for the pad, a voice multiplies by velocity
 * last. Nothing is kept between calls but the state of the caller's generator, so the order in
 * which the random voices run decides their exact samples.
 */
#include "Instruments.h"

#include "StableMath.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace SoundGen::Instrument {

namespace sm = StableMath;
using Synth::Mode;

Samples Marimba(double hz, double velocity, Random& random) {
    // Tuned bar: the fourth and tenth partials of a marimba, the upper ones dying fast. Low bars ring
    // longer than high ones.
    const double ring = std::clamp(0.9 * sm::Pow(440.0 / hz, 0.5), 0.35, 1.4);
    // Velocity scales the upper partials here and the whole note at the end, so they follow its
    // square: at 0.5 the fundamental halves while the 3.93 partial falls to a quarter, which
    // darkens soft strokes.
    Samples note = Synth::Struck({{hz, 1.0, ring},
                                  {hz * 3.93, 0.35 * velocity, ring * 0.22},
                                  {hz * 9.2, 0.05 * velocity, ring * 0.07}},
                                 ring + 0.05, 0.0012);
    // Felt mallet: a few milliseconds of soft noise around the note.
    Samples mallet = Synth::Noise(random, 0.006);
    Synth::Filter(mallet, Synth::Pass::Band, std::min(hz * 2.0, 4000.0), 0.9);
    Synth::Envelope(mallet, 0.0005, 0.006);
    Synth::MixInto(note, mallet, 0.0, 0.25 * velocity);
    for (double& s : note)
        s *= velocity;
    return note;
}

Samples Glockenspiel(double hz, double velocity) {
    // An 880 Hz note rings for 1.6 s and a 1760 Hz one for about 1.21 s, before the limits apply.
    const double ring = std::clamp(1.6 * sm::Pow(880.0 / hz, 0.4), 0.5, 2.2);
    Samples note = Synth::Struck({{hz, 1.0, ring},
                                  {hz * 2.76, 0.28 * velocity, ring * 0.35},
                                  {hz * 5.40, 0.10 * velocity, ring * 0.15}},
                                 ring + 0.05, 0.0008);
    for (double& s : note)
        s *= velocity;
    return note;
}

Samples Pluck(double hz, double velocity, Random& random) {
    const double ring = std::clamp(1.2 * sm::Pow(220.0 / hz, 0.5), 0.4, 1.6);
    Samples note = Synth::PluckedString(hz, ring + 0.05, ring, 0.45 + 0.45 * velocity, random);
    Synth::Soften(note, 7000.0);
    Synth::FadeEdges(note, 0.0, 0.04);
    for (double& s : note)
        s *= velocity;
    return note;
}

Samples Bass(double hz, double seconds, double velocity) {
    Samples note =
        Synth::Struck({{hz, 1.0, 2.5}, {hz * 2.0, 0.35, 0.6}, {hz * 3.0, 0.18, 0.35}, {hz * 4.0, 0.06, 0.2}},
                      seconds + 0.08, 0.004);
    // The buffer runs 0.08 s past the held time, which leaves room for the 0.07 s release.
    Synth::Gate(note, 0.004, seconds, 0.07);
    for (double& s : note)
        s *= velocity;
    return note;
}

Samples Pad(double hz, double seconds, double detuneCents, Random& random) {
    const double tuned = hz * sm::Pow2(detuneCents / 1200.0);
    const double total = seconds + 0.6;
    Samples note(FramesFor(total), 0.0);
    for (int n = 1; n <= 6; ++n) {
        const double partial = tuned * n;
        // Partials rise with n, so the first one too high ends the loop: at 1000 Hz four are kept.
        // This also ends the random draws, so pitch affects how far the generator advances.
        if (partial > 4500.0) break;
        const double gain = 1.0 / sm::Pow(n, 1.7);
        // Random starting phases keep the partials from lining up into a peaky wave; the sine itself
        // comes from the undamped resonator recursion.
        const double phase = sm::TWO_PI * random.Unit();
        const double w = sm::TWO_PI * partial / Track::RATE;
        const double a = 2.0 * sm::Cos(w);
        // Seeds for sin(x + w) = 2 cos(w) sin(x) - sin(x - w). The two values must lie exactly one
        // sample apart, or the recursion yields another amplitude and phase.
        double previous = sm::Sin(phase - w);
        double current = sm::Sin(phase);
        for (double& s : note) {
            s += gain * current;
            const double next = a * current - previous;
            previous = current;
            current = next;
        }
    }
    Synth::Gate(note, 0.35, seconds, 0.55);
    Synth::Soften(note, 2200.0);
    return note;
}

Samples SoftLead(double hz, double seconds, double velocity) {
    const double total = seconds + 0.15;
    Samples note(FramesFor(total), 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / Track::RATE;
        // Vibrato depth is zero until 0.15 s, 0.003 at 0.275 s and the full 0.006 from 0.4 s on.
        const double depth = 0.006 * std::clamp((t - 0.15) / 0.25, 0.0, 1.0);
        const double bend = 1.0 + depth * sm::SinCycles(5.2 * t);
        const double x = sm::SinCycles(phase);
        note[i] = x + 0.22 * sm::SinCycles(2.0 * phase) + 0.08 * sm::SinCycles(3.0 * phase);
        // Phase is accumulated rather than computed from t, so a changing bend does not make the
        // wave jump. Dropping whole cycles leaves the harmonics intact because they use whole
        // multiples of it.
        phase += hz * bend / Track::RATE;
        phase -= std::floor(phase);
    }
    Synth::Gate(note, 0.02, seconds, 0.12);
    for (double& s : note)
        s *= velocity;
    return note;
}

Samples Kick(double velocity) {
    Samples kick = Synth::Glide(150.0, 50.0, 0.03, 0.32);
    Synth::Envelope(kick, 0.001, 0.32);
    Synth::FadeEdges(kick, 0.0, 0.03);
    for (double& s : kick)
        s *= velocity;
    return kick;
}

Samples Snap(double velocity, Random& random) {
    // A soft hand clap: three close bursts of mid-band noise, then a short tail.
    Samples clap = Synth::Silence(0.2);
    // Bursts start at 0, 9 and 18 ms, so the 12 ms ones overlap the next by 3 ms; the last ends at
    // 198 ms, inside the 200 ms buffer.
    for (int burst = 0; burst < 3; ++burst) {
        Samples part = Synth::Noise(random, burst == 2 ? 0.18 : 0.012);
        Synth::Envelope(part, 0.0008, burst == 2 ? 0.16 : 0.012);
        Synth::MixInto(clap, part, burst * 0.009, burst == 2 ? 1.0 : 0.7);
    }
    Synth::Filter(clap, Synth::Pass::Band, 1500.0, 1.1);
    Synth::Soften(clap, 4000.0);
    Synth::FadeEdges(clap, 0.0, 0.02);
    for (double& s : clap)
        s *= velocity;
    return clap;
}

Samples Shaker(double velocity, Random& random) {
    Samples shake = Synth::Noise(random, 0.09);
    Synth::Filter(shake, Synth::Pass::Band, 5500.0, 0.9);
    Synth::Soften(shake, 8000.0);
    Synth::Envelope(shake, 0.012, 0.07);
    Synth::FadeEdges(shake, 0.0, 0.01);
    for (double& s : shake)
        s *= velocity;
    return shake;
}

} // namespace SoundGen::Instrument
