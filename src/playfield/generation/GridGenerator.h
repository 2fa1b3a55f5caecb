#pragma once

#include "platform/core/Color.h"
#include "playfield/generation/GridGeneratorBase.h"
#include "playfield/generation/PicturePathFinder.h"

#include <memory>

namespace Platform {
class ObjectTemplate;
class Texture;
} // namespace Platform

namespace Playfield::Generation {

// Lays a width x height block of dominoes under cellsParent, optionally coloured by a picture (its
// transparent pixels leave gaps) and turned along the flood fill of the picture from pixel (0, 0), so
// that the region of that pixel's colour falls in a chain from the corner.
class GridGenerator : public GridGeneratorBase {
public:
    const Platform::ObjectTemplate* cellPrefab = nullptr;
    Platform::Transform* cellsParent = nullptr;
    int width = 0;  // columns, along x
    int height = 0; // rows, along z
    float spacingX = 1.0f;
    float spacingY = 1.0f;
    float angle = 0.0f; // degrees about +y
    Platform::Color dominoColor = Platform::Color::White();
    bool pathFinding = false;
    std::shared_ptr<const Platform::Texture> picture;

    // Always empty: the dominoes are found under cellsParent.
    std::vector<Cell*> GenerateGrid() override;
    Platform::Transform* CellsParent() const override { return cellsParent; }

    // Nearest-neighbour rescale; a size of 0 or less gives nothing.
    static std::shared_ptr<Platform::Texture> Resize(const Platform::Texture& source, int newWidth,
                                                     int newHeight);
    // Pixels whose alpha is below one half leave a gap.
    static bool PlacesDomino(Platform::Color pixel) { return !(pixel.a < 0.5f); }
    // The path finder of the last run with a picture (none before).
    const PicturePathFinder* PathFinder() const { return _pathFinder.get(); }

private:
    std::unique_ptr<PicturePathFinder> _pathFinder;
};

} // namespace Playfield::Generation
