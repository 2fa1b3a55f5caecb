#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <vector>

namespace Playfield::Generation {

// A small software rasteriser for the editor's top-down previews: filled convex polygons and discs
// with 4x4 supersampled edges, thick lines, and copies of other canvases. Rows run from the top.
class PreviewCanvas {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    PreviewCanvas(int width, int height, Platform::Color background);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    Platform::Color PixelAt(int x, int y) const;

    // Corners in order (either winding); blended by coverage and the colour's alpha.
    void FillPolygon(const std::vector<Point>& corners, Platform::Color color);
    void FillRect(Point centre, Point axisX, Point axisY, Platform::Color color);
    void FillDisc(Point centre, float radius, Platform::Color color);
    void DrawLine(Point a, Point b, float thickness, Platform::Color color);
    // Copies another canvas with its top-left corner at (x, y), clipped to this one.
    void Blit(const PreviewCanvas& source, int x, int y);

private:
    void Blend(int x, int y, Platform::Color color, float coverage);

    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
};

} // namespace Playfield::Generation
