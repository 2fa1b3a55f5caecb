#include "RenderGame.h"

#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "screens/PanelsController.h"
#include "screens/RatePanel.h"
#include "screens/StartPanel.h"
#include "screens/TutorialPanel.h"
#include "screens/UiScene.h"

#include <gtest/gtest.h>

// Level 2 once its start screen has gone: the tutorial hand half way along its drag from the ball; then
// the rating prompt over the table. Written out to look at.
TEST(TutorialRateRender, TheHandMidMoveAndTheRatingPrompt) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(1, 0);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    panels.Close<Screens::StartPanel>();
    game.Frames(40);
    ASSERT_TRUE(panels.IsOpen<Screens::TutorialPanel>()) << "level 2's guide path brings the hint";
    game.Frames(30 + 60); // faded in, then half its move
    EXPECT_TRUE(panels.GetPanel<Screens::TutorialPanel>().HandShown());
    game.Draw();
    EXPECT_TRUE(game.Save("T-tutorial-hand.png"));

    panels.Open<Screens::RatePanel>();
    game.Frames(40);
    game.Draw();
    EXPECT_TRUE(game.Save("T-rate-prompt.png"));
}
