#pragma once

#include "platform/core/Color.h"

namespace Playfield::Generation {

// A pixel position in a picture.
struct PixelPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const PixelPoint&) const = default;
};

// One pixel reached by the flood fill, with the node it was reached from (none for the start).
struct PathNode {
    const PathNode* PreviousNode = nullptr;
    Platform::Color Color;
    PixelPoint Pixel;
};

} // namespace Playfield::Generation
