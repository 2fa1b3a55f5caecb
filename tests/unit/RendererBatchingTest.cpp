/*
 * Checks how the renderer groups mesh renderers into draw items, in which order it submits them
 * and which ones it leaves out. Renderers sharing a mesh and a material become one item, whose
 * first and count select a run in the frame's common instances array. Most tests add pieces to the
 * fixture's engine, call Frame() and read renderer.LastFrame(); every scene change needs a new
 * Frame() before it shows there. Tests that need a different scene build their own engine, and
 * some also a backend and renderer, whose counters give draw calls and frames.
 */
#include "app/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "playfield/PieceMeshes.h"

#include <gtest/gtest.h>

using namespace Platform;
using App::BuildDemoScene;
using App::DemoScene;
using App::DemoSceneOptions;

namespace {

class RendererBatching : public ::testing::Test {
protected:
    RendererBatching() : renderer(engine, backend) {
        SceneObject& c = engine.CreateObject("Camera");
        // From (0, 5, -10) this direction drops 5 units over 10 units of depth, so the view passes
        // through the origin, where the pieces are placed.
        c.GetTransform().SetPositionAndRotation({0, 5, -10}, Quaternion::LookRotation({0, -0.5f, 1}));
        camera = &c.AddComponent<Camera>();
    }
    // The engine creates the object, and the returned reference lets a test alter the renderer
    // later. It must not be used once that object is destroyed.
    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vector3 pos) {
        SceneObject& o = engine.CreateObject("piece");
        o.GetTransform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(mesh, mat);
    }
    // Steps the engine before rendering, so the draw data reflects the scene as it stands after
    // the step.
    void Frame() {
        engine.RunFrame(1.0f / 60.0f);
        renderer.Render();
    }
    // Counts only items that carry a mesh, so an item without one cannot disturb the expected
    // number of groups.
    int MeshItems() const {
        int n = 0;
        for (const DrawItem& d : renderer.LastFrame().items)
            if (d.mesh) ++n;
        return n;
    }

    // The renderer is constructed from the engine and backend, so both must be declared before it.
    Engine engine;
    NullRenderBackend backend;
    Renderer renderer;
    Camera* camera = nullptr;
};

TEST_F(RendererBatching, SharedMeshAndMaterialAreOneInstancedDraw) {
    auto mesh = Playfield::PieceMeshes::Domino();
    auto mat = std::make_shared<Material>();
    for (int count : {1, 50, 500}) {
        // Pieces stay from one count to the next, so the step to 50 adds 49. The loop ends only if
        // every added piece is submitted, including those far to the side: the last of 500 stands
        // at x = 149.7.
        while (static_cast<int>(renderer.LastFrame().instances.size()) < count) {
            Add(mesh, mat, {static_cast<float>(renderer.LastFrame().instances.size()) * 0.3f, 0, 0});
            Frame();
        }
        ASSERT_EQ(renderer.LastFrame().items.size(), 1u);
        EXPECT_EQ(renderer.LastFrame().items[0].count, static_cast<std::uint32_t>(count));
    }
}

TEST_F(RendererBatching, PropertyBlocksColourInstancesWithoutSplittingTheDraw) {
    auto mesh = Playfield::PieceMeshes::Domino();
    auto mat = std::make_shared<Material>();
    mat->SetColor(Color(0.5f, 0.5f, 0.5f));
    MeshRenderer& a = Add(mesh, mat, {0, 0, 0});
    MeshRenderer& b = Add(mesh, mat, {1, 0, 0});
    // Only a gets overrides; b keeps an empty block, which shows that both kinds can share one
    // draw.
    a.PropertyBlock().SetColor(Material::PropertyToID("_Color"), Color::Red());
    a.PropertyBlock().SetColor(Material::PropertyToID("_Emission"), Color(0.1f, 0.2f, 0.3f));
    Frame();
    ASSERT_EQ(MeshItems(), 1);
    const auto& inst = renderer.LastFrame().instances;
    ASSERT_EQ(inst.size(), 2u);
    // Submission order is kept inside a group: a then b.
    EXPECT_FLOAT_EQ(inst[0].color[0], 1.0f);
    EXPECT_FLOAT_EQ(inst[0].color[1], 0.0f);
    EXPECT_FLOAT_EQ(inst[0].emission[2], 0.3f);
    EXPECT_FLOAT_EQ(inst[1].color[0], 0.5f); // b falls back to the material colour
    EXPECT_FLOAT_EQ(inst[1].emission[0], 0.0f);
    // The matrix is stored column by column, so elements 12, 13 and 14 hold the x, y and z
    // position.
    EXPECT_FLOAT_EQ(inst[1].model[12], 1.0f); // translation column
    (void)b;
}

