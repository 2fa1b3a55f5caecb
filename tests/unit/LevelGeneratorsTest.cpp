#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/generation/BezierSpline.h"
#include "playfield/generation/CurveGenerator.h"
#include "playfield/generation/EditingSession.h"
#include "playfield/generation/GridGenerator.h"
#include "playfield/generation/PicturePathFinder.h"
#include "util/ColorExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using Platform::Color;
using Platform::Vector3;
using Playfield::Generation::BezierSpline;

namespace {

// A circle of radius r in the table plane from four cubic segments (the usual 0.5523 handle).
BezierSpline Circle(float r) {
    const float k = 0.55228475f * r;
    return BezierSpline({{r, 0, 0},
                         {r, 0, k},
                         {k, 0, r},
                         {0, 0, r},
                         {-k, 0, r},
                         {-r, 0, k},
                         {-r, 0, 0},
                         {-r, 0, -k},
                         {-k, 0, -r},
                         {0, 0, -r},
                         {k, 0, -r},
                         {r, 0, -k},
                         {r, 0, 0}});
}

std::shared_ptr<Platform::Texture> Picture(int w, int h, const std::vector<Color>& pixels) {
    std::vector<std::uint8_t> rgba;
    for (Color c : pixels)
        for (float v : {c.r, c.g, c.b, c.a})
            rgba.push_back(static_cast<std::uint8_t>(std::lround(v * 255.0f)));
    return std::make_shared<Platform::Texture>(w, h, std::move(rgba));
}

std::shared_ptr<Platform::Texture> PictureBytes(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return std::make_shared<Platform::Texture>(w, h, rgba);
}

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

} // namespace

