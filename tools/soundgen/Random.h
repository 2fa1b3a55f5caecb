#pragma once

#include <cstdint>
#include <string_view>

namespace SoundGen {

// PCG32: small, fast and exactly defined, so every run draws the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(0) {
        Next();
        state_ += seed;
        Next();
    }

    // Seeds from a name, so each clip has its own stream and editing one clip leaves the others alone.
    static Random ForName(std::string_view name) {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        return Random(hash);
    }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, 1).
    double Unit() { return Next() / 4294967296.0; }
    // Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    // Uniform in [-1, 1): white noise.
    double Bipolar() { return 2.0 * Unit() - 1.0; }
    // Uniform integer in [0, count).
    int Index(int count) { return static_cast<int>(Unit() * count); }

private:
    std::uint64_t state_;
};

} // namespace SoundGen
