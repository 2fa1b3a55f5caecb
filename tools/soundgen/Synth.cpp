/*
 * Generates raw mono sounds and shapes them in place. Generators size their buffer with FramesFor,
 * fill it sample by sample from a small recurrence or the random stream, and may finish with the
 * shapers below, as Click does with Filter, Envelope and Normalise. Nothing is shared between
 * calls except the caller's Random, so the order in which noise-based sounds are made decides
 * which numbers each one gets.
 */
#include "Synth.h"

#include "Filters.h"
#include "StableMath.h"

#include <algorithm>
#include <cmath>

namespace SoundGen::Synth {

namespace sm = StableMath;

namespace {
constexpr double DT = 1.0 / Track::RATE;
constexpr double HIGHEST_MODE = 12000.0;
} // namespace

Samples Struck(std::initializer_list<Mode> modes, double seconds, double attack) {
    Samples out(FramesFor(seconds), 0.0);
    for (const Mode& mode : modes) {
        if (mode.hz >= HIGHEST_MODE || mode.hz <= 0.0) continue;
        // Damped resonator recursion: y[n+1] = 2 r cos(w) y[n] - r^2 y[n-1] gives r^n sin(w n), a
        // decaying sine for three multiply-adds a sample.
        const double r = sm::DecayPerSample(mode.t60, Track::RATE);
        const double w = sm::TWO_PI * mode.hz * DT;
        const double a = 2.0 * r * sm::Cos(w);
        const double b = r * r;
        double previous = 0.0;
        // This is y[1], with y[0] = 0 in `previous`. The loop therefore starts at index 1 and
        // leaves sample 0 silent.
        double current = mode.gain * r * sm::Sin(w);
        for (std::size_t i = 1; i < out.size(); ++i) {
            out[i] += current;
            const double next = a * current - b * previous;
            previous = current;
            current = next;
        }
    }
    // A t60 of 1e9 seconds makes the decay factor practically 1, so only the attack takes effect;
    // the modes already carry their own decay.
    Envelope(out, attack, 1e9);
    return out;
}

Samples Glide(double fromHz, double toHz, double glide, double seconds) {
    Samples out(FramesFor(seconds), 0.0);
    double phase = 0.0;
    // The share of the remaining distance covered per sample; after `glide` seconds about 37% of
    // the interval is left.
    const double pull = 1.0 - sm::Exp(-DT / glide);
    double hz = fromHz;
    for (double& s : out) {
        s = sm::SinCycles(phase);
        phase += hz * DT;
        // Keeping the phase in [0, 1) stops it growing with the length of the sound and losing
        // precision.
        phase -= std::floor(phase);
        hz += (toHz - hz) * pull;
    }
    return out;
}

Samples Noise(Random& random, double seconds) {
    Samples out(FramesFor(seconds), 0.0);
    for (double& s : out)
        s = random.Bipolar();
    return out;
}

Samples Silence(double seconds) {
    return Samples(FramesFor(seconds), 0.0);
}

Samples Click(Random& random, double hz, double t60, double q) {
    Samples click = Noise(random, t60 + 0.002);
    Filter(click, Pass::Band, hz, q);
    Envelope(click, 0.0003, t60);
    // Comes last because both the filter and the envelope change the peak.
    Normalise(click);
    return click;
}

void Envelope(Samples& sound, double attack, double t60) {
    const double decay = sm::DecayPerSample(t60, Track::RATE);
    // At least one frame, so a zero attack does not divide by zero. Sample 0 is still multiplied
    // by 0.
    const double attackFrames = std::max(1.0, attack * Track::RATE);
    double level = 1.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double rise = std::min(1.0, static_cast<double>(i) / attackFrames);
        sound[i] *= rise * level;
        // The decay waits until the attack is complete, so -60 dB is reached `t60` after the end
        // of the attack, not after the start of the sound.
        if (rise >= 1.0) level *= decay;
    }
}

void Gate(Samples& sound, double attack, double hold, double release) {
    const double attackFrames = std::max(1.0, attack * Track::RATE);
    const double holdFrames = hold * Track::RATE;
    const double releaseFrames = std::max(1.0, release * Track::RATE);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double n = static_cast<double>(i);
        double gain = std::min(1.0, n / attackFrames);
        // The release multiplies the attack gain instead of replacing it, so a hold shorter than
        // the attack causes no jump. Once r is pinned at 1 the gain stays at 0.
        if (n > holdFrames) {
            const double r = std::min(1.0, (n - holdFrames) / releaseFrames);
            gain *= 0.5 + 0.5 * sm::Cos(sm::PI * r);
        }
        sound[i] *= gain;
    }
}

