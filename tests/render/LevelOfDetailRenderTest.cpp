#include "GlFixture.h"
#include "RenderGame.h"

#include "app/DemoScene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContext.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Platform;

namespace {

// How far two pictures of the same size are apart where the dominoes and their shadows are (the pixels
// where `bare`, the picture without them, differs): the mean of each pixel's largest channel difference
// (0 to 255), the share of those pixels where it is over 24 (a step a player could see side by side), and
// how much brighter the second is on average (its mean channel less the first's), what the eye sees of a
// field of small pieces.
struct Difference {
    double mean = 0.0;
    double visibleShare = 0.0;
    double brighter = 0.0;
    long pixels = 0;
};

int Largest(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, size_t i) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(static_cast<int>(a[i * 4 + c]) - static_cast<int>(b[i * 4 + c])));
    return most;
}

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                   const std::vector<std::uint8_t>& bare) {
    Difference d;
    if (a.size() != b.size() || a.size() != bare.size() || a.empty()) return {255.0, 1.0, 255.0, 0};
    long visible = 0;
    double sum = 0.0, signedSum = 0.0;
    for (size_t i = 0; i < a.size() / 4; ++i) {
        if (Largest(a, bare, i) <= 8 && Largest(b, bare, i) <= 8) continue;
        const int most = Largest(a, b, i);
        sum += most;
        if (most > 24) ++visible;
        for (int c = 0; c < 3; ++c)
            signedSum += static_cast<double>(b[i * 4 + c]) - static_cast<double>(a[i * 4 + c]);
        ++d.pixels;
    }
    if (d.pixels == 0) return {255.0, 1.0, 255.0, 0};
    d.mean = sum / static_cast<double>(d.pixels);
    d.visibleShare = static_cast<double>(visible) / static_cast<double>(d.pixels);
    d.brighter = signedSum / static_cast<double>(d.pixels * 3);
    return d;
}

void WritePng(const std::string& name, std::vector<std::uint8_t> rgba, int width, int height) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    const std::string file = OutputPath(name);
    ASSERT_TRUE(stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4));
    std::printf("%s\n", file.c_str());
}

// The levels of detail and shadow casters of every renderer of the engine, taken off and put back.
class FullMeshes {
public:
    explicit FullMeshes(Engine& engine) {
        for (RenderComponent* r : engine.Rendering().registry.Renderers())
            if (auto* m = dynamic_cast<MeshRenderer*>(r); m && (!m->Lods().empty() || m->ShadowCaster()))
                _kept.push_back({m, m->Lods(), m->ShadowCaster()});
    }
    void Use(bool full) {
        for (Kept& k : _kept) {
            k.renderer->SetLods(full ? std::vector<MeshLod>{} : k.lods);
            k.renderer->SetShadowCaster(full ? nullptr : k.caster);
        }
    }
    size_t Count() const { return _kept.size(); }

private:
    struct Kept {
        MeshRenderer* renderer;
        std::vector<MeshLod> lods;
        std::shared_ptr<Mesh> caster;
    };
    std::vector<Kept> _kept;
};

using LevelOfDetailRender = GlFixture;

// The demo field of 2,000 dominoes seen from where the benchmark sees it and from twice and three times as
// far: drawn with the levels of detail and the box's shadow, it looks as drawn with the full mesh. The
// pairs of pictures are written for looking at.
TEST_F(LevelOfDetailRender, AFieldOfDominoesLooksTheSameWithItsLevelsOfDetail) {
    backend->SetRenderSize(540, 960);
    App::DemoSceneOptions options;
    options.dominoCount = 2000;
    App::DemoScene scene = App::BuildDemoScene(*engine, options);
    FullMeshes meshes(*engine);
    ASSERT_EQ(meshes.Count(), 2000u);
    Transform& eye = scene.camera->GetTransform();
    const Vector3 look{1.5f, -0.5f, 0.0f}, from = eye.Position();
    for (float away : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(away);
        eye.SetPosition(look + (from - look) * away);
        for (MeshRenderer* d : scene.dominoes)
            d->SetEnabled(false);
        Frames(1);
        const std::vector<std::uint8_t> bare = pixels;
        for (MeshRenderer* d : scene.dominoes)
            d->SetEnabled(true);
        meshes.Use(true);
        Frames(1);
        const std::vector<std::uint8_t> full = pixels;
        meshes.Use(false);
        Frames(1);
        // Each level of detail is drawn at one of these distances.
        const Difference d = Compare(full, pixels, bare);
        const std::string name = "lod_field_x" + std::to_string(static_cast<int>(away));
        WritePng(name + "_full.png", full, width, height);
        WritePng(name + "_lod.png", pixels, width, height);
        std::printf("field x%d: over %ld pixels of dominoes a mean difference of %.2f, %.2f%% apart by more "
                    "than 24, %+.2f brighter\n",
                    static_cast<int>(away), d.pixels, d.mean, d.visibleShare * 100.0, d.brighter);
        // Single pixels of the smallest pieces differ; the field as a whole looks the same.
        EXPECT_LT(d.mean, 6.0);
        EXPECT_LT(d.visibleShare, 0.05);
        EXPECT_LT(std::fabs(d.brighter), 2.0);
    }
}

// A stage of the game, as the player sees it: the same with the dominoes' levels of detail as without.
TEST(LevelOfDetailGameRender, AStageOfTheGameLooksTheSameWithItsLevelsOfDetail) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    RenderGame game(*gl.backend);
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForGameScene());
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    TestSupport::StageText text;
    for (int row = 0; row < 5; ++row)
        text.Row(10.0f, -3.0f + 1.5f * static_cast<float>(row), 40);
    Playfield::GameGrid& grid = scene.GridFactory().Create();
    grid.Deserialize(text.Json(), "", "", true, false, "lod-stage.json");
    grid.Reset();
    session.AdoptGrid(grid);
    ASSERT_NE(session.PlaceBall(), nullptr);
    for (int i = 0; i < 240; ++i)
        session.Frame();
    FullMeshes meshes(session.Engine());
    ASSERT_EQ(meshes.Count(), 200u);
    std::vector<std::uint8_t> bare, full, lod;
    int w = 0, h = 0;
    for (Playfield::Cell* cell : grid.Cells())
        cell->Object().SetActive(false);
    game.Draw();
    ASSERT_TRUE(gl.backend->ReadPixels(bare, w, h));
    for (Playfield::Cell* cell : grid.Cells())
        cell->Object().SetActive(true);
    meshes.Use(true);
    game.Draw();
    ASSERT_TRUE(gl.backend->ReadPixels(full, w, h));
    meshes.Use(false);
    game.Draw();
    ASSERT_TRUE(gl.backend->ReadPixels(lod, w, h));
    WritePng("lod_game_full.png", full, w, h);
    WritePng("lod_game_lod.png", lod, w, h);
    const Difference d = Compare(full, lod, bare);
    std::printf(
        "game stage: over %ld pixels of dominoes a mean difference of %.2f, %.2f%% apart by more than "
        "24, %+.2f brighter\n",
        d.pixels, d.mean, d.visibleShare * 100.0, d.brighter);
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.visibleShare, 0.01);
    EXPECT_LT(std::fabs(d.brighter), 1.5);
}

} // namespace
