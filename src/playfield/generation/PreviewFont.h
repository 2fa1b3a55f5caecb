#pragma once

#include "platform/core/Color.h"

#include <string_view>

namespace Playfield::Generation {

class PreviewCanvas;

// A 5x7 pixel font for the labels of the editor's previews: capital letters (small ones are drawn as
// capitals), digits and a few signs; any other character leaves a blank.
class PreviewFont {
public:
    static constexpr int GLYPH_WIDTH = 5;
    static constexpr int GLYPH_HEIGHT = 7;
    static constexpr int ADVANCE = GLYPH_WIDTH + 1; // in font pixels

    // Width in canvas pixels of `text` drawn `scale` canvas pixels per font pixel.
    static int Width(std::string_view text, int scale);
    // Draws `text` with its top-left corner at (x, y); clipped to the canvas.
    static void Draw(PreviewCanvas& canvas, int x, int y, std::string_view text, int scale,
                     Platform::Color color);
};

} // namespace Playfield::Generation
