#include "RenderGame.h"

#include "economy/presents/PresentService.h"
#include "economy/presents/SpecialPresentService.h"
#include "integration/AdsEventArgs.h"
#include "integration/IntegrationService.h"
#include "platform/services/ManualWallClock.h"
#include "platform/ui/Button.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "screens/PanelsController.h"
#include "screens/PresentPanel.h"
#include "screens/RewardedBallPanel.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PresentScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// The gift screens over the table, written out to look at: the start screen's gift counting down and
// ready, the present opening, the special present offered and opened, the gift ball offered and given.
TEST_P(PresentScreensRender, EachGiftScreen) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(4, 340);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto save = [&](const std::string& name) { EXPECT_TRUE(game.Save("P-" + name + "-" + size + ".png")); };

    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash, the start screen up
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    game.Frames(2);
    save("start-countdown");

    session.Composition().Presents()->ResetTime();
    game.Frames(60);
    save("start-ready");

    auto& start = panels.GetPanel<Screens::StartPanel>();
    start.PresentButton().Click();
    game.Frames(90); // the lid off, the present out
    ASSERT_TRUE(panels.IsOpen<Screens::PresentPanel>());
    save("present");
    game.Frames(300);
    EXPECT_FALSE(panels.IsOpen<Screens::PresentPanel>()) << "closed by itself";

    Integration::IntegrationService& ads = session.Composition().Integration();
    for (int i = 0; i < 5; ++i)
        session.Composition().SpecialPresents()->LevelStarted();
    ASSERT_TRUE(session.Composition().SpecialPresents()->ShowPresent());
    // As after a won level: nothing else over the table.
    auto closeAll = [&] {
        for (int round = 0; round < 2; ++round)
            for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
                panels.Close(panel);
        game.Frames(40);
    };
    closeAll();
    panels.Open<Screens::SpecialPresentPanel>();
    game.Frames(200); // the decline text is in
    save("special-offer");
    ads.OnAdWatched.Raise(ads, Integration::AdsEventArgs{Integration::AdType::Rewarded, true, true});
    game.Frames(200);
    save("special-open");
    closeAll(); // the victory screen that followed opens the start screen as it closes
    closeAll();

    auto& ball = panels.Open<Screens::RewardedBallPanel>();
    game.Frames(60);
    save("giftball-offer");
    ball.RewardedResult(true);
    game.Frames(30);
    save("giftball-given");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PresentScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
