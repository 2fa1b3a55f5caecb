/*
 * Feeds the averaged channels of a send track through banks of delay lines and adds the result to
 * another track. Each output channel owns its bank, whose contents persist from sample to sample
 * and, on a looping track, from the first pass into the second. All banks receive the same input,
 * so the wet channels differ only through their delay lengths.
 */
#include "Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace SoundGen {

namespace {

constexpr std::array<std::size_t, 8> CombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> AllpassLengths{556, 441, 341, 225};
constexpr std::size_t STEREO_SPREAD = 23;
constexpr double INPUT_GAIN = 0.015;

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : buffer_(length, 0.0), feedback_(feedback), damping_(damping) {}
    double Process(double input) {
        const double output = buffer_[index_];
        // A one-pole low-pass inside the loop, so highs lose more on every trip round the buffer.
        // The setting 0.5 arrives here as 0.2: 0.8 of the new output plus 0.2 of the old store.
        store_ = output * (1.0 - damping_) + store_ * damping_;
        buffer_[index_] = input + store_ * feedback_;
        index_ = (index_ + 1) % buffer_.size();
        return output;
    }

private:
    std::vector<double> buffer_;
    double feedback_, damping_;
    double store_ = 0.0;
    std::size_t index_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : buffer_(length, 0.0) {}
    double Process(double input) {
        const double delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5;
        index_ = (index_ + 1) % buffer_.size();
        return delayed - input;
    }

private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
};

class Channel {
public:
    Channel(std::size_t spread, const ReverbSettings& settings) {
        // Maps room 0..1 to 0.7..0.98; the default 0.6 gives 0.868. The gain must stay below 1 or
        // the tail would never die away.
        const double feedback = 0.7 + 0.28 * settings.room;
        const double damping = 0.4 * settings.damping;
        for (std::size_t length : CombLengths)
            combs_.emplace_back(length + spread, feedback, damping);
        for (std::size_t length : AllpassLengths)
            allpasses_.emplace_back(length + spread);
    }
    double Process(double input) {
        // The combs run in parallel on the same input; the all-passes then run in series on their
        // sum.
        double sum = 0.0;
        for (Comb& comb : combs_)
            sum += comb.Process(input);
        for (Allpass& allpass : allpasses_)
            sum = allpass.Process(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

} // namespace

void AddReverb(Track& track, const Track& send, const ReverbSettings& settings) {
    const std::size_t frames = track.Frames();
    const int passes = track.Loops() ? 2 : 1;
    std::vector<Channel> channels;
    for (int c = 0; c < track.Channels(); ++c)
        channels.emplace_back(c == 0 ? 0 : STEREO_SPREAD, settings);

    for (int pass = 0; pass < passes; ++pass) {
        // The discarded pass still has to run in full, because it charges the delay lines.
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            double input = 0.0;
            for (int c = 0; c < send.Channels(); ++c)
                input += send.Channel(c)[i];
            input *= INPUT_GAIN / send.Channels();
            for (int c = 0; c < track.Channels(); ++c) {
                const double wet = channels[static_cast<std::size_t>(c)].Process(input);
                if (keep) track.Channel(c)[i] += settings.wet * wet;
            }
        }
    }
}

// The track does not loop, so whatever part of the tail lies beyond `seconds` is cut off.
Track Reverberated(const Samples& dry, double seconds, const ReverbSettings& settings) {
    Track track(seconds, 1);
    track.Mix(dry, 0.0);
    const Track send = track;
    AddReverb(track, send, settings);
    return track;
}

} // namespace SoundGen
