/*
 * Fills outward from a start pixel in rounds over pixels that match its colour. FindPath resets
 * the state, plants the root and repeats Expand until a round adds nothing. _nodes owns the nodes,
 * while _graph, _border and _byPixel only point into it, so pointers from an earlier search end
 * with the next FindPath.
 */
#include "playfield/generation/PicturePathFinder.h"

#include "platform/render/Texture.h"

namespace Playfield::Generation {

void PicturePathFinder::FindPath(PixelPoint startingPoint, const Platform::Texture& texture) {
    _texture = &texture;
    _firstPoint = startingPoint;
    _width = texture.Width();
    _height = texture.Height();
    _nodes.clear();
    _graph.clear();
    _border.clear();
    _byPixel.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), nullptr);
    // The root takes its colour from the start pixel even when that lies outside (the texture clamps).
    const PathNode& root = _nodes.emplace_back(
        PathNode{nullptr, texture.GetPixel(startingPoint.x, startingPoint.y), startingPoint});
    _graph.push_back(&root);
    _border.push_back(&root);
    if (Inside(startingPoint)) _byPixel[IndexOf(startingPoint)] = &root;
    while (Expand()) {
    }
}

// A root outside the picture has no slot in _byPixel, so only the scan of _graph can find it.
// Before the first search both sizes are zero and the result is null.
const PathNode* PicturePathFinder::NodeAt(PixelPoint pixel) const {
    if (Inside(pixel)) return _byPixel[IndexOf(pixel)];
    for (const PathNode* n : _graph)
        if (n->Pixel == pixel) return n;
    return nullptr;
}

bool PicturePathFinder::Expand() {
    static constexpr PixelPoint offsets[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                             {0, -1},  {1, 1},  {1, 0},  {1, -1}};
    const std::vector<const PathNode*> border = std::move(_border);
    _border.clear();
    bool added = false;
    for (const PathNode* n : border)
        for (PixelPoint o : offsets) {
            const PixelPoint p{n->Pixel.x + o.x, n->Pixel.y + o.y};
            // Pixels are claimed as soon as they are reached, so two border nodes sharing a
            // neighbour give it one node, linked to whichever came first.
            if (!Inside(p) || _byPixel[IndexOf(p)] != nullptr) continue;
            if (!(_texture->GetPixel(p.x, p.y) == n->Color)) continue;
            const PathNode& node = _nodes.emplace_back(PathNode{n, n->Color, p});
            _byPixel[IndexOf(p)] = &node;
            _graph.push_back(&node);
            _border.push_back(&node);
            added = true;
        }
    return added;
}

bool PicturePathFinder::Inside(PixelPoint p) const {
    return p.x >= 0 && p.x < _width && p.y >= 0 && p.y < _height;
}

size_t PicturePathFinder::IndexOf(PixelPoint p) const {
    // Row by row: in a picture 10 wide, pixel (3, 2) has index 23. The pixel must be Inside.
    return static_cast<size_t>(p.y) * static_cast<size_t>(_width) + static_cast<size_t>(p.x);
}

} // namespace Playfield::Generation
