/*
 * Turns a serialized stage into a picture seen from above. Render measures the stage's extent in
 * world x and z, settles the pixels per unit, makes a canvas of that size and has Draw paint the
 * pieces back to front through a Painter, which converts world units to pixels. Sizes and colours
 * of tables and blocks are looked up by name in the piece records. Sheet and LevelSheet first run
 * Render for each stage, since the largest tile sets the size of a place in the grid, and then
 * copy the tiles onto one larger canvas.
 */
#include "playfield/generation/StagePreview.h"

#include "platform/core/Quaternion.h"
#include "playfield/PlayPieceTemplates.h"
#include "playfield/PlayfieldTemplates.h"
#include "playfield/generation/PreviewFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Playfield::Generation {

using Platform::Color;
using Platform::Vector3;

namespace {

constexpr Color BACKDROP{0.13f, 0.14f, 0.18f, 1.0f};
constexpr Color OUTLINE{0.1f, 0.1f, 0.12f, 0.85f};
constexpr Color GUIDE_COLOR{0.2f, 0.35f, 0.95f, 0.9f};
// In world units, added on each side: a table 10 wide gives a picture 11.5 units wide when nothing
// reaches beyond its edge.
constexpr float MARGIN = 0.75f;

// Names are compared in lower case, so the literals in DrawPlayPiece have to stay in lower case
// too. The unsigned char parameter matters: std::tolower is undefined for a negative char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Searches again from the start after each erase, so "Key(Clone)(Clone)" becomes "Key". The 7 is
// the length of "(Clone)" and has to change with it.
std::string WithoutClone(std::string name) {
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;)
        name.erase(at, 7);
    return name;
}

// A stage that names no table gets "TableMain". The result points into pieces.tables, or is null
// for an unknown name; Extent then goes by the pieces alone, and Draw leaves out both table and
// ball.
const PieceRecords::Table* FindTable(const SerializedGrid& stage, const PieceRecords& pieces) {
    const std::string name = Lower(stage.tablePrefab.empty() ? "TableMain" : WithoutClone(stage.tablePrefab));
    for (const auto& t : pieces.tables)
        if (Lower(t.name) == name) return &t;
    return nullptr;
}

// Points into pieces.obstacles; on null, Draw falls back on a box of one unit.
const PieceRecords::Block* FindBlock(const std::string& prefabName, const PieceRecords& pieces) {
    const std::string name = Lower(WithoutClone(prefabName));
    for (const auto& b : pieces.obstacles)
        if (Lower(b.name) == name) return &b;
    return nullptr;
}

// Starts inside out, with each minimum above its maximum, so the first accepted Add sets all four
// sides and Empty needs no flag of its own.
struct Bounds {
    float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();
    void Add(float x, float z, float r = 0.0f) {
        // A NaN or a position far off the table would stretch the extent until the rest of the
        // stage shrank to nothing, so such a point doesn't count.
        if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 1e5f || std::fabs(z) > 1e5f) return;
        minX = std::min(minX, x - r);
        maxX = std::max(maxX, x + r);
        minZ = std::min(minZ, z - r);
        maxZ = std::max(maxZ, z + r);
    }
    bool Empty() const { return minX > maxX; }
};

// The stage's extent on the table, in world x and z.
Bounds Extent(const SerializedGrid& stage, const PieceRecords& pieces) {
    Bounds b;
    if (const auto* t = FindTable(stage, pieces)) {
        b.Add(-t->size.x * 0.5f, -t->size.z * 0.5f);
        b.Add(t->size.x * 0.5f, t->size.z * 0.5f);
    }
    // Positions are centres, so each kind adds a fixed radius as room for its shape, whatever its
    // real size or rotation. A cell's coords.y is its world z.
    for (const auto& c : stage.cells)
        b.Add(c.coords.x, c.coords.y, 0.3f);
    for (const auto& c : stage.crystals)
        b.Add(c.position.x, c.position.z, 0.4f);
    for (const auto& o : stage.obstacles)
        b.Add(o.position.x, o.position.z, 1.0f);
    for (const auto& path : stage.trajectories)
        for (const auto& p : path.points)
            b.Add(p.pos.x, p.pos.z, 0.2f);
    // With nothing to measure, a square from -1 to 1 is used: 3.5 units with the margin, or 84
    // pixels at 24 per unit. The extent therefore has a positive width and depth, which FitScale
    // needs for its division.
    if (b.Empty()) {
        b.Add(-1.0f, -1.0f);
        b.Add(1.0f, 1.0f);
    }
    b.minX -= MARGIN;
    b.maxX += MARGIN;
    b.minZ -= MARGIN;
    b.maxZ += MARGIN;
    return b;
}

