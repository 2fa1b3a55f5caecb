#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace TestSupport {

// How loud a sound is, in dB relative to a full-scale square wave: the mean power of its 20 ms blocks
// (10 ms apart), leaving out near-silent blocks (60 dB under the loudest) and those more than 10 dB
// under the mean of the rest, as broadcast loudness meters gate theirs. The clips are levelled by the
// same measure (tools/soundgen/Loudness.h); this one reads what comes out of the mixer.
// `samples` are one channel at `rate`.
inline double LoudnessDb(const std::vector<float>& samples, int rate) {
    const std::size_t block = std::min(samples.size(), static_cast<std::size_t>(0.020 * rate + 0.5));
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(0.010 * rate + 0.5));
    if (block == 0) return -200.0;
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= samples.size(); start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + block; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        powers.push_back(sum / static_cast<double>(block));
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0.0) return -200.0;
    auto db = [](double power) { return 10.0 * std::log10(power); };
    auto meanOver = [&](double gateDb) {
        double sum = 0.0;
        int n = 0;
        for (double p : powers)
            if (p > 0.0 && db(p) > gateDb) {
                sum += p;
                ++n;
            }
        return sum / n;
    };
    const double ungated = meanOver(db(loudest) - 60.0);
    return db(meanOver(db(ungated) - 10.0));
}

} // namespace TestSupport
