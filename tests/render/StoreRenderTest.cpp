/*
 * Checks the layout and texts of the purchase screens while the game talks to a local live-ops
 * server. The server starts first and its address goes into the options before Start(); frames
 * then run until the store and the location check have both answered. Only then is the start
 * screen opened afresh, followed by the purchase sheet and the menu, each saved as a picture and
 * measured by the screen rectangles of its buttons.
 */
#include "RenderGame.h"

#include "integration/AdsLocationChecker.h"
#include "integration/IAPManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/PurchaseSheet.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/NoAdsButton.h"
#include "support/LiveOpsServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class StoreRender : public ::testing::TestWithParam<std::pair<int, int>> {};

// Touching the window's edge still counts as inside: at 540 wide, x 500 with width 40 passes and
// width 41 fails.
bool Inside(const Platform::UiRect& r, int w, int h) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(w) &&
           r.y + r.height <= static_cast<float>(h);
}

// Strict comparisons let neighbours share an edge: one rectangle ending at x 100 and another
// starting there do not overlap.
bool Overlap(const Platform::UiRect& a, const Platform::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The object must carry a RectTransform, as the result is dereferenced unchecked.
Platform::UiRect RectOf(const Platform::SceneObject& object) {
    return object.GetComponent<Platform::RectTransform>()->ScreenRect();
}

} // namespace

// The start screen with the no-ads button (against the real live-ops server, which opens the store and
// the offer), then the desktop store's sheet that the button opens, written out to look at.
TEST_P(StoreRender, TheNoAdsButtonAndThePurchaseSheet) {
    if (!TestSupport::LiveOpsServer::Available()) GTEST_SKIP() << TestSupport::LiveOpsServer::SkipMessage;
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    // Declared before the game, so it is destroyed after it and outlives the game's requests. The
    // table places the loopback range in the United States.
    TestSupport::LiveOpsServer server(std::map<std::string, std::string>{
        {"geo.json",
         R"({"ranges": [{"cidr": "127.0.0.0/8", "country": "United States", "countryCode": "US"}]})"}});
    ASSERT_TRUE(server.Start());

    RenderGame game(*gl.backend);
    game.StoreProgress(3, 240);
    game.options.levels = true;
    game.options.liveOps = server.Url();
    game.Start();
    App::GameSession& session = game.Session();
    session.Engine().Rendering().screen.SetSize(w, h);
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    ASSERT_TRUE(session.WaitForUi());
    Startup::GameComposition& composition = session.Composition();
    // The server answers in real time, not game time, so the wait has a wall-clock limit of 20
    // seconds and sleeps briefly between frames. At least 240 frames run even if the answers come
    // sooner, to get past the splash.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while ((frames < 240 || !composition.Iap()->IsInitialized() || !composition.AdsLocation()->Inited()) &&
           std::chrono::steady_clock::now() < end) {
        session.Frame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop also ends on the time limit, so the outcome is checked again here. Inited only says
    // the location check has finished; IAPEnabled is its verdict.
    ASSERT_TRUE(composition.Iap()->IsInitialized());
    ASSERT_TRUE(composition.AdsLocation()->IAPEnabled());
    Screens::PanelsController& panels = composition.Ui()->Panels();
    for (Screens::Panel* panel : composition.Ui()->AllPanels())
        panels.Close(panel);
    game.Frames(30);
    Screens::StartPanel& start = panels.Open<Screens::StartPanel>();
    game.Frames(60);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ASSERT_TRUE(game.Save("store-start-noads-" + size + ".png"));

    Screens::Controls::NoAdsButton& noAds = start.NoAds();
    ASSERT_TRUE(noAds.ChildPanel().ActiveInHierarchy());
    const Platform::UiRect button = RectOf(noAds.GetButton().Object());
    EXPECT_TRUE(Inside(button, w, h));
    EXPECT_FALSE(Overlap(button, RectOf(start.ShopButton().Object()))) << "clear of the shop button";
    // 48 units on a 360-unit-wide screen, scaled to the window with a tenth of slack: 64.8 pixels
    // at 540 wide, 92.16 at 768.
    EXPECT_GE(button.width, 48.0f * w / 360.0f * 0.9f) << "a touch target";

    // Calls the purchase directly instead of clicking; the sheet gets 20 frames to come up before
    // it is measured.
    noAds.PurchaseProduct();
    game.Frames(20);
    Screens::PurchaseSheet& sheet = composition.Ui()->Purchases();
    ASSERT_TRUE(sheet.IsOffer());
    ASSERT_TRUE(game.Save("store-sheet-" + size + ".png"));
    EXPECT_EQ(sheet.Title().GetText(), "Remove ads");
    EXPECT_EQ(sheet.Price().GetText(), "$2.99");
    EXPECT_EQ(sheet.Store().GetText(), "Desktop store");
    EXPECT_EQ(sheet.BuyButton().Object().GetComponentInChildren<Platform::Text>(true)->GetText(), "BUY")
        << "in the game's language";
    const Platform::UiRect buy = RectOf(sheet.BuyButton().Object());
    const Platform::UiRect cancel = RectOf(sheet.CancelButton().Object());
    EXPECT_TRUE(Inside(buy, w, h));
    EXPECT_TRUE(Inside(cancel, w, h));
    EXPECT_FALSE(Overlap(buy, cancel));
    EXPECT_TRUE(Inside(RectOf(sheet.Title().Object()), w, h));
    // Cancelling must take the sheet away, so the menu below is drawn without it.
    sheet.CancelButton().Click();
    game.Frames(5);
    EXPECT_FALSE(sheet.IsShown());

    // The menu offers the restore of purchases while the store is open, in a row of its own.
    panels.Close<Screens::StartPanel>();
    auto& menu = panels.Open<Screens::MainPanel>();
    game.Frames(40);
    ASSERT_TRUE(game.Save("store-menu-restore-" + size + ".png"));
    ASSERT_TRUE(menu.RestoreButton().Object().ActiveInHierarchy());
    const Platform::UiRect restore = RectOf(menu.RestoreButton().Object());
    EXPECT_TRUE(Inside(restore, w, h));
    EXPECT_FALSE(Overlap(restore, RectOf(menu.CloseButton().Object())));
    panels.Close<Screens::MainPanel>();
}

// Each size runs the whole flow with its own window, server and data folder; the size in the
// picture names keeps one run from overwriting the other's.
INSTANTIATE_TEST_SUITE_P(Sizes, StoreRender, ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