// A scale that is zero, negative or not finite is replaced by the default; the longer side then
// decides whether it must shrink.
float FitScale(const Bounds& b, float pixelsPerUnit) {
    float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit
                                                                     : StagePreview::DEFAULT_PIXELS_PER_UNIT;
    const float side = std::max(b.maxX - b.minX, b.maxZ - b.minZ);
    // A stage 200 units long at 24 pixels per unit would need 4800 pixels, so its scale drops to
    // 4096 / 200 = 20.48.
    if (side * ppu > static_cast<float>(StagePreview::MAX_SIDE))
        ppu = static_cast<float>(StagePreview::MAX_SIDE) / side;
    return ppu;
}

class Painter {
public:
    Painter(PreviewCanvas& canvas, const Bounds& b, float ppu) : _canvas(canvas), _b(b), _ppu(ppu) {}

    // The corner (minX, minZ) becomes pixel (0, 0): with minX = -5.75 and 24 pixels per unit, x =
    // 0 lands at 138.
    PreviewCanvas::Point At(float x, float z) const { return {(x - _b.minX) * _ppu, (z - _b.minZ) * _ppu}; }
    // An offset from a centre, not a position, so the origin isn't subtracted. The axis's y is
    // dropped, which makes a tilted piece look foreshortened.
    PreviewCanvas::Point Along(Vector3 axis, float half) const {
        return {axis.x * half * _ppu, axis.z * half * _ppu};
    }
    float Px(float units) const { return units * _ppu; }

    // A box footprint: centre, its local x and z axes in the world, half sizes.
    void Box(float x, float z, Vector3 ax, Vector3 az, float hx, float hz, Color fill, bool outline) {
        const float edge = 1.0f / _ppu; // one pixel
        // Goes first and is one pixel larger on each side, so the fill leaves just a rim of it
        // showing.
        if (outline) _canvas.FillRect(At(x, z), Along(ax, hx + edge), Along(az, hz + edge), OUTLINE);
        _canvas.FillRect(At(x, z), Along(ax, hx), Along(az, hz), fill);
    }

    PreviewCanvas& Canvas() { return _canvas; }

private:
    PreviewCanvas& _canvas;
    Bounds _b;
    float _ppu;
};

