#include "XvfbDisplay.h"
#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "ball/TrajectorySimulation.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/BallStage.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
std::string OutputPath(const std::string& name) {
    std::error_code ec;
    std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "render_output";
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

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
    std::string why;
    if (!XvfbDisplay::Ensure(why)) GTEST_SKIP() << why;
    Platform::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    auto window = Platform::SdlWindow::Create(wo);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    auto backend = Platform::GlRenderBackend::Create(*window);
    ASSERT_TRUE(backend);
    backend->SetRenderSize(540, 960);

    TestSupport::TempDataFolder data;
    App::Options options;
    options.dataDir = data.Path().string();
    App::GameSession session(options);
    ASSERT_TRUE(session.WaitForGameScene());
    Platform::Renderer renderer(session.Engine(), *backend);
    Platform::UiSystem ui(session.Engine(), backend.get());
    auto frame = [&] {
        session.Frame();
        ui.Update();
        renderer.Render(&ui.DrawList());
    };
    Grid::GameGrid& grid = session.Composition().GameScene()->GridFactory().Create();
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
    const std::string file = OutputPath("ball_mid_drag.png");
    ASSERT_TRUE(backend->SaveScreenshotPng(file));
    std::printf("mid-drag screenshot: %s\n", file.c_str());
}
