/*
 * Plays one session through two camera moves, the switch between two stages and the move set off
 * by a CameraMover, and checks the camera's position against points that CameraService works out
 * from the tables. Both parts follow the same path: find a suitable level by its data, go to it,
 * run session frames until the wanted moment, then check and save a picture. The second part
 * continues in the session the first one left, so their order matters.
 */
#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "levels/CameraMover.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "startup/Splashstrap.h"

#include <gtest/gtest.h>

namespace {

// Gives the index of the first level that satisfies the predicate, or -1 when none does; callers
// must rule out -1 before passing it to GoToLevel.
int LevelWith(Levels::LevelService& levels, const std::function<bool(const Levels::Level&)>& wanted) {
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (wanted(levels.Levels()[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// Finds the first mover by its dynamic type in the grid's obstacle order. The pointer is borrowed
// from the grid, and null means the grid has none.
Levels::CameraMover* MoverOf(Playfield::GameGrid& grid) {
    for (Playfield::Obstacle* o : grid.Obstacles())
        if (auto* mover = dynamic_cast<Levels::CameraMover*>(o)) return mover;
    return nullptr;
}

// The camera between stages and after a camera mover, as the player sees them (the pictures are for
// looking at; the test checks where the camera stands when each is taken).
TEST(LevelCameraRender, AStageSwitchInMidMoveAndAWiderViewAfterAMover) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForUi());
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    Levels::GameFlowService& flow = scene.FlowService();
    Levels::CameraService& camera = scene.CameraService();
    auto shoot = [&](const std::string& name) {
        // Running session frames alone leaves the picture to be drawn, so Draw must come before
        // Save. A failed ASSERT here leaves only the lambda, and the test carries on.
        game.Draw();
        ASSERT_TRUE(game.Save(name));
        std::printf("%s\n", OutputPath(name).c_str());
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            session.Frame();
    };

    // The splash gone, as when the player is at play.
    for (int i = 0; i < 900 && !(session.Composition().Splash() && session.Composition().Splash()->Faded());
         ++i)
        session.Frame();

    // Halfway between the first and the second stage.
    const int twoStages = LevelWith(levels, [](const Levels::Level& l) { return l.stages.size() >= 2; });
    ASSERT_GE(twoStages, 0);
    flow.GoToLevel(twoStages);
    frames(70);
    const float from = camera.TablePoint(*levels.Grids()[0]->Table()).x;
    const float to = camera.TablePoint(*levels.Grids()[1]->Table()).x;
    flow.StartNextStage();
    // Half the move at 60 frames a second: a move of 2 seconds takes 120 frames, and this runs 60.
    frames(static_cast<int>(levels.CurrentLevel()->cameraMoveTime * 30.0f));
    const float x = scene.Camera()->GetTransform().Position().x;
    EXPECT_TRUE(camera.IsMoving());
    // The second stage lies at smaller x. With a margin of 1 at each end, both checks can hold
    // only if the table points are more than 2 apart.
    EXPECT_LT(x, from - 1.0f);
    EXPECT_GT(x, to + 1.0f);
    EXPECT_TRUE(levels.Grids()[0]->Object().ActiveSelf()) << "the stage left behind shows until arrival";
    EXPECT_TRUE(levels.Grids()[1]->Object().ActiveSelf());
    shoot("level_stage_switch_mid_move.png");

    // A long row through an end-of-table mover: the camera backs away to keep the chain's end in sight.
    const int withMover = LevelWith(levels, [](const Levels::Level& l) {
        // The stage list and its first entry are tested before use, since front() needs a
        // non-empty list and the entry may be null.
        if (l.parsedStages.empty() || !l.parsedStages.front()) return false;
        for (const Playfield::SerializedObstacle& o : l.parsedStages.front()->obstacles)
            if (o.prefabName == "CameraMover") return true;
        return false;
    });
    ASSERT_GE(withMover, 0);
    flow.GoToLevel(withMover);
    frames(70);
    Playfield::GameGrid& grid = *levels.CurrentGrid();
    Levels::CameraMover* mover = MoverOf(grid);
    ASSERT_NE(mover, nullptr);
    Ball::ClickBall* ball = levels.CurrentBall();
    ASSERT_NE(ball, nullptr);
    App::BallDrag drag(*scene.Camera());
    const Platform::Vector3 start = ball->StartPoint();
    for (int i = 0; i < 900 && session.InterfaceCovers(drag.ScreenOf(start)); ++i)
        session.Frame();
    // The pull points from the first cell through the ball, away from the chain. Clearing y before
    // normalizing keeps it level and its length exact: (3, 1, 4) becomes (0.6, 0, 0.8), then a
    // drag of (0.54, 0, 0.72).
    Platform::Vector3 away = start - grid.Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    drag.Script(session.Script(), start, start + away.Normalized() * 0.9f, 12);
    for (int i = 0; i < 900 && !mover->IsActivated(); ++i)
        session.Frame();
    ASSERT_TRUE(mover->IsActivated()) << "the chain reached the mover";
    // Ten frames beyond the mover's time let the camera arrive: 1.5 seconds gives 100 frames.
    frames(static_cast<int>(mover->Time() * 60.0f) + 10);
    const Platform::Vector3 end = camera.EndTablePoint(*grid.Table());
    EXPECT_LT((scene.Camera()->GetTransform().Position() - end).Magnitude(), 0.05f);
    shoot("level_after_camera_mover.png");
}

} // namespace
