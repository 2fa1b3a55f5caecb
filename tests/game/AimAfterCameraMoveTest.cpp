#include "LevelRig.h"
#include "ball/DirectionIndicator.h"
#include "platform/render/MeshRenderer.h"
#include "remote/RemoteSettingsHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using TestSupport::LevelRig;

// The band's start on screen, against the ball's, in pixels.
float BandOffset(LevelRig& rig) {
    const App::BallDrag drag(*rig.Scene().Camera());
    const Ball::DirectionIndicator& indicator = rig.Scene().Indicator();
    return (drag.ScreenOf(indicator.StartPoint()) - drag.ScreenOf(rig.Ball()->StartPoint())).Magnitude();
}

} // namespace

// A try that follows a camera move gets its ball while the camera is still on its way back: the aim
// follows the ball on screen all the way, so a short drag is still short and fires nothing.
TEST(AimAfterCameraMove, TheBandStaysOnTheBallWhileTheCameraComesBackAndAShortDragFiresNothing) {
    struct Case {
        const char* name;
        // Ends the turn; the camera then travels back while the next ball comes.
        std::function<void(LevelRig&)> nextTry;
    } const cases[] = {
        {"next try after a camera mover", [](LevelRig& rig) { rig.Levels().NextTry(); }},
        {"paid to continue after a camera mover", [](LevelRig& rig) { rig.Flow().Retry(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig;
        rig.WithoutScreenFlow();
        Levels::LevelService& levels = rig.Levels();
        rig.WaitForBallReachable();
        ASSERT_GE(levels.CurrentGrid()->TryCount(), 2);
        rig.ThrowAtFirstDomino();
        rig.Frames(30);
        // What an end-of-table camera mover does when the chain reaches it.
        rig.Camera().MoveToEndOfTable(*levels.CurrentGrid()->Table(), 0.5f);
        rig.Frames(45);
        ASSERT_FALSE(rig.Camera().IsMoving());
        Ball::ClickBall* thrown = rig.Ball();

        c.nextTry(rig);
        for (int i = 0; i < 60 && rig.Ball() == thrown; ++i)
            rig.Frames(1);
        ASSERT_NE(rig.Ball(), thrown) << "the next ball came";
        ASSERT_TRUE(rig.Camera().IsMoving()) << "the ball arrives while the camera moves back";
        float worst = 0.0f;
        int moving = 0;
        while (rig.Camera().IsMoving() && moving < 300) {
            worst = std::max(worst, BandOffset(rig));
            rig.Frames(1);
            ++moving;
        }
        EXPECT_GT(moving, 10);
        EXPECT_LT(worst, 1.0f) << "pixels between the band's start and the ball while the camera moves";
        EXPECT_LT(BandOffset(rig), 1.0f) << "and once it stands";

        // A 15-pixel pull, past the drag threshold and short of the minimum drag.
        rig.Frames(5);
        const Platform::Vector2 at = rig.ScreenOfBall();
        App::BallDrag::Script(rig.Session().Script(), at, at + Platform::Vector2{0.0f, 15.0f}, 4);
        while (!rig.Session().Script().Done())
            rig.Session().Frame();
        const Ball::DirectionIndicator& indicator = rig.Scene().Indicator();
        EXPECT_GT(indicator.GetDistance(), 0.0f) << "the drag reached the ball";
        EXPECT_LT(indicator.GetDistance(), rig.Session().Composition().RemoteSettings().IndicatorMinimum());
        EXPECT_FALSE(rig.Ball()->IsFired()) << "a 15-pixel drag fires nothing";

        // A full pull still throws.
        rig.ThrowAtFirstDomino();
        EXPECT_TRUE(rig.Ball()->IsFired());
    }
}
