/*
 * Leaves a ball, a stage switch or a camera move half done, starts the next level and checks that
 * nothing of the old step reaches it. One rig and one pair of event counters serve the cases in
 * turn, so each begins where the one before left the game. After the load, 200 frames give a
 * surviving step time to show itself before stage, ball and camera are checked.
 */
#include "LevelRig.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::LevelRig;

int OrdinaryLevelWithStages(Levels::LevelService& levels, std::size_t atLeast) {
    for (int i = 0; i < levels.LevelsCount(); ++i) {
        const Levels::Level& level = levels.Levels()[static_cast<std::size_t>(i)];
        if (level.stages.size() >= atLeast && !level.isBonusLevel) return i;
    }
    return -1;
}

// The next level, asked for while a step of the previous one is still pending, starts clean: the
// pending step is dropped, and nothing of it arrives on the new level.
TEST(LevelLoadCancelTest, TheNextLevelDropsWhatThePreviousLevelLeftPending) {
    LevelRig rig;
    Levels::GameFlowService& flow = rig.Flow();
    Levels::LevelService& levels = rig.Levels();
    int stageChanges = 0, ballsSet = 0;
    flow.OnStageChange.Subscribe([&](const Levels::LevelEventArgs&) { ++stageChanges; });
    levels.BallSetted.Subscribe([&](Ball::ClickBall&) { ++ballsSet; });

    struct Case {
        const char* name;
        std::function<void()> leavePending;
    };
    const std::vector<Case> cases = {
        {"ball after a missed throw",
         [&] {
             rig.WaitForBallReachable();
             rig.ThrowAtFirstDomino();
             levels.NextTry();
             // A failed ASSERT inside a lambda leaves only the lambda, so the loop below would
             // still go on with this case.
             ASSERT_TRUE(levels.IsBallCreationPending());
         }},
        {"stage switch under way",
         [&] {
             flow.GoToLevel(OrdinaryLevelWithStages(levels, 2));
             rig.Frames(70);
             flow.StartNextStage();
             rig.Frames(10);
             ASSERT_TRUE(rig.Camera().IsMoving());
         }},
        {"camera mover's wider view under way",
         [&] {
             rig.Camera().MoveToEndOfTable(*levels.CurrentGrid()->Table(), 3.0f);
             rig.Frames(10);
             ASSERT_TRUE(rig.Camera().IsMoving());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leavePending();
        // Cleared after the set-up, which may raise the same events on its own, and before the
        // load, whose aftermath is what gets counted.
        stageChanges = ballsSet = 0;
        flow.StartNextLevel();
        EXPECT_FALSE(levels.IsBallCreationPending());
        rig.Frames(200);
        EXPECT_EQ(ballsSet, 0) << "the old level's ball never comes";
        EXPECT_EQ(stageChanges, 0) << "the cancelled switch never arrives";
        EXPECT_EQ(levels.CurrentStage(), 0);
        EXPECT_TRUE(levels.CurrentGrid()->Object().ActiveSelf());
        ASSERT_EQ(levels.Balls().size(), 1u);
        EXPECT_EQ(levels.CurrentBall(), levels.Balls().front());
        const Platform::Vector3 framing = rig.Camera().TablePoint(*levels.CurrentGrid()->Table());
        EXPECT_LT((rig.CameraPosition() - framing).Magnitude(), 1e-3f) << "the camera frames the new level";
        // A stage change that does come is announced once, not once more for the dropped wait.
        flow.Retry();
        // The change is announced within Retry itself, before another frame runs. The frames that
        // follow let it settle for the next case.
        EXPECT_EQ(stageChanges, 1);
        rig.Frames(70);
    }
}

} // namespace
