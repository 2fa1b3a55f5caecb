#include "Mastering.h"

#include "Filters.h"
#include "Loudness.h"
#include "StableMath.h"
#include "Synth.h"

#include <cstdio>
#include <stdexcept>

namespace SoundGen {

namespace {

// Runs `step` over the samples in place; a loop is run twice round, keeping the second pass, so any
// filter state has settled when the seam comes by.
template <class Step>
void Filtered(Samples& samples, bool loops, Step step) {
    const int passes = loops ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (double& s : samples) {
            const double out = step(s);
            if (keep) s = out;
        }
    }
}

// First-order DC blocker around 16 Hz, far below anything the clips should contain.
void RemoveDc(Samples& samples, bool loops) {
    const double pole = 1.0 - StableMath::TWO_PI * 16.0 / Track::RATE;
    double previousIn = 0.0, previousOut = 0.0;
    Filtered(samples, loops, [&](double s) {
        const double out = s - previousIn + pole * previousOut;
        previousIn = s;
        previousOut = out;
        return out;
    });
}

// First-order high shelf: adds a share of everything above the corner.
void LiftPresence(Samples& samples, bool loops, double amount) {
    OnePole split(2500.0);
    Filtered(samples, loops, [&](double s) { return s + amount * split.Highpass(s); });
}

} // namespace

void Master(Track& track, const MasterSettings& settings) {
    for (int c = 0; c < track.Channels(); ++c) {
        RemoveDc(track.Channel(c), track.Loops());
        if (settings.presence > 0.0) LiftPresence(track.Channel(c), track.Loops(), settings.presence);
        if (!track.Loops()) Synth::FadeEdges(track.Channel(c), settings.fadeIn, settings.fadeOut);
    }
    const double peak = track.Peak();
    if (peak <= 0.0) return;
    if (!settings.loudnessDb) {
        track.Scale(StableMath::DbToGain(settings.peakDb) / peak);
        return;
    }
    track.Scale(StableMath::DbToGain(*settings.loudnessDb - LoudnessDb(track)));
    // A hair of slack for the rounding of the gain.
    if (track.Peak() > StableMath::DbToGain(settings.peakDb) * (1.0 + 1e-9)) {
        char line[160];
        std::snprintf(line, sizeof line, "at a loudness of %.1f dB its peak is %.2f dBFS, above %.1f dBFS",
                      *settings.loudnessDb, 20.0 * StableMath::Log(track.Peak()) / StableMath::LN10,
                      settings.peakDb);
        throw std::runtime_error(line);
    }
}

} // namespace SoundGen
