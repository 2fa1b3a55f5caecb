/*
 * Plays the shop from the start screen in one running game per window size, saving a picture at
 * each stop. The balance and owned balls are stored before Start(); after that, clicks on the real
 * buttons and page changes move things on, and each step starts from the state the last one left.
 * The frames lambda advances the game and reads the drawn picture into the shared shot, so the
 * colour check judges the latest frame read.
 */
#include "RenderGame.h"

#include "economy/ShoppingService.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "screens/PanelsController.h"
#include "screens/ShopPanel.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/elements/PageSnap.h"
#include "screens/elements/ShopElement.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Four bytes per pixel, rows from the top; Share needs rgba, width and height to come from the
// same ReadPixels call.
struct Shot {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Share of the pixels in the rectangle (fractions of the picture) that are near `c`.
    float Share(Platform::Color c, float x0, float y0, float x1, float y1, float tolerance = 0.12f) const {
        // Looks at every second pixel both ways, with the right and bottom edges left out. On a
        // 540x960 picture, x 0 to 1 and y 0.2 to 0.9 gives 270 columns by 336 rows, 90720 samples.
        int near = 0, all = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); y += 2)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); x += 2) {
                const std::uint8_t* p =
                    &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                // The three channel differences are added, so they share the tolerance: 0.1, 0.1
                // and 0.04 off make 0.24, which is near at 0.25 but not at 0.12.
                const float d = std::fabs(p[0] / 255.0f - c.r) + std::fabs(p[1] / 255.0f - c.g) +
                                std::fabs(p[2] / 255.0f - c.b);
                near += d < tolerance;
                ++all;
            }
        // A rectangle with no samples counts as 0 instead of dividing by zero.
        return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
    }
};

class ShopRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// The shop's two pages, a tapped planet and the roulette in the middle of its hops, written out to look
// at: a balance of 3200 crystals, a few balls owned, Soccer selected.
TEST_P(ShopRender, BothPagesTheRouletteAndAPlanet) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(4, 3200);
    {
        Platform::KeyValueStore store(game.data.Path());
        store.SetString("openedBalls", "Soccer,Tennis,Beach,Gold,Earth,Saturn");
        store.SetString("selectedBall", "Soccer");
        store.Flush();
    }
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    // Set before WaitForUi() runs frames, because the camera takes its aspect from the screen when
    // the game scene is composed.
    session.Engine().Rendering().screen.SetSize(w, h);
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    Shot shot;
    auto frames = [&](int n) {
        game.Frames(n);
        // A failed ASSERT in a lambda returns from the lambda only; the test is marked failed but
        // its later steps still run.
        ASSERT_TRUE(gl.backend->ReadPixels(shot.rgba, shot.width, shot.height));
    };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto save = [&](const std::string& name) { game.Save("shop-" + name + "-" + size + ".png"); };

    ASSERT_TRUE(session.WaitForUi());
    frames(240); // past the splash, the start screen up
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    frames(30);
    save("start");

    panels.GetPanel<Screens::StartPanel>().ShopButton().Click();
    frames(60);
    ASSERT_TRUE(panels.IsOpen<Screens::ShopPanel>());
    ASSERT_FALSE(panels.IsOpen<Screens::StartPanel>());
    save("balls");
    Screens::ShopPanel& shop = panels.GetPanel<Screens::ShopPanel>();
    // The backdrop's indigo fills the screen behind the cards.
    EXPECT_GT(shot.Share(Platform::Color::FromHex(0x1C1F3F), 0.0f, 0.2f, 1.0f, 0.9f, 0.25f), 0.2f);

    shop.Pages().GoTo(1);
    frames(40);
    // The second of two pages lies at the far end of the scroll, hence 1.
    EXPECT_NEAR(shop.PageScroller().HorizontalNormalizedPosition(), 1.0f, 0.01f);
    save("planets");
    Screens::Elements::ShopElement* mars = shop.ElementOf("Mars");
    ASSERT_NE(mars, nullptr);
    mars->GetButton().Click();
    frames(20);
    EXPECT_TRUE(shop.BuyPlanetContainer().ActiveInHierarchy());
    save("planet-tapped");
    Screens::Elements::ShopElement* moon = shop.ElementOf("Moon");
    ASSERT_NE(moon, nullptr);
    moon->GetButton().Click();
    frames(20);
    EXPECT_TRUE(shop.FollowButton().Object().ActiveInHierarchy());
    save("follow");

    shop.Pages().GoTo(0);
    frames(30);
    shop.BuyButton().Click();
    // No frame runs between the click and this check, so the click itself must start the roulette.
    ASSERT_TRUE(shop.InProgress());
    // The first highlight takes a second, then the hops begin.
    for (int i = 0; i < 600 && shop.Hops() < 6; ++i)
        session.Frame();
    // The loop's frames are not drawn; this one is, and catches the roulette mid-hop.
    frames(1);
    EXPECT_GE(shop.Hops(), 6);
    save("roulette");
    for (int i = 0; i < 1200 && shop.InProgress(); ++i)
        session.Frame();
    frames(90);
    EXPECT_FALSE(shop.InProgress());
    save("opened");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopRender, ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the size reads 540x960.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });
