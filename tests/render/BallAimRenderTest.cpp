#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "ball/TrajectorySimulation.h"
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
