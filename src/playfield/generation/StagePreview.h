#pragma once

#include "playfield/SerializedGrid.h"
#include "playfield/generation/PreviewCanvas.h"

#include <string>
#include <vector>

namespace Playfield {
struct PieceRecords;
} // namespace Playfield

namespace Playfield::Generation {

// Draws a stage from above: +x to the right (the ball's end), +z downwards. The table, guide paths,
// obstacles and walls, crystals, the dominoes as oriented rectangles in their colours, and the ball at
// its start near the table's +x end.
class StagePreview {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 24.0f;
    static constexpr int MAX_SIDE = 4096; // a stage spread wider than this is drawn smaller
    // Where the camera service puts the ball: this far in from the table's +x end, on its middle line.
    static constexpr float BALL_INSET = 1.55561f;
    static constexpr float BALL_RADIUS = 0.35f;

    static PreviewCanvas Render(const SerializedGrid& stage, const PieceRecords& pieces,
                                float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    // One level of a catalogue on a level sheet: its title and its stages in play order.
    struct SheetLevel {
        std::string title;
        bool bonus = false;
        std::vector<SerializedGrid> stages;
        std::vector<std::string> names; // a caption per stage (its document's name)
    };
    // One row per level: the title above, then the stages from left to right, each numbered and named.
    static PreviewCanvas LevelSheet(const std::vector<SheetLevel>& levels, const PieceRecords& pieces,
                                    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    // Stages side by side in rows of `columns`, each drawn at the same scale, in the order given.
    static PreviewCanvas Sheet(const std::vector<SerializedGrid>& stages, const PieceRecords& pieces,
                               int columns, float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
};

} // namespace Playfield::Generation