TEST_F(RendererBatching, AMaterialInstanceSplitsOnlyThatRenderer) {
    auto mesh = Playfield::PieceMeshes::Domino();
    auto mat = std::make_shared<Material>();
    MeshRenderer& a = Add(mesh, mat, {0, 0, 0});
    Add(mesh, mat, {1, 0, 0});
    Add(mesh, mat, {2, 0, 0});
    Frame();
    EXPECT_EQ(MeshItems(), 1);
    // Calling material() is what gives this renderer its own copy, even before the colour is set.
    // The other two still share the original, which makes two groups.
    a.material().SetColor(Color::Blue());
    Frame();
    EXPECT_EQ(MeshItems(), 2);
    EXPECT_TRUE(a.HasMaterialInstance());
    EXPECT_EQ(mat->GetColor(), Color::White()); // the shared one is untouched
    // The same instance is reused on later calls.
    Material* first = &a.material();
    EXPECT_EQ(&a.material(), first);
}

TEST_F(RendererBatching, DisabledAndInactiveRenderersAreNotDrawn) {
    auto mesh = Playfield::PieceMeshes::Domino();
    auto mat = std::make_shared<Material>();
    MeshRenderer& a = Add(mesh, mat, {0, 0, 0});
    MeshRenderer& b = Add(mesh, mat, {1, 0, 0});
    Frame();
    EXPECT_EQ(renderer.LastFrame().instances.size(), 2u);
    a.SetEnabled(false);
    Frame();
    EXPECT_EQ(renderer.LastFrame().instances.size(), 1u);
    // Switches b off through its object, where a was switched off through the component; either
    // one must be enough to hide a renderer.
    b.Object().SetActive(false);
    Frame();
    EXPECT_EQ(renderer.LastFrame().instances.size(), 0u);
    a.SetEnabled(true);
    b.Object().SetActive(true);
    // Both renderers are on again before a's object is destroyed, so the one remaining instance is
    // b. The reference a is invalid from here on.
    engine.DestroyImmediate(a.Object());
    Frame();
    EXPECT_EQ(renderer.LastFrame().instances.size(), 1u);
}

TEST_F(RendererBatching, TransparentDrawsComeAfterOpaqueFarthestFirst) {
    auto mesh = MeshFactory::Sphere(0.5f);
    auto opaque = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->SetBlend(BlendMode::Alpha);
    MeshRenderer& nearGlass = Add(mesh, glass, {0, 0, 0});
    MeshRenderer& farGlass = Add(mesh, glass, {0, 0, 20});
    // The opaque piece is added last and must still be drawn first, so the order cannot come from
    // creation.
    Add(mesh, opaque, {0, 0, 5});
    Frame();
    const auto& items = renderer.LastFrame().items;
    // Three renderers give two items.
    ASSERT_EQ(items.size(), 2u); // the two glass ones are adjacent after sorting and merge
    EXPECT_EQ(items[0].material, opaque.get());
    EXPECT_EQ(items[1].material, glass.get());
    const auto& inst = renderer.LastFrame().instances;
    // The item's first is an index into the instances array, and element 14 of the matrix is the z
    // position. The piece at z = 20 is about 30 units from the camera and the one at z = 0 about
    // 11, so the order of adding is reversed.
    EXPECT_FLOAT_EQ(inst[items[1].first].model[14], 20.0f); // far one first
    EXPECT_FLOAT_EQ(inst[items[1].first + 1].model[14], 0.0f);
    (void)nearGlass;
    (void)farGlass;
}

