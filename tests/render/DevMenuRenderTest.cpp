#include "Picture.h"
#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "levels/LevelService.h"
#include "levels/SplatSpawner.h"
#include "platform/render/Camera.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/DevMenuController.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The catalogue game in a window of its own size, past the splash, with its first ball thrown at the
// first domino.
void ThrowAtFirstDomino(RenderGame& game) {
    App::GameSession& session = game.Session();
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    Ball::ClickBall* ball = levels.CurrentBall();
    ASSERT_NE(ball, nullptr);
    const Platform::Vector3 from = ball->StartPoint();
    Platform::Vector3 away = from - levels.CurrentGrid()->Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    App::BallDrag(*scene.Camera()).Script(session.Script(), from, from + away.Normalized() * 0.9f, 12);
    while (!session.Script().Done())
        session.Frame();
    ASSERT_TRUE(ball->IsFired());
}

int Falling(Levels::LevelService& levels) {
    return levels.CurrentGrid()->FalledCount();
}

// The game's own developer panel over the first level; then, drawn by the window, the developer menu
// open over a chain that is falling, with the bodies and contacts drawn: the menu keeps to a narrow,
// see-through column at the side, so most of the chain stays in view.
TEST(DevMenuRender, TheMenuOverAFallingChainWithThePhysicsDrawn) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    RenderGame game(*gl.backend);
    game.options.levels = true;
    game.Start();
    game.Frames(300); // past the splash and the level banner
    Startup::DevMenuController& dev = game.Session().Composition().DevMenu();

    // Without a window's menu the game's own developer panel is the menu's face.
    dev.Open();
    game.Frames(40);
    ASSERT_TRUE(game.Save("devpanel-open.png"));
    dev.Close();
    game.Frames(40);

    ThrowAtFirstDomino(game);
    Levels::LevelService& levels = game.Session().Composition().GameScene()->LevelService();
    for (int i = 0; i < 240 && Falling(levels) < 8; ++i)
        game.Session().Frame();
    ASSERT_GE(Falling(levels), 8) << "the chain falls";

    Picture before;
    game.Draw();
    ASSERT_TRUE(before.Grab(*gl.backend));
    game.Save("devmenu-0-chain.png");

    ASSERT_TRUE(game.UseDevMenu(*gl.window)) << "ImGui starts over the render tests' GL context";
    dev.Draw().bodies = dev.Draw().contacts = true;
    dev.Open();
    // ImGui sizes a window to its contents over its first drawn frames.
    for (int i = 0; i < 3; ++i)
        game.Frames(1);
    ASSERT_TRUE(game.Save("devmenu-1-open-physics.png"));
    Picture open;
    ASSERT_TRUE(open.Grab(*gl.backend));

    // The menu is there (the left column changed), the right half of the table is mostly as it was
    // but for the physics lines drawn over it.
    int changedLeft = 0, changedRight = 0, samples = 0;
    for (int y = 60; y < open.height - 60; y += 8)
        for (int x = 8; x < open.width / 2 - 20; x += 8) {
            ++samples;
            changedLeft += ColourDistance(open.At(x, y), before.At(x, y)) > 0.15f ? 1 : 0;
            changedRight += ColourDistance(open.At(open.width - x, y), before.At(open.width - x, y)) > 0.15f;
        }
    EXPECT_GT(changedLeft, samples / 4) << "the menu shows";
    EXPECT_LT(changedRight, samples / 3) << "the menu leaves most of the table in view";

    // Closed, only the physics drawing stays over play.
    dev.Close();
    game.Frames(1);
    game.Frames(1);
    game.Save("devmenu-2-closed-physics.png");
}

// Paint marks behind the ball on a long roll down the table, to look at.
TEST(DevMenuRender, PaintMarksBehindTheRollingBall) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    RenderGame game(*gl.backend);
    game.options.levels = true;
    game.Start();
    game.Frames(240);
    Startup::GameSceneContext& scene = *game.Session().Composition().GameScene();
    Levels::Level level;
    level.stageFiles = {"long-roll.json"};
    level.stages = {R"({"cells":[{"coords":{"x":-8.0,"y":0.0,"z":0.0},"color":{"r":1,"g":0.5,"b":0.4,"a":1},)"
                    R"("angle":0.0}],"tryCount":3,"tablePrefab":"TableMain"})"};
    scene.LevelService().SetTestLevel(level);
    scene.LevelService().LoadSpecialLevel();
    game.Frames(90);
    ThrowAtFirstDomino(game);
    game.Frames(30);
    EXPECT_GE(scene.Splats().Placed(), 3);
    game.Save("splats-behind-the-ball.png");
}

} // namespace