// Keys, bombs, moving walls and camera movers, which have no block record: false for any other name.
bool DrawPlayPiece(PreviewCanvas& canvas, Painter& paint, const SerializedObstacle& o) {
    const std::string name = Lower(WithoutClone(o.prefabName));
    const Vector3 right = Vector3::Right(), forward = Vector3::Forward();
    const auto at = paint.At(o.position.x, o.position.z);
    // Discs are laid from large to small, each on top of the one before. Rotation and scale have
    // no effect on keys and bombs.
    if (name == "key") {
        canvas.FillDisc(at, paint.Px(0.42f), OUTLINE);
        canvas.FillDisc(at, paint.Px(0.36f), Color{1.0f, 0.82f, 0.2f, 1.0f});
        canvas.FillDisc(at, paint.Px(0.14f), Color{0.55f, 0.4f, 0.05f, 1.0f});
        return true;
    }
    if (name == "bomb") {
        canvas.FillDisc(at, paint.Px(0.5f), Color{1.0f, 0.45f, 0.1f, 1.0f});
        canvas.FillDisc(at, paint.Px(0.4f), Color{0.12f, 0.12f, 0.14f, 1.0f});
        canvas.FillDisc(paint.At(o.position.x - 0.12f, o.position.z - 0.12f), paint.Px(0.1f),
                        Color{1.0f, 1.0f, 1.0f, 0.7f});
        return true;
    }
    const Platform::Quaternion q = o.rotation;
    // A scale of about zero would make the piece vanish, so it is read as 1 on each axis.
    const Vector3 scale = o.scale.Magnitude() > 0.01f ? o.scale : Vector3{1.0f, 1.0f, 1.0f};
    if (name == "movingwall") {
        // Its travel between the two marks as a line, the wall where it stands at load.
        const float travel = PlayPieceTemplates::MOVING_WALL_TRAVEL * scale.z;
        const Vector3 along = q * forward;
        const Color wall{0.95f, 0.35f, 0.55f, 1.0f};
        // The line runs from position minus travel to position plus travel along the wall's own z
        // axis, and the travel grows with scale.z. It is drawn before the wall, which covers its
        // middle.
        canvas.DrawLine(paint.At(o.position.x - along.x * travel, o.position.z - along.z * travel),
                        paint.At(o.position.x + along.x * travel, o.position.z + along.z * travel),
                        std::max(2.0f, paint.Px(0.08f)), wall.WithAlpha(0.6f));
        paint.Box(o.position.x, o.position.z, q * right, along, 0.2f * scale.x, 0.75f * scale.z, wall, true);
        return true;
    }
    // Part of the name is enough here, while the kinds above must match in full.
    if (name.find("cameramover") != std::string::npos) {
        // Invisible in play: a faint box over the chain.
        paint.Box(o.position.x, o.position.z, q * right, q * forward, 0.5f * scale.x, 0.5f * scale.z,
                  Color{0.3f, 0.55f, 1.0f, 0.22f}, false);
        return true;
    }
    return false;
}

