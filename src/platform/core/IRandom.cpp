/*
 * Seeded random draws: NextU32 advances the 64-bit state once, and Value and Range each take one
 * draw, so equal seeds and call order repeat results.
 */
#include "platform/core/IRandom.h"

namespace Platform {

Vector3 IRandom::InsideUnitSphere() {
    // Rejecting the cube's corners keeps points uniform, at a varying number of draws.
    for (;;) {
        Vector3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

void SeededRandom::Seed(std::uint64_t seed) {
    _state = 0;
    NextU32();
    _state += seed;
    NextU32();
}

std::uint32_t SeededRandom::NextU32() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float SeededRandom::Value() {
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened because the span can overflow int. Range(3, 7) with draw 10: 3 + 10 % 4 = 5.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU32() % span));
}

} // namespace Platform
