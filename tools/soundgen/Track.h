#pragma once

#include <cstddef>
#include <vector>

namespace SoundGen {

using Samples = std::vector<double>;

// A clip being built: one or two channels of samples at the output rate. A looping track wraps
// anything mixed past its end round to its start, so tails of the last notes ring into the first bar
// and the loop has no seam.
class Track {
public:
    static constexpr int RATE = 44100;

    Track(double seconds, int channels, bool loops = false);
    static Track FromMono(const Samples& sound);

    int Channels() const { return static_cast<int>(channels_.size()); }
    std::size_t Frames() const { return channels_.front().size(); }
    double Seconds() const { return static_cast<double>(Frames()) / RATE; }
    bool Loops() const { return loops_; }
    Samples& Channel(int channel) { return channels_[static_cast<std::size_t>(channel)]; }
    const Samples& Channel(int channel) const { return channels_[static_cast<std::size_t>(channel)]; }

    // Adds a mono sound starting at `start` seconds, scaled and panned (-1 left .. 1 right, equal power;
    // a mono track ignores the pan). Samples falling outside a non-looping track are dropped.
    void Mix(const Samples& sound, double start, double gain = 1.0, double pan = 0.0);
    // Adds a track with the same channel count starting at `start` seconds.
    void Mix(const Track& other, double start, double gain = 1.0);
    void Scale(double gain);
    double Peak() const;

private:
    void Add(int channel, long long frame, double value);

    std::vector<Samples> channels_;
    bool loops_;
};

// Whole number of frames for a time in seconds.
std::size_t FramesFor(double seconds);

} // namespace SoundGen
