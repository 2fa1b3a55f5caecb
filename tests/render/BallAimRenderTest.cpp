#include "Picture.h"
#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/BallTemplates.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "ball/TrajectorySimulation.h"
#include "levels/LevelService.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

namespace {
// A row, and a guide path from the ball bending towards it.
std::string Stage() {
    TestSupport::StageText text;
    text.Row(5.0f, 1.5f, 8);
    text.obstacles.push_back({"Wall", {3.0f, 0.25f, -2.5f}, 30.0f});
    std::string json = text.Json();
    const std::string guide =
        R"("trajectories":[{"points":[{"pos":{"x":10,"y":0,"z":0}},{"pos":{"x":7,"y":0,"z":0.8}},)"
        R"({"pos":{"x":5,"y":0,"z":1.5}},{"pos":{"x":1,"y":3,"z":1.5}}]}])";
    json.replace(json.find(R"("trajectories":[])"), std::string(R"("trajectories":[])").size(), guide);
    return json;
}
} // namespace

TEST(BallAim, MidDragShowsTheRubberBandThePathPreviewAndTheGuidePath) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForGameScene());
    auto frame = [&] { game.Frames(1); };
    Playfield::GameGrid& grid = session.Composition().GameScene()->GridFactory().Create();
    grid.Deserialize(Stage(), "", "", true, false, "aim-stage.json");
    grid.Reset();
    session.AdoptGrid(grid);
    Ball::ClickBall* ball = session.PlaceBall();
    ASSERT_NE(ball, nullptr);
    App::BallDrag drag(*session.Composition().GameScene()->Camera());
    const Platform::Vector2 at = drag.ScreenOf(ball->StartPoint());
    for (int i = 0; i < 600 && session.InterfaceCovers(at); ++i)
        frame();
    // Pull back and a little to the side, and hold there.
    const Platform::Vector2 to = drag.ScreenOf(ball->StartPoint() + Platform::Vector3{0.9f, 0.0f, -0.35f});
    session.Script().Press(at).Hold(2).MoveTo(to, 20).Hold(60).Release();
    while (session.Script().RemainingFrames() > 1)
        frame();
    auto& indicator = session.Composition().GameScene()->Indicator();
    EXPECT_TRUE(indicator.Showed());
    EXPECT_TRUE(indicator.Trajectory()->FirstLine()->Enabled());
    EXPECT_GT(indicator.Alpha(), 0.99f);
    ASSERT_TRUE(game.Save("ball_mid_drag.png"));
    std::printf("mid-drag screenshot: %s\n", OutputPath("ball_mid_drag.png").c_str());
}

namespace {
class BallAimSizes : public ::testing::TestWithParam<std::pair<int, int>> {};
} // namespace

// Level 1 of a fresh game, as a new player meets it: mid-drag, the band runs thin from under the ball to
// the finger and the ball shows whole over it.
TEST_P(BallAimSizes, TheBandRunsThinFromUnderTheBallToTheFinger) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForUi());
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    App::BallDrag drag(*scene.Camera());
    for (int i = 0; i < 900 && (!levels.CurrentBall() ||
                                session.InterfaceCovers(drag.ScreenOf(levels.CurrentBall()->StartPoint())));
         ++i)
        session.Frame();
    Ball::ClickBall* ball = levels.CurrentBall();
    ASSERT_NE(ball, nullptr);
    game.Frames(30);
    Picture before;
    ASSERT_TRUE(before.Grab(*gl.backend));

    // Pulled back towards the camera and a little aside, past the longest drag, and held there.
    const Platform::Vector2 at = drag.ScreenOf(ball->StartPoint());
    const Platform::Vector2 to = drag.ScreenOf(ball->StartPoint() + Platform::Vector3{1.8f, 0.0f, -0.8f});
    session.Script().Press(at).Hold(2).MoveTo(to, 20).Hold(40).Release();
    while (session.Script().RemainingFrames() > 1)
        session.Frame();
    game.Draw();
    const std::string file = "ball_mid_drag_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    ASSERT_TRUE(game.Save(file));
    std::printf("mid-drag on level 1: %s\n", OutputPath(file).c_str());
    Picture during;
    ASSERT_TRUE(during.Grab(*gl.backend));

    const Ball::DirectionIndicator& indicator = scene.Indicator();
    ASSERT_TRUE(indicator.Showed());
    EXPECT_GT(indicator.Alpha(), 0.99f);
    EXPECT_TRUE(indicator.Trajectory()->FirstLine()->Enabled());
    const Platform::Vector2 centre = drag.ScreenOf(ball->StartPoint());
    const Platform::Vector2 start = drag.ScreenOf(indicator.StartPoint());
    const Platform::Vector2 end = drag.ScreenOf(indicator.EndPoint());
    const Platform::Vector3 right = scene.Camera()->GetTransform().Right();
    const float radius =
        (drag.ScreenOf(ball->StartPoint() + right * Ball::BallTemplates::RADIUS) - centre).Magnitude();
    EXPECT_LT((start - centre).Magnitude(), 1.5f) << "the band starts at the ball";
    ASSERT_GT((end - start).Magnitude(), 2.5f * radius) << "the band reaches out of the ball";

    // The ball is drawn over the band: its middle and its side towards the finger look as before.
    const Platform::Vector2 along = (end - start).Normalized();
    for (const Platform::Vector2 p : {centre, centre + along * (radius * 0.6f)})
        EXPECT_LT(ColourDistance(before.At(p), during.At(p)), 0.12f)
            << "the ball is covered at " << p.x << "," << p.y;

    // Across the band, between the ring round the ball and the knob under the finger: a few pixels of the
    // aim's colour, far thinner than the ball.
    const Platform::Vector2 across{-along.y, along.x};
    const Platform::Vector2 on = start + (end - start) * 0.75f;
    int changed = 0;
    for (int i = -25; i <= 25; ++i) {
        const Platform::Vector2 p = on + across * static_cast<float>(i);
        if (ColourDistance(before.At(p), during.At(p)) > 0.15f) ++changed;
    }
    EXPECT_GE(changed, 2) << "the band shows";
    EXPECT_LE(static_cast<float>(changed), radius) << "the band is thin";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BallAimSizes, ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
