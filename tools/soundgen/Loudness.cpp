/*
 * Averages block powers in passes that each narrow the list: all blocks, those near enough to the
 * loudest, then those near enough to the mean. Averages use linear power; decibels serve the gates
 * and the result.
 */
#include "Loudness.h"

#include "StableMath.h"

#include <algorithm>
#include <vector>

namespace SoundGen {

namespace {
constexpr double BLOCK_SECONDS = 0.020;
constexpr double HOP_SECONDS = 0.010;
constexpr double SILENCE_GATE_DB = -60.0; // under the loudest block
constexpr double NOTHING_DB = -200.0;
constexpr double RELATIVE_GATE_DB = -10.0;

double PowerDb(double power) {
    return 10.0 * StableMath::Log(power) / StableMath::LN10;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}
} // namespace

double LoudnessDb(const Track& track) {
    const std::size_t frames = track.Frames();
    // Shrinking the block to a short clip makes the loop below run once, so the search for the
    // loudest block has an element to find.
    const std::size_t block = std::min(frames, FramesFor(BLOCK_SECONDS));
    const std::size_t hop = std::max<std::size_t>(1, FramesFor(HOP_SECONDS));
    if (block == 0) return NOTHING_DB;
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0.0;
        for (int c = 0; c < track.Channels(); ++c)
            for (std::size_t i = start; i < start + block; ++i)
                sum += track.Channel(c)[i] * track.Channel(c)[i];
        powers.push_back(sum / static_cast<double>(block));
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0.0) return NOTHING_DB;
    std::vector<double> loud;
    for (double p : powers)
        if (PowerDb(p) > PowerDb(loudest) + SILENCE_GATE_DB) loud.push_back(p);
    // Powers 1, 0.5, 0.05 and 1e-7 lose the last to the silence gate; the mean 0.517 puts this
    // gate at 0.0517, dropping 0.05, and the remaining mean 0.75 reads -1.25 dB.
    const double gate = PowerDb(Mean(loud)) + RELATIVE_GATE_DB;
    std::vector<double> kept;
    for (double p : loud)
        if (PowerDb(p) > gate) kept.push_back(p);
    return PowerDb(Mean(kept));
}

} // namespace SoundGen
