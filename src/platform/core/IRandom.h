#pragma once

#include "platform/core/Vector3.h"

#include <cstdint>

namespace Platform {

// The random source. Behind an interface so tests and headless runs can seed or script it.
class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform float in [0, 1).
    virtual float Value() = 0;
    // Uniform int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Uniform point inside the unit sphere.
    Vector3 InsideUnitSphere();
};

// Deterministic generator (64-bit PCG-style LCG with xorshift output).
class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    float Value() override;
    int Range(int minInclusive, int maxExclusive) override;
    std::uint32_t NextU32();

private:
    std::uint64_t _state = 0;
};

} // namespace Platform