TEST(BezierSpline, StraightSegmentHasItsChordLength) {
    const BezierSpline through = BezierSpline::Through({{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(through.GetLengthApproximately(0.0f, 1.0f, 100.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(through.GetLengthApproximately(0.25f, 0.75f, 100.0f), 5.0f, 1e-4f);
    // Handles bunched at one end change the speed, not the length.
    const BezierSpline uneven({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(uneven.GetLengthApproximately(0.0f, 1.0f, 100.0f), 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(uneven.GetPoint(1.0f).x, 10.0f);
}

TEST(BezierSpline, CircleLengthAndEqualStepsAlongIt) {
    const float r = 5.0f;
    const BezierSpline circle = Circle(r);
    // The four-segment approximation is within 0.03% of the true circle.
    EXPECT_NEAR(circle.GetLengthApproximately(0.0f, 1.0f, 100.0f), 2.0f * 3.14159265f * r, 0.02f);
    float t = 0.0f;
    Vector3 previous = circle.GetPoint(0.0f);
    int steps = 0;
    while (t < 1.0f && steps < 1000) {
        const Vector3 p = circle.MoveAlongSpline(t, 0.5f, 3);
        EXPECT_NEAR(p.Magnitude(), r, 0.005f);
        if (t < 1.0f) {
            // The arc of 0.5 on radius 5 has a chord of 0.49979.
            EXPECT_NEAR(Vector3::Distance(p, previous), 0.4998f, 0.004f) << "step " << steps;
        }
        previous = p;
        ++steps;
    }
    EXPECT_EQ(steps, 63); // 31.4 / 0.5 steps, the last one clipped at t = 1
    EXPECT_FLOAT_EQ(t, 1.0f);
}

TEST(BezierSpline, DegenerateSplinesStandStill) {
    const BezierSpline empty;
    EXPECT_EQ(empty.GetLengthApproximately(0, 1, 100), 0.0f);
    float t = 0.0f;
    empty.MoveAlongSpline(t, 1.0f);
    EXPECT_EQ(t, 0.0f);
    const BezierSpline single = BezierSpline::Through({{1, 2, 3}});
    EXPECT_EQ(single.GetPoint(0.5f).z, 3.0f);
    // A spline that never moves still ends its walk at t = 1 rather than looping.
    const BezierSpline still({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
    still.MoveAlongSpline(t, 1.0f, 3);
    EXPECT_EQ(t, 1.0f);
}

TEST(ColorExt, CompareTruncatesToIntegersAndIgnoresAlpha) {
    struct Case {
        Color a, b;
        bool equal;
    } cases[] = {
        {Color::Black(), Color{0.99f, 0.99f, 0.99f, 1}, true}, // truncated to 0
        {Color::Black(), Color{0.5f, 0.5f, 0.5f, 0.0f}, true}, // alpha ignored
        {Color::Black(), Color::Red(), false},
        {Color::Black(), Color{0, 1, 0, 1}, false},
        {Color::Black(), Color{0, 0, 1.7f, 1}, false},
        {Color{2.2f, 0, 0, 1}, Color{2.9f, 0, 0, 1}, true},
        {Color{-0.5f, 0, 0, 1}, Color::Black(), true},         // truncation towards zero
        {Color{536870912.0f, 0, 0, 1}, Color::Black(), true},  // 2^29: only the low 29 bits count
        {Color{NAN, 0, 0, 1}, Color{INFINITY, 0, 0, 1}, true}, // both out of range, no undefined cast
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::ColorExt::Compare(c.a, c.b), c.equal) << c.a.r << "," << c.a.g << "," << c.a.b;
}

class CurveGeneratorTest : public ::testing::Test {
protected:
    Playfield::Generation::EditingSession session;
    Playfield::GameGrid& grid = session.NewGrid(3);
    Playfield::Generation::CurveGenerator& generator =
        session.Engine().CreateObject("CurveGenerator").AddComponent<Playfield::Generation::CurveGenerator>();
};

TEST_F(CurveGeneratorTest, EqualStepsAlongAStraightLineLookBack) {
    const BezierSpline line = BezierSpline::Through({{8, 0, 0}, {0, 0, 0}});
    generator.SetGrid(&grid);
    generator.SetSpline(&line);
    generator.SetStep(1.0f);
    generator.PlaceByCurve();
    const auto& cells = generator.LastGenerated();
    ASSERT_EQ(cells.size(), 8u); // the first step already moves one unit along
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(cells[i]->GetTransform().Position().x, 7.0f - static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(cells[i]->Coords().x, 7.0f - static_cast<float>(i), 1e-3f);
    }
    // Every one, the first too, stands across the row like a hand-laid row (yaw 0): thin along x and
    // falling towards -x, away from the ball.
    for (const Playfield::Cell* cell : cells) {
        EXPECT_NEAR(WrapDegrees(cell->Angle()), 0.0f, 0.01f);
        EXPECT_NEAR(cell->GetTransform().Right().x, 1.0f, 1e-4f);
    }
    generator.ClearGenerated();
    EXPECT_TRUE(generator.LastGenerated().empty());
    EXPECT_TRUE(grid.Object().GetComponentInChildren<Playfield::Cell>(true) == nullptr);
}

TEST_F(CurveGeneratorTest, AShortLastStepAtTheCurvesEndIsLeftOut) {
    // A domino a fraction of a step from the one before stands against it and stalls the chain.
    struct Case {
        float length;
        size_t dominoes;
        float lastX;
    } cases[] = {{8.0f, 8, 0.0f}, {8.2f, 8, 0.2f}, {8.8f, 9, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const BezierSpline line = BezierSpline::Through({{c.length, 0, 0}, {0, 0, 0}});
        generator.SetGrid(&grid);
        generator.SetSpline(&line);
        generator.SetStep(1.0f);
        generator.PlaceByCurve();
        const auto& cells = generator.LastGenerated();
        ASSERT_EQ(cells.size(), c.dominoes);
        EXPECT_NEAR(cells.back()->Coords().x, c.lastX, 2e-3f);
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_GE(std::abs(cells[i]->Coords().x - cells[i - 1]->Coords().x), 0.75f - 1e-3f) << i;
        generator.ClearGenerated();
    }
}

TEST_F(CurveGeneratorTest, BlackOrNearBlackTargetColoursEveryDominoTheStartColour) {
    const BezierSpline line = BezierSpline::Through({{6, 0, 0}, {0, 0, 2}});
    const Color from{0.2f, 0.6f, 0.3f, 1.0f};
    struct Case {
        Color to;
        bool shaded;
    } cases[] = {{Color::Black(), false}, {Color{0.9f, 0.9f, 0.99f, 1}, false}, {Color{1, 0, 0, 1}, true}};
    for (const Case& c : cases) {
        generator.SetGrid(&grid);
        generator.SetSpline(&line);
        generator.SetStep(0.5f);
        generator.SetColors(from, c.to);
        generator.PlaceByCurve();
        const auto& cells = generator.LastGenerated();
        ASSERT_GT(cells.size(), 5u);
        for (size_t i = 0; i + 1 < cells.size(); ++i)
            EXPECT_EQ(cells[i]->Color() == from, !c.shaded) << i;
        if (c.shaded) {
            // Shaded up to the last domino, which stands within a step of the curve's end (t near 1).
            const Color last = cells.back()->Color();
            EXPECT_NEAR(last.r, c.to.r, 0.06f);
            EXPECT_NEAR(last.g, c.to.g, 0.06f);
            EXPECT_NEAR(last.b, c.to.b, 0.06f);
        }
        generator.ClearGenerated();
    }
}

TEST_F(CurveGeneratorTest, ParameterStepsAndDegenerateCurvesEnd) {
    const BezierSpline line = BezierSpline::Through({{0, 0, 0}, {4, 0, 0}});
    generator.SetGrid(&grid);
    generator.SetSpline(&line);
    generator.SetStep(1.0f);
    generator.SetEqualSteps(false);
    generator.PlaceByCurve();
    // a = 0, 1, 2, 3 over a length of 4: points at a / len.
    ASSERT_EQ(generator.LastGenerated().size(), 4u);
    EXPECT_NEAR(generator.LastGenerated()[3]->Coords().x, 3.0f, 1e-3f);
    generator.ClearGenerated();
    // A curve of no length ends after at most one domino either way instead of walking forever.
    const BezierSpline point = BezierSpline::Through({{1, 0, 1}, {1, 0, 1}});
    generator.SetSpline(&point);
    generator.PlaceByCurve();
    EXPECT_LE(generator.LastGenerated().size(), 1u);
    generator.ClearGenerated();
    generator.SetEqualSteps(true);
    generator.PlaceByCurve();
    EXPECT_EQ(generator.LastGenerated().size(), 1u);
}

class GridGeneratorTest : public ::testing::Test {
protected:
    Playfield::Generation::EditingSession session;
    Playfield::GameGrid& grid = session.NewGrid(3);
    Playfield::Generation::GridGenerator& generator =
        session.Engine().CreateObject("GridGenerator").AddComponent<Playfield::Generation::GridGenerator>();

    void SetUp() override {
        generator.cellPrefab = session.Holder().PrefabByName("Domino");
        generator.cellsParent = &grid.GetTransform();
    }
    // The dominoes under the grid by their (column, row), with spacing 1 from the origin.
    std::map<std::pair<int, int>, Playfield::Cell*> Placed() {
        std::vector<Playfield::Cell*> cells;
        grid.Object().GetComponentsInChildren<Playfield::Cell>(cells, true);
        std::map<std::pair<int, int>, Playfield::Cell*> byPixel;
        for (Playfield::Cell* c : cells)
            byPixel[{static_cast<int>(std::lround(c->Coords().x)),
                     static_cast<int>(std::lround(c->Coords().y))}] = c;
        return byPixel;
    }
};

TEST_F(GridGeneratorTest, HalfAlphaPlacesADominoJustBelowDoesNot) {
    EXPECT_TRUE(Playfield::Generation::GridGenerator::PlacesDomino(Color{1, 1, 1, 0.5f}));
    EXPECT_FALSE(Playfield::Generation::GridGenerator::PlacesDomino(Color{1, 1, 1, 0.49f}));
    // In an 8-bit picture 0.5 lies between 127 and 128: 128 and up place, 127 (0.498) and 125 (0.49) do not.
    generator.picture = PictureBytes(4, 1, {255, 0, 0, 128, 255, 0, 0, 127, 255, 0, 0, 125, 0, 0, 255, 255});
    generator.width = 4;
    generator.height = 1;
    EXPECT_TRUE(generator.GenerateGrid().empty());
    const auto placed = Placed();
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed.count({0, 0}));
    EXPECT_TRUE(placed.count({3, 0}));
    EXPECT_NEAR(placed.at({0, 0})->Color().r, 1.0f, 1e-6f);
    EXPECT_NEAR(placed.at({3, 0})->Color().b, 1.0f, 1e-6f);
}

TEST_F(GridGeneratorTest, PathFindingTurnsOnlyTheRegionOfTheCornerPixel) {
    const Color R = Color::Red(), B = Color::Blue();
    // Red touches (0, 0) diagonally along the diagonal; the red at (3, 0) is cut off by blue.
    generator.picture = Picture(4, 4,
                                {R, B, B, R, //
                                 B, R, B, B, //
                                 B, B, R, B, //
                                 B, B, B, B});
    generator.width = 4;
    generator.height = 4;
    generator.angle = 30.0f;
    generator.pathFinding = true;
    generator.GenerateGrid();
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 16u);
    // (1, 1) faces (0, 0) and (2, 2) faces (1, 1), towards -x and -z: a look yaw of 225 turned a quarter
    // back to 135, so that the thin local x runs along the diagonal and each falls towards the next.
    for (const auto& pixel : {std::pair{1, 1}, std::pair{2, 2}}) {
        const Playfield::Cell* cell = placed.at(pixel);
        EXPECT_NEAR(WrapDegrees(cell->Angle()), 135.0f, 0.01f);
        const Platform::Vector3 thin = cell->GetTransform().Right(); // falls towards -x, away from (0, 0)
        EXPECT_NEAR(thin.x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(thin.z, -std::sqrt(0.5f), 1e-4f);
    }
    for (const auto& [pixel, cell] : placed)
        if (pixel != std::pair{1, 1} && pixel != std::pair{2, 2}) {
            EXPECT_NEAR(WrapDegrees(cell->Angle()), 30.0f, 0.01f) << pixel.first << "," << pixel.second;
        }
    ASSERT_NE(generator.PathFinder(), nullptr);
    EXPECT_EQ(generator.PathFinder()->Graph().size(), 3u);
}

TEST_F(GridGeneratorTest, WithoutPathFindingNothingTurnsAndSpacingPlaces) {
    generator.picture = Picture(2, 2, {Color::Red(), Color::Red(), Color::Red(), Color::Red()});
    generator.width = 2;
    generator.height = 2;
    generator.spacingX = 2.0f;
    generator.spacingY = 3.0f;
    generator.angle = 10.0f;
    generator.GenerateGrid();
    std::vector<Playfield::Cell*> cells;
    grid.Object().GetComponentsInChildren<Playfield::Cell>(cells, true);
    ASSERT_EQ(cells.size(), 4u);
    // Columns first: (0,0), (0,1), (1,0), (1,1).
    EXPECT_NEAR(cells[1]->Coords().y, 3.0f, 1e-5f);
    EXPECT_NEAR(cells[2]->Coords().x, 2.0f, 1e-5f);
    for (Playfield::Cell* c : cells)
        EXPECT_NEAR(WrapDegrees(c->Angle()), 10.0f, 0.01f);
}

TEST(GridGeneratorResize, NearestNeighbourKeepsHardEdges) {
    const Color R = Color::Red(), G = Color::Green(), B = Color::Blue(), W = Color::White();
    const auto source = Picture(2, 2, {R, G, B, W});
    const auto big = Playfield::Generation::GridGenerator::Resize(*source, 4, 4);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->GetPixel(1, 1) == R);
    EXPECT_TRUE(big->GetPixel(2, 1) == G);
    EXPECT_TRUE(big->GetPixel(1, 2) == B);
    EXPECT_TRUE(big->GetPixel(3, 3) == W);
    const auto small = Playfield::Generation::GridGenerator::Resize(*big, 1, 1);
    EXPECT_TRUE(small->GetPixel(0, 0) == W); // the centre pixel of the 4 x 4
    EXPECT_EQ(Playfield::Generation::GridGenerator::Resize(*source, 0, 3), nullptr);
}

TEST(PicturePathFinder, BreadthFirstTreeOverTheStartColour) {
    const Color R = Color::Red(), B = Color::Blue();
    const auto picture = Picture(3, 3,
                                 {R, R, B, //
                                  R, B, R, //
                                  B, B, R});
    Playfield::Generation::PicturePathFinder finder;
    finder.FindPath({0, 0}, *picture);
    const auto& graph = finder.Graph();
    ASSERT_EQ(graph.size(), 5u);
    EXPECT_EQ(graph[0]->Pixel, (Playfield::Generation::PixelPoint{0, 0}));
    EXPECT_EQ(graph[0]->PreviousNode, nullptr);
    // Neighbours of (0, 0) in the candidate order: (0, 1) before (1, 0); then (2, 1) from (1, 0).
    EXPECT_EQ(graph[1]->Pixel, (Playfield::Generation::PixelPoint{0, 1}));
    EXPECT_EQ(graph[2]->Pixel, (Playfield::Generation::PixelPoint{1, 0}));
    EXPECT_EQ(graph[3]->Pixel, (Playfield::Generation::PixelPoint{2, 1}));
    EXPECT_EQ(graph[3]->PreviousNode, graph[2]);
    EXPECT_EQ(graph[4]->Pixel, (Playfield::Generation::PixelPoint{2, 2}));
    for (const Playfield::Generation::PathNode* n : graph)
        EXPECT_TRUE(n->Color == R);
    EXPECT_EQ(finder.NodeAt({2, 0}), nullptr);
}
