/*
 * Runs the game in a GL window and reads frames back as pixels, first early on to find the splash,
 * then after a 30-domino row has loaded to find the table. The second half projects world
 * positions through the game's own camera and samples the picture there, so the stage must be
 * loaded and drawn before anything is projected.
 */
#include "RenderGame.h"

#include "platform/assets/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Shot {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    // x from the left, y from the top.
    Platform::Color At(int x, int y) const {
        // Four bytes a pixel, rows packed without padding: at width 540, At(2, 1) starts at byte
        // (540 + 2) * 4 = 2168. The caller keeps x and y inside the picture.
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    // Rows run from y0 up to but not including y1, and every second column is sampled, so a full
    // row counts about width / 2.
    int CountNear(Platform::Color c, float tolerance, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; x += 2) {
                Platform::Color p = At(x, y);
                if (std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) < tolerance) ++n;
            }
        return n;
    }
};

class GameScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

TEST_P(GameScreens, SplashThenTheTableWithItsDominoes) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    // Declared after the window because it draws through the window's backend and must be
    // destroyed first.
    RenderGame game(*gl.backend);
    game.Start();
    App::GameSession& session = game.Session();
    auto frame = [&](Shot& shot) {
        game.Frames(1);
        // A failed ASSERT leaves only this lambda; the test itself carries on.
        ASSERT_TRUE(gl.backend->ReadPixels(shot.pixels, shot.width, shot.height));
    };

    Shot splash;
    for (int i = 0; i < 30; ++i)
        frame(splash);
    game.Save("game_splash_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    ASSERT_EQ(splash.width, w);
    // The splash covers the screen: its blue fills the upper half, the white title sits across the middle.
    const Platform::Color splashBlue = Platform::Color::FromHex(0x7CC4F4);
    // At 540x960 there are 270 * 240 = 64800 samples, of which more than 58320 must be blue.
    EXPECT_GT(splash.CountNear(splashBlue, 0.08f, 0, h / 4), (w / 2) * (h / 4) * 9 / 10);
    EXPECT_GT(splash.CountNear(Platform::Color::White(), 0.1f, h * 3 / 10, h * 45 / 100), 50);

    ASSERT_TRUE(session.LoadStage(Platform::AssetPaths::Resolve("levels/row30.json").string()));
    Shot table;
    for (int i = 0; i < 300; ++i)
        frame(table);
    game.Save("game_table_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    EXPECT_LT(table.CountNear(Platform::Color::White(), 0.02f, h * 3 / 10, h * 45 / 100), 20)
        << "the splash is gone";

    // Each domino lands where the camera puts it: its pixel is neither sky nor table.
    Platform::Camera* camera = session.Composition().GameScene()->Camera();
    ASSERT_NE(camera, nullptr);
    Playfield::GameGrid& grid = *session.Grid();
    const Platform::Vector3 tableCentre = grid.Table()->Bounds().center;
    const Platform::Vector3 onTable = camera->WorldToScreenPoint({tableCentre.x, -0.5f, 3.0f});
    // Screen points count y from the bottom, the picture from the top, hence h - 1 - y.
    const Platform::Color tableColour =
        table.At(static_cast<int>(onTable.x), h - 1 - static_cast<int>(onTable.y));
    EXPECT_GT(tableColour.r, tableColour.b) << "the warm table is under the camera";
    int visible = 0;
    for (Playfield::Cell* cell : grid.Cells()) {
        const Platform::Vector3 s = camera->WorldToScreenPoint(cell->GetTransform().Position());
        ASSERT_GT(s.z, 0.0f);
        ASSERT_GE(s.x, 0.0f);
        ASSERT_LT(s.x, static_cast<float>(w));
        const Platform::Color c = table.At(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
        const float fromTable =
            std::fabs(c.r - tableColour.r) + std::fabs(c.g - tableColour.g) + std::fabs(c.b - tableColour.b);
        // The distance sums the three channel differences, so a small shift in each can add up to
        // a visible domino.
        if (fromTable > 0.15f) ++visible;
    }
    EXPECT_GE(visible, 25) << "the row stands on the table in view";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreens, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}));