void FadeEdges(Samples& sound, double fadeIn, double fadeOut) {
    const std::size_t size = sound.size();
    // Both fades are limited to the sound's length; on a short sound they overlap and their gains
    // multiply.
    const std::size_t in = std::min(size, FramesFor(fadeIn));
    const std::size_t out = std::min(size, FramesFor(fadeOut));
    for (std::size_t i = 0; i < in; ++i)
        sound[i] *= 0.5 - 0.5 * sm::Cos(sm::PI * static_cast<double>(i) / static_cast<double>(in));
    for (std::size_t i = 0; i < out; ++i)
        sound[size - 1 - i] *=
            0.5 - 0.5 * sm::Cos(sm::PI * static_cast<double>(i) / static_cast<double>(out));
}

namespace {
double Pick(const StateVariableFilter::Output& o, Pass pass) {
    switch (pass) {
    case Pass::Low:
        return o.lowpass;
    case Pass::Band:
        return o.bandpass;
    case Pass::High:
        return o.highpass;
    }
    return o.lowpass;
}
} // namespace

void Filter(Samples& sound, Pass pass, double hz, double q) {
    StateVariableFilter filter(hz, q);
    for (double& s : sound)
        s = Pick(filter.Process(s), pass);
}

void FilterSweep(Samples& sound, Pass pass, const std::function<double(double)>& hzAt, double q) {
    StateVariableFilter filter(hzAt(0.0), q);
    // The frequency function receives seconds from the start of this sound, and is asked again
    // about every 0.36 ms.
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // Retuning every 16 samples is smooth enough for sweeps and keeps the cost down.
        if (i % 16 == 0) filter.Set(hzAt(static_cast<double>(i) * DT), q);
        sound[i] = Pick(filter.Process(sound[i]), pass);
    }
}

void Soften(Samples& sound, double hz) {
    OnePole filter(hz);
    for (double& s : sound)
        s = filter.Lowpass(s);
}

void MixInto(Samples& into, const Samples& sound, double start, double gain) {
    const std::size_t first = FramesFor(start);
    if (into.size() < first + sound.size()) into.resize(first + sound.size(), 0.0);
    for (std::size_t i = 0; i < sound.size(); ++i)
        into[first + i] += gain * sound[i];
}

void Normalise(Samples& sound, double peak) {
    double highest = 0.0;
    for (double s : sound)
        highest = std::max(highest, std::abs(s));
    // Silence or an empty sound is left as it is, which avoids dividing by zero.
    if (highest <= 0.0) return;
    for (double& s : sound)
        s *= peak / highest;
}

Samples PluckedString(double hz, double seconds, double t60, double brightness, Random& random) {
    // The two-point average in the loop adds half a sample of delay; an all-pass supplies the fraction
    // that a whole-sample delay line cannot, which keeps high notes in tune.
    const double period = Track::RATE / hz;
    // At 440 Hz the period is about 100.23 samples: length 99, fraction 0.73, coefficient 0.16.
    // Subtracting 0.6 keeps the fraction between 0.1 and 1.1 for periods of 2.6 samples or more,
    // and so the coefficient well inside -1..1.
    const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(period - 0.6)));
    const double fraction = period - 0.5 - static_cast<double>(length);
    const double allpass = (1.0 - fraction) / (1.0 + fraction);
    // Loss per trip round the line: t60 * RATE / period trips multiply up to a factor of 1/1000.
    const double loopGain = sm::Exp(-6.907755278982137 * period / (t60 * Track::RATE));

    Samples line(length);
    OnePole colour(300.0 + 9000.0 * brightness * brightness);
    double mean = 0.0;
    for (double& s : line) {
        s = colour.Lowpass(random.Bipolar());
        mean += s;
    }
    // The averaging in the loop passes a constant offset unchanged, so it would linger under the
    // string; removing the mean starts the line without one.
    mean /= static_cast<double>(length);
    for (double& s : line)
        s -= mean;

    Samples out(FramesFor(seconds), 0.0);
    std::size_t index = 0;
    double previous = 0.0, apIn = 0.0, apOut = 0.0;
    for (double& s : out) {
        // The slot is read before it is overwritten, which makes the delay exactly `length`
        // samples. The value written back has been averaged, damped and passed through the
        // all-pass.
        const double y = line[index];
        s = y;
        const double averaged = loopGain * 0.5 * (y + previous);
        previous = y;
        apOut = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        line[index] = apOut;
        index = (index + 1) % length;
    }
    Envelope(out, 0.001, 1e9);
    return out;
}

} // namespace SoundGen::Synth
