#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Pixels of the texture rounded rectangles are cut from: a white square with round, anti-aliased
// corners of the given radius and a two-pixel opaque middle, meant to be 9-sliced at the radius.
class RoundedCornerTexture {
public:
    static constexpr int DEFAULT_RADIUS = 32;
    static int SizeFor(int radius) { return radius * 2 + 2; }
    // RGBA8 rows from the top; returns the width (= height).
    static int Generate(int radius, std::vector<std::uint8_t>& rgba);
};

} // namespace Platform