// Later shapes cover earlier ones, so the order of the blocks is the layering: table, guide paths,
// obstacles, crystals, dominoes, ball.
void Draw(PreviewCanvas& canvas, const SerializedGrid& stage, const PieceRecords& pieces, const Bounds& b,
          float ppu) {
    Painter paint(canvas, b, ppu);
    const Vector3 right = Vector3::Right(), forward = Vector3::Forward();
    const auto* table = FindTable(stage, pieces);
    if (table) {
        const float hx = table->size.x * 0.5f, hz = table->size.z * 0.5f;
        // The table is centred on the world's origin. The full rectangle has the border colour;
        // the surface, 0.25 units smaller on each side, leaves it visible as a frame.
        paint.Box(0.0f, 0.0f, right, forward, hx, hz, table->borderColor, true);
        paint.Box(0.0f, 0.0f, right, forward, hx - 0.25f, hz - 0.25f, table->color, false);
    }
    for (const auto& path : stage.trajectories) {
        // Written with i + 1 because size() - 1 would wrap round for an empty path.
        for (size_t i = 0; i + 1 < path.points.size(); ++i) {
            const Vector3 a = path.points[i].pos, c = path.points[i + 1].pos;
            // The minimum in pixels keeps a path visible at small scales: at 24 pixels per unit,
            // 0.08 units is 1.92, so the line is drawn 2 wide.
            canvas.DrawLine(paint.At(a.x, a.z), paint.At(c.x, c.z), std::max(2.0f, paint.Px(0.08f)),
                            GUIDE_COLOR);
        }
        for (const auto& p : path.points)
            canvas.FillDisc(paint.At(p.pos.x, p.pos.z), std::max(2.5f, paint.Px(0.12f)), GUIDE_COLOR);
    }
    for (const auto& o : stage.obstacles) {
        // Has to come before the block lookup, or a key without a block record would be drawn as
        // the magenta box for unknown names.
        if (DrawPlayPiece(canvas, paint, o)) continue;
        const auto* block = FindBlock(o.prefabName, pieces);
        const Vector3 size = block ? block->size : Vector3{1.0f, 1.0f, 1.0f};
        const Vector3 scale = o.scale.Magnitude() > 0.01f ? o.scale : Vector3{1.0f, 1.0f, 1.0f};
        const Platform::Quaternion q = o.rotation;
        const Color fill = block ? block->color : Color{0.8f, 0.3f, 0.8f, 1.0f};
        paint.Box(o.position.x, o.position.z, q * right, q * forward, size.x * scale.x * 0.5f,
                  size.z * scale.z * 0.5f, fill, true);
    }
    for (const auto& c : stage.crystals) {
        const float r = pieces.crystal.radius * 1.3f;
        // A colour with almost no alpha counts as not set and gives way to the records' colour;
        // otherwise it is made opaque.
        const Color fill = c.color.a > 0.01f ? c.color.WithAlpha(1.0f) : pieces.crystal.color;
        // Axes turned by 45 degrees make the square a diamond. Its half side is r * 0.7071, so its
        // tips lie at distance r from the centre.
        const Vector3 d1{0.7071068f, 0.0f, 0.7071068f}, d2{-0.7071068f, 0.0f, 0.7071068f};
        paint.Box(c.position.x, c.position.z, d1, d2, r * 0.7071068f, r * 0.7071068f, fill, true);
        canvas.FillDisc(paint.At(c.position.x - r * 0.2f, c.position.z - r * 0.2f), paint.Px(r * 0.18f),
                        Color{1.0f, 1.0f, 1.0f, 0.8f});
    }
    const Vector3 half = pieces.domino.halfExtents;
    for (const auto& cell : stage.cells) {
        const Platform::Quaternion q = Platform::Quaternion::AngleAxis(cell.angle, Vector3::Up());
        const Vector3 ax = q * right, az = q * forward;
        const Color own = cell.color.WithAlpha(1.0f);
        paint.Box(cell.coords.x, cell.coords.y, ax, az, half.x, half.z,
                  cell.colorAfterFall ? Color::White() : own, true);
        // A domino that shows its colour only after the fall carries it as a stripe.
        if (cell.colorAfterFall)
            paint.Box(cell.coords.x, cell.coords.y, ax, az, half.x * 0.5f, half.z * 0.6f, own, false);
    }
    // The ball's start is measured from the table's end, so it needs a known table: one 10 units
    // wide puts it at x = 5 - 1.55561 = 3.44439.
    if (table) {
        const float x = table->size.x * 0.5f - StagePreview::BALL_INSET;
        // The 1.5 is added after the conversion, so the rim is 1.5 pixels wide at each scale.
        canvas.FillDisc(paint.At(x, 0.0f), paint.Px(StagePreview::BALL_RADIUS) + 1.5f, OUTLINE);
        canvas.FillDisc(paint.At(x, 0.0f), paint.Px(StagePreview::BALL_RADIUS),
                        Color{0.97f, 0.97f, 0.97f, 1.0f});
        canvas.FillDisc(paint.At(x - 0.1f, -0.1f), paint.Px(StagePreview::BALL_RADIUS * 0.3f),
                        Color{1, 1, 1, 1});
    }
}

} // namespace

PreviewCanvas StagePreview::Render(const SerializedGrid& stage, const PieceRecords& pieces,
                                   float pixelsPerUnit) {
    // The same bounds and scale must size the canvas and place the pieces, or the two would not
    // line up. Rounding up keeps the last partial pixel.
    const Bounds b = Extent(stage, pieces);
    const float ppu = FitScale(b, pixelsPerUnit);
    PreviewCanvas canvas(static_cast<int>(std::ceil((b.maxX - b.minX) * ppu)),
                         static_cast<int>(std::ceil((b.maxZ - b.minZ) * ppu)), BACKDROP);
    Draw(canvas, stage, pieces, b, ppu);
    return canvas;
}

PreviewCanvas StagePreview::Sheet(const std::vector<SerializedGrid>& stages, const PieceRecords& pieces,
                                  int columns, float pixelsPerUnit) {
    constexpr int gap = 12;
    std::vector<PreviewCanvas> tiles;
    int tileW = 1, tileH = 1;
    for (const auto& s : stages) {
        // The scale is fitted per stage, so a stage over MAX_SIDE shrinks by itself, and that
        // limit holds for a tile, not for the sheet.
        tiles.push_back(Render(s, pieces, pixelsPerUnit));
        tileW = std::max(tileW, tiles.back().Width());
        tileH = std::max(tileH, tiles.back().Height());
    }
    const int n = static_cast<int>(tiles.size());
    // Kept between 1 and the number of stages, so a short list leaves no blank columns. The inner
    // max keeps the range valid for std::clamp when there are no stages; the result is then a
    // blank sheet of 25 by 25 pixels.
    const int cols = std::clamp(columns, 1, std::max(1, n));
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = std::max(1, (n + cols - 1) / cols);
    PreviewCanvas sheet(gap + cols * (tileW + gap), gap + rows * (tileH + gap),
                        Color{0.07f, 0.07f, 0.09f, 1.0f});
    for (int i = 0; i < n; ++i)
        sheet.Blit(tiles[static_cast<size_t>(i)], gap + (i % cols) * (tileW + gap),
                   gap + (i / cols) * (tileH + gap));
    return sheet;
}

