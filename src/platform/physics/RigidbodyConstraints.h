#pragma once

#include <cstdint>

namespace Platform {

// The axes a rigid body is held on: combine with |, test with HasAll/HasAny. The values are the bits of
// the stored mask (position x/y/z = 2/4/8, rotation x/y/z = 16/32/64; 96 freezes rotation about y and
// z), so a mask written as an int converts both ways unchanged.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// Only the six axes: the complement never sets a bit the mask has no meaning for.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) &
                                             static_cast<std::uint8_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
// Every axis of `flags` is held.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}
// At least one axis of `flags` is held.
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) != RigidbodyConstraints::None;
}

// The stored int form. Bits that name no axis are dropped.
constexpr RigidbodyConstraints ConstraintsFromMask(int mask) {
    return static_cast<RigidbodyConstraints>(mask & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr int ConstraintsMask(RigidbodyConstraints constraints) {
    return static_cast<int>(constraints);
}

} // namespace Platform
