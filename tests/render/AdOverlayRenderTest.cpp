#include "Picture.h"
#include "RenderGame.h"

#include "integration/IntegrationService.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/services/IAdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/AdOverlay.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AdOverlayRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// Each format of our own network over the game on a phone and a tablet: the interstitial with its
// close button once it may be closed, the rewarded video's countdown, the banner at the foot of the
// screen; the advertisement's picture is drawn, not the game under it.
TEST_P(AdOverlayRender, EachFormatIsDrawnOverTheGame) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(4, 120);
    game.options.levels = true;
    // The ads library's pauses then follow the frames' clock, not the wall clock.
    game.options.headless = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Engine().Rendering().screen.SetSize(w, h);
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    ASSERT_TRUE(session.WaitForUi());
    Screens::UiScene& ui = *session.Composition().Ui();
    Integration::IntegrationService& ads = session.Composition().Integration();
    game.Frames(240); // past the splash
    for (Screens::Panel* panel : ui.AllPanels())
        ui.Panels().Close(panel);
    game.Frames(60 * 30); // past the pause after the game's opening
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Picture picture;

    ASSERT_TRUE(ads.ShowAdvertisement(Integration::AdReason::LevelStart));
    game.Frames(60 * 6);
    ASSERT_TRUE(ui.Ads().Showing());
    EXPECT_TRUE(ui.Ads().CanClose());
    game.Save("ad-interstitial-" + size + ".png");
    ASSERT_TRUE(picture.Grab(*gl.backend));
    // The middle of the screen is the creative's picture, not the dark backdrop.
    EXPECT_GT(ColourDistance(picture.At(w / 2, h / 2), Platform::Color::FromHex(0x0E1320)), 0.3f);
    session.Script().Tap(ui.Ads().CloseButton().Object().GetComponent<Platform::RectTransform>()->ScreenRect().Center());
    game.Frames(60);
    ASSERT_FALSE(ui.Ads().Showing());

    ASSERT_TRUE(ads.ShowAdvertisement(Integration::AdReason::CrystalsReward));
    game.Frames(60 * 4);
    ASSERT_TRUE(ui.Ads().Showing());
    EXPECT_EQ(ui.Ads().Format(), Platform::AdFormat::Rewarded);
    EXPECT_FALSE(ui.Ads().RewardEarned());
    game.Save("ad-rewarded-" + size + ".png");
    game.Frames(60 * 12);
    EXPECT_TRUE(ui.Ads().RewardEarned());
    session.Script().Tap(ui.Ads().CloseButton().Object().GetComponent<Platform::RectTransform>()->ScreenRect().Center());
    game.Frames(60);
    ASSERT_FALSE(ui.Ads().Showing());

    ads.ShowBanner();
    game.Frames(120);
    EXPECT_TRUE(ui.Ads().BannerShown());
    game.Save("ad-banner-" + size + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdOverlayRender, ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