TEST_F(RendererBatching, NullBackendCountsSkyShadowAndSceneDrawsAndNeverGrowsWithDominoes) {
    int calls[2];
    int i = 0;
    for (int count : {50, 2000}) {
        // Each count gets its own engine, backend and renderer, so neither pieces nor draw calls
        // carry over to the second pass.
        Engine e;
        NullRenderBackend nb;
        Renderer r(e, nb);
        DemoSceneOptions o;
        o.dominoCount = count;
        BuildDemoScene(e, o);
        e.RunFrame(1.0f / 60.0f);
        r.Render();
        calls[i++] = nb.DrawCalls();
    }
    // Forty times as many dominoes must cost the same number of draws, because they only lengthen
    // the instance runs.
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_EQ(calls[1], 1 + 6 + 5); // sky, six scene groups, five shadow casters
}

TEST_F(RendererBatching, NoCameraStillMakesAFrame) {
    // The fixture's engine already has a camera, so this test needs one of its own.
    Engine e;
    NullRenderBackend nb;
    Renderer r(e, nb);
    e.CreateObject("piece").AddComponent<MeshRenderer>(Playfield::PieceMeshes::Domino(),
                                                       std::make_shared<Material>());
    r.Render();
    EXPECT_FALSE(r.LastFrame().hasCamera);
    EXPECT_EQ(nb.DrawCalls(), 0);
    // The frame still reaches the backend and is counted, although it contains no draws.
    EXPECT_EQ(nb.FramesRendered(), 1);
}

TEST_F(RendererBatching, RenderersOfAnotherEngineAreIgnored) {
    // Both engines live at the same time, so the renderer has to pick out the pieces of the engine
    // it was given.
    Engine other;
    other.CreateObject("stranger")
        .AddComponent<MeshRenderer>(Playfield::PieceMeshes::Domino(), std::make_shared<Material>());
    Add(Playfield::PieceMeshes::Domino(), std::make_shared<Material>(), {});
    Frame();
    EXPECT_EQ(renderer.LastFrame().instances.size(), 1u);
}

TEST_F(RendererBatching, MissingMeshOrMaterialIsSkippedOrDefaulted) {
    SceneObject& o = engine.CreateObject("empty");
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    Frame();
    // A renderer without a mesh is left out quietly and does not produce an empty item.
    EXPECT_EQ(renderer.LastFrame().items.size(), 0u);
    r.SetMesh(Playfield::PieceMeshes::Domino());
    Frame(); // no material: drawn with the default lit one
    ASSERT_EQ(renderer.LastFrame().items.size(), 1u);
    EXPECT_EQ(renderer.LastFrame().items[0].material->Kind(), ShaderKind::Lit);
    // This mesh pointer is set but the mesh holds no geometry, so a test for null alone would let
    // it through.
    auto empty = std::make_shared<Mesh>();
    r.SetMesh(empty);
    Frame();
    EXPECT_EQ(renderer.LastFrame().items.size(), 0u);
}

TEST_F(RendererBatching, WorldBoundsFollowTheTransform) {
    MeshRenderer& r = Add(Playfield::PieceMeshes::Domino(), std::make_shared<Material>(), {3, 0, 0});
    Bounds b = r.Bounds();
    EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
    // Half of the domino's 0.15 x 1 x 0.5 size.
    EXPECT_NEAR(b.extents.x, 0.075f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 0.25f, 1e-4f);
    r.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    r.GetTransform().SetLocalScale({2, 2, 2});
    b = r.Bounds();
    // The quarter turn about the up axis swaps the x and z extents and the scale doubles them:
    // 0.25 x 2 = 0.5 on x and 0.075 x 2 = 0.15 on z. The bounds are read without running a frame,
    // so they must be worked out from the current transform.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 0.15f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

} // namespace