PreviewCanvas StagePreview::LevelSheet(const std::vector<SheetLevel>& levels, const PieceRecords& pieces,
                                       float pixelsPerUnit) {
    constexpr int gap = 12;
    // Indexed like levels, so a level without stages still gets its row and title.
    std::vector<std::vector<PreviewCanvas>> tiles(levels.size());
    int tileW = 1, tileH = 1;
    size_t widest = 1;
    for (size_t l = 0; l < levels.size(); ++l) {
        for (const auto& s : levels[l].stages) {
            tiles[l].push_back(Render(s, pieces, pixelsPerUnit));
            tileW = std::max(tileW, tiles[l].back().Width());
            tileH = std::max(tileH, tiles[l].back().Height());
        }
        widest = std::max(widest, levels[l].stages.size());
    }
    // Labels grow with the tiles so that they stay readable at a glance.
    const int font = std::clamp(tileH / 45, 2, 6);
    const int title = PreviewFont::GLYPH_HEIGHT * font + 2 * gap / 2;
    const int caption = PreviewFont::GLYPH_HEIGHT * std::max(1, font - 1) + 6;
    // From the top, a row holds the title, the captions, room for the tallest tile and a gap. The
    // drawing loop below adds up the same parts, so a change here has to be made there as well.
    const int rowH = title + caption + tileH + gap;
    const int sheetW = std::max(gap + static_cast<int>(widest) * (tileW + gap), 2 * gap + 1);
    PreviewCanvas sheet(sheetW, gap + static_cast<int>(levels.size()) * rowH,
                        Color{0.07f, 0.07f, 0.09f, 1.0f});
    const Color text{0.93f, 0.93f, 0.95f, 1.0f}, bonus{1.0f, 0.8f, 0.25f, 1.0f}, dim{0.6f, 0.62f, 0.7f, 1.0f};
    for (size_t l = 0; l < levels.size(); ++l) {
        const SheetLevel& level = levels[l];
        const int top = gap + static_cast<int>(l) * rowH;
        // Painted before the row's text and tiles, which go on top. FillRect takes a centre and
        // two half sides: the band stops 4 pixels short of the sheet's left and right edges and
        // reaches 4 pixels beyond the row's content above and below.
        if (level.bonus)
            sheet.FillRect({static_cast<float>(sheetW) * 0.5f, static_cast<float>(top + rowH / 2 - gap / 2)},
                           {static_cast<float>(sheetW) * 0.5f - 4.0f, 0.0f},
                           {0.0f, static_cast<float>(rowH - gap) * 0.5f + 4.0f},
                           Color{0.2f, 0.16f, 0.05f, 1.0f});
        PreviewFont::Draw(sheet, gap, top + gap / 2, level.title, font, level.bonus ? bonus : text);
        // Must stay the size that the caption height was worked out from, or the labels would run
        // into the tiles.
        const int small = std::max(1, font - 1);
        for (size_t i = 0; i < tiles[l].size(); ++i) {
            const int x = gap + static_cast<int>(i) * (tileW + gap);
            // Numbers count from 1. There may be fewer names than stages; the rest show just their
            // number.
            const std::string label =
                std::to_string(i + 1) + (i < level.names.size() ? " " + level.names[i] : std::string());
            PreviewFont::Draw(sheet, x, top + title, label, small, dim);
            sheet.Blit(tiles[l][i], x, top + title + caption);
        }
    }
    return sheet;
}

} // namespace Playfield::Generation
