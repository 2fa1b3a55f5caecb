#pragma once

#include "playfield/generation/PathNode.h"

#include <vector>

namespace Platform {
class Texture;
}

namespace Playfield::Generation {

// Finds paths over a picture's pixels from a starting pixel.
class IPathFinder {
public:
    virtual ~IPathFinder() = default;
    virtual void FindPath(PixelPoint startingPoint, const Platform::Texture& texture) = 0;
    // The nodes in the order they were found; each points back towards the start.
    virtual const std::vector<const PathNode*>& Graph() const = 0;
};

} // namespace Playfield::Generation
