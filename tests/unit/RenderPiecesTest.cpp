/*
 * Checks generated meshes, textures and gradients, and the vertices that line, trail and sprite
 * components produce for each frame. The mesh, texture and gradient tests call the library
 * directly and inspect what comes back. The rest share a fixture holding an engine, a null
 * backend, a renderer and a camera. There a test sets up components, steps the engine and renders
 * through Frame(), then reads the result from renderer.LastFrame(), so changes show in the draw
 * data only after another Frame().
 */
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "playfield/PieceMeshes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

namespace {

// Every triangle of the closed pieces faces out of the piece (its normal points away from the centre),
// and every normal is unit length: the backend culls and lights by these.
TEST(MeshFactoryTest, ClosedPiecesWindOutwardsWithUnitNormals) {
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } cases[] = {{"box", MeshFactory::Box({1, 2, 3})},
                 {"domino", Playfield::PieceMeshes::Domino()},
                 {"rounded", MeshFactory::RoundedBox({2, 1, 1}, 0.3f, 4)},
                 {"bevel", MeshFactory::RoundedBox({1, 1, 1}, 0.1f, 1)},
                 {"sphere", MeshFactory::Sphere(0.5f)},
                 {"cylinder", MeshFactory::Cylinder(0.5f, 2.0f)},
                 {"octahedron", MeshFactory::Octahedron(0.4f, 1.0f)}};
    for (const auto& c : cases) {
        const Mesh& m = *c.mesh;
        // Stops the test on a bad mesh, because the loops below index its vertices without further
        // checks.
        ASSERT_TRUE(m.Valid()) << c.name;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << c.name;
        int inward = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                          d = m.vertices[m.indices[i + 2]];
            // The cross product of two edges is perpendicular to the triangle, and its sign
            // follows the winding order, so swapping two indices would flip it.
            const Vector3 n = Vector3::Cross(b - a, d - a);
            // Triangles with almost no area have no dependable direction, so they are left out of
            // the count.
            if (n.SqrMagnitude() < 1e-12f) continue;
            // The triangle's centroid serves as the outward direction. This works only for shapes
            // that surround the origin and have no hollows facing it, so a torus could not join
            // this list.
            if (Vector3::Dot(n, (a + b + d) / 3.0f) < 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name;
        for (const Vector3& n : m.normals)
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-3f) << c.name;
    }
}

TEST(MeshFactoryTest, SizesMatchWhatTheGameExpects) {
    const Bounds domino = Playfield::PieceMeshes::Domino()->LocalBounds();
    EXPECT_NEAR(domino.Size().x, 0.15f, 1e-4f);
    EXPECT_NEAR(domino.Size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(domino.Size().z, 0.5f, 1e-4f);
    const Bounds table = Playfield::PieceMeshes::TableSlab({24, 1, 8})->LocalBounds();
    EXPECT_NEAR(table.Size().x, 24.0f, 1e-3f);
    EXPECT_NEAR(table.Size().z, 8.0f, 1e-3f);
    EXPECT_NEAR(table.Min().y, -0.5f, 1e-3f);
    // A slab of height 1 centred on the origin would end at 0.5, so a top above 0.6 can only come
    // from the border.
    EXPECT_GT(table.Max().y, 0.6f); // the raised border
    // A radius larger than the box is clamped.
    const Bounds clamped = MeshFactory::RoundedBox({1, 1, 1}, 5.0f)->LocalBounds();
    // The radius of 5 is ten times the half size of 0.5, yet the box must keep its width of 1.
    EXPECT_NEAR(clamped.Size().x, 1.0f, 1e-3f);
    for (auto m : {Playfield::PieceMeshes::Key(), Playfield::PieceMeshes::Bomb(), MeshFactory::Quad(),
                   MeshFactory::Torus(1, 0.2f)})
        EXPECT_TRUE(m->Valid());
}

TEST(TextureTest, BadImagesBecomeOneWhitePixel) {
    EXPECT_EQ(Texture::FromPixels(0, 4, nullptr)->Width(), 1);
    // Seven bytes cannot be shared evenly among the four pixels of a 2 by 2 image, so the size
    // check has to reject them.
    std::vector<std::uint8_t> wrong(7, 0);
    Texture t(2, 2, wrong);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.GetPixel(0, 0), Color::White());
    EXPECT_EQ(Texture::LoadPng("/no/such/file.png"), nullptr);
    const std::uint64_t v = t.Version();
    t.SetPixels(0, 0, nullptr);
    // A rejected update must not count as a change, so the version stays as it was.
    EXPECT_EQ(t.Version(), v);
}

