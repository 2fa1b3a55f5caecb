/*
 * Checks when the ball's trail is visible, by driving the game frame by frame and reading the
 * renderer's enabled state. One test runs each kind of stage or level change on a fresh rig and
 * times the trail's return from the change event. The other throws a newly placed ball early and
 * checks both ends of the drawn line.
 */
#include "LevelRig.h"
#include "ball/Trail.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::LevelRig;

bool Shown(LevelRig& rig) {
    return rig.Scene().Trail().Renderer()->Enabled();
}

} // namespace

// The scene's trail follows each new ball, and keeps out of sight while a stage or level changes: off as
// the change starts, back a second after it is done.
TEST(SceneTrail, HidesWhileAStageOrLevelChangesAndComesBackASecondAfter) {
    struct Case {
        const char* name;
        std::function<void(LevelRig&)> change;
    } const cases[] = {
        {"another level", [](LevelRig& rig) { rig.Flow().GoToLevel(1); }},
        {"the stage paid for again", [](LevelRig& rig) { rig.Flow().Retry(); }},
        {"the stage lost and tried again",
         [](LevelRig& rig) {
             rig.Flow().StageLoose();
             // Longer than the second after which a trail returns, so one coming back during the
             // loss would be caught.
             rig.Frames(90);
             EXPECT_FALSE(Shown(rig)) << "off while the loss stands";
             rig.Flow().TryAgain();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig;
        rig.WithoutScreenFlow();
        // Over three seconds at 60 frames a second, past the two for which a new ball's trail
        // stays hidden.
        rig.Frames(200);
        Ball::Trail& trail = rig.Scene().Trail();
        ASSERT_NE(trail.Renderer(), nullptr);
        EXPECT_EQ(trail.CurrentBall(), rig.Ball()) << "the trail follows the level's ball";
        for (float t : {0.0f, 0.5f, 1.0f})
            EXPECT_EQ(trail.Renderer()->ColorGradient().Evaluate(t), rig.Ball()->TrailColor().Evaluate(t))
                << "in the ball's colours at " << t;
        ASSERT_TRUE(Shown(rig)) << "on two seconds after the ball came";

        // Either event ends the wait, as a case may change a stage or a level. Subscribing before
        // the change also counts an event raised within the call itself.
        int changed = 0;
        auto done = [&changed](const Levels::LevelEventArgs&) { ++changed; };
        rig.Flow().OnStageChange.Subscribe(done);
        rig.Flow().OnLevelChange.Subscribe(done);
        c.change(rig);
        EXPECT_FALSE(Shown(rig)) << "off at once";
        for (int i = 0; i < 300 && changed == 0; ++i) {
            rig.Frames(1);
            EXPECT_FALSE(Shown(rig));
        }
        ASSERT_GT(changed, 0);
        // Brackets the one-second delay: after 54 frames (0.9 s) the trail is still off, after 66
        // (1.1 s) it is on.
        rig.Frames(54);
        EXPECT_FALSE(Shown(rig));
        rig.Frames(12);
        EXPECT_TRUE(Shown(rig)) << "back a second after";
        EXPECT_EQ(trail.CurrentBall(), rig.Ball());
    }
}

// A throw made before the new ball's two seconds are up still draws its trail, from the ball backwards.
TEST(SceneTrail, AQuickThrowDrawsItsTrailBehindTheBall) {
    LevelRig rig;
    rig.WithoutScreenFlow();
    rig.WaitForBallReachable();
    rig.Levels().ResetStage(); // a new ball, placed now
    // Only 0.2 s, so the throw falls well inside the new ball's two hidden seconds.
    rig.Frames(12);
    Ball::Trail& trail = rig.Scene().Trail();
    ASSERT_EQ(trail.CurrentBall(), rig.Ball());
    EXPECT_FALSE(Shown(rig)) << "a new ball settles in without its trail";
    rig.ThrowAtFirstDomino();
    ASSERT_TRUE(rig.Ball()->IsFired());
    rig.Frames(6);
    EXPECT_TRUE(Shown(rig)) << "on at the launch";
    const Platform::TrailRenderer& renderer = *trail.Renderer();
    // Position 0 is the newest point and the last one the oldest, so the line must have some
    // length before its two ends are compared.
    ASSERT_GE(renderer.PositionCount(), 3);
    const Platform::Vector3 ball = rig.Ball()->GetTransform().Position();
    EXPECT_LT(Platform::Vector3::Distance(renderer.GetPosition(0), ball), 1e-3f) << "its head is on the ball";
    EXPECT_LT(Platform::Vector3::Distance(renderer.GetPosition(renderer.PositionCount() - 1),
                                          rig.Ball()->StartPoint()),
              1.0f)
        << "its tail at the launch point";
}
