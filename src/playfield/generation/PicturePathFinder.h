#pragma once

#include "playfield/generation/IPathFinder.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace Playfield::Generation {

// Breadth-first flood fill over the pixels of the start pixel's colour, eight neighbours each, so the
// graph is a tree whose links run back to the start: dominoes turned along it fall in a chain from there.
class PicturePathFinder : public IPathFinder {
public:
    void FindPath(PixelPoint startingPoint, const Platform::Texture& texture) override;
    const std::vector<const PathNode*>& Graph() const override { return _graph; }
    PixelPoint StartPoint() const { return _firstPoint; }
    // The node at a pixel, or none.
    const PathNode* NodeAt(PixelPoint pixel) const;

private:
    // One round: every node of the border offers its unvisited neighbours of its own colour.
    bool Expand();
    bool Inside(PixelPoint p) const;
    std::size_t IndexOf(PixelPoint p) const;

    const Platform::Texture* _texture = nullptr;
    std::vector<const PathNode*> _border;
    std::vector<const PathNode*> _graph;
    PixelPoint _firstPoint;
    std::deque<PathNode> _nodes;           // storage; a deque keeps the nodes where they are
    std::vector<const PathNode*> _byPixel; // graph membership by pixel, so a lookup costs nothing
    int _width = 0;
    int _height = 0;
};

} // namespace Playfield::Generation