TEST(TextureTest, GradientRunsFromTopToBottom) {
    auto g = Texture::VerticalGradient({Color::Red(), Color::Blue()}, 64);
    EXPECT_EQ(g->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(g->GetPixel(0, 63), Color::Blue());
    // Column 99 falls back to the last column and row -5 to row 0, which is the red end.
    EXPECT_EQ(g->GetPixel(99, -5), Color::Red()); // clamped reads
}

TEST(GradientTest, EvaluatesBetweenKeys) {
    Gradient g(Color::White(), Color(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(g.Evaluate(0.0f).a, 1.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f).a, 0.5f);
    // Time 2 lies past the last key, so the end value holds instead of being extrapolated to an
    // alpha of -1.
    EXPECT_FLOAT_EQ(g.Evaluate(2.0f).a, 0.0f);
    const Gradient::Key keys[] = {{0.0f, Color::Red()}, {0.25f, Color::Green()}, {1.0f, Color::Blue()}};
    g.SetKeys(keys, 3);
    EXPECT_EQ(g.Evaluate(0.25f), Color::Green());
    g.SetKeys(nullptr, 0);
    // With no keys left the gradient gives white. The three earlier keys would have given a mix of
    // green and blue at 0.7.
    EXPECT_EQ(g.Evaluate(0.7f), Color::White());
}

class DynamicGeometry : public ::testing::Test {
protected:
    DynamicGeometry() : renderer(engine, backend) {
        SceneObject& c = engine.CreateObject("Camera");
        c.GetTransform().SetPosition({0, 0, -10});
        c.AddComponent<Camera>();
    }
    // The engine steps first so that components have updated before the renderer collects them;
    // the trail test relies on this to gain a point per frame.
    void Frame() {
        engine.RunFrame(1.0f / 60.0f);
        renderer.Render();
    }
    // Members are built in this order, so the engine and backend exist before the renderer that is
    // constructed from them, and they outlive it on destruction.
    Engine engine;
    NullRenderBackend backend;
    Renderer renderer;
};

TEST_F(DynamicGeometry, LineMakesOneQuadPerSegmentWithWidthAndColourFromStartToEnd) {
    auto& line = engine.CreateObject("line").AddComponent<LineRenderer>();
    const Vector3 pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.SetPositions(pts, 3);
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.6f);
    line.SetStartColor(Color(1, 0, 0, 1));
    line.SetEndColor(Color(0, 0, 1, 0));
    Frame();
    const auto& v = renderer.LastFrame().dynamicVertices;
    // Three points give two segments, and each quad is stored as two separate triangles: 2 x 6 =
    // 12 vertices.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(std::fabs(v[1].y - v[0].y), 0.2f, 1e-4f); // start width across the screen's up axis
    // Vertices 6 to 11 belong to the second segment; 8 and 11 are the two corners at its far end.
    EXPECT_NEAR(std::fabs(v[8].y - v[11].y), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(v[0].a, 1.0f);
    EXPECT_FLOAT_EQ(v[8].a, 0.0f);
    EXPECT_FLOAT_EQ(v[6].r, 0.5f); // the middle point is half way
    line.SetPosition(7, {});       // out of range: ignored
    EXPECT_EQ(line.GetPosition(7), Vector3{});
    // A single point has no segment, so nothing may be drawn.
    line.SetPositionCount(1);
    Frame();
    EXPECT_TRUE(renderer.LastFrame().dynamicVertices.empty());
}

TEST_F(DynamicGeometry, LocalSpaceLineMovesWithItsObject) {
    auto& line = engine.CreateObject("line").AddComponent<LineRenderer>();
    line.SetUseWorldSpace(false);
    line.SetPosition(1, {1, 0, 0});
    line.GetTransform().SetPosition({5, 0, 0});
    // The local points 0 and 1 move to 5 and 6 on x, with the centre at 5.5. No frame is run, so
    // the bounds must follow the transform by themselves.
    EXPECT_NEAR(line.Bounds().center.x, 5.5f, 1e-4f);
}

TEST_F(DynamicGeometry, TrailFollowsItsObjectAndForgetsOldPoints) {
    auto& trail = engine.CreateObject("ball").AddComponent<TrailRenderer>();
    trail.SetTime(0.5f);
    for (int i = 0; i < 60; ++i) {
        trail.GetTransform().SetPosition({static_cast<float>(i) * 0.2f, 0, 0});
        Frame();
    }
    // Index 0 is the newest point, at the object's last position of 11.8.
    EXPECT_EQ(trail.GetPosition(0), (Vector3{59 * 0.2f, 0, 0}));
    // About 0.5 s of 0.2-unit steps at 60 frames per second are kept.
    EXPECT_GE(trail.PositionCount(), 28);
    // Half a second at 60 frames is 30 points; the limits leave a little room on both sides.
    EXPECT_LE(trail.PositionCount(), 34);
    EXPECT_FALSE(renderer.LastFrame().dynamicVertices.empty());
    trail.SetEmitting(false);
    // Forty frames last about 0.67 s, longer than the 0.5 s lifetime, so every old point expires.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(trail.PositionCount(), 0);
    trail.SetEmitting(true);
    Frame();
    trail.Clear();
    // No frame runs after Clear(), so the points must go at once and not by ageing.
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(DynamicGeometry, SpriteIsATintedTexturedQuadInItsPlane) {
    auto tex = Texture::SoftDisc(16);
    auto& s = engine.CreateObject("sprite").AddComponent<SpriteRenderer>(tex, Vector2{2, 1});
    s.SetColor(Color(1, 1, 1, 0.5f));
    Frame();
    ASSERT_EQ(renderer.LastFrame().items.size(), 1u);
    EXPECT_EQ(renderer.LastFrame().items[0].material->MainTexture(), tex);
    // The tint travels with the instance; index 3 is alpha.
    EXPECT_FLOAT_EQ(renderer.LastFrame().instances[0].color[3], 0.5f);
    // Extents are half sizes, so the 2 by 1 sprite gives 1 and 0.5.
    EXPECT_NEAR(s.Bounds().extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(s.Bounds().extents.y, 0.5f, 1e-4f);
}

} // namespace
