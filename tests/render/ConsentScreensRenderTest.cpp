#include "RenderGame.h"

#include "consent/GdprRoot.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class ConsentScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

std::string SizeOf(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

void Prepare(RenderGame& game, int w, int h) {
    game.options.levels = true;
    game.Start();
    game.Session().Engine().Rendering().screen.SetSize(w, h);
    game.Session().Composition().DeviceInfo().SetScreenSize(w, h);
    game.Draw(); // the first drawn frame sets the target to the window's size: the pictures come later
}

} // namespace

// The consent dialog as a player without a network meets it on a first start (the word for 16), and its
// list of advertising partners, written out to look at.
TEST_P(ConsentScreensRender, TheDialogAndItsPartnerList) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.options.offline = true;
    game.options.consentUrl = "http://127.0.0.1:9/v1/consent";
    Prepare(game, w, h);
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForUi());
    Consent::GdprRoot& gdpr = *session.Composition().Gdpr();
    for (int i = 0; i < 2000 && !gdpr.IsDialogOpen(); ++i) {
        session.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(gdpr.IsDialogOpen());
    game.Frames(240); // past the splash, which fades over the game while the dialog waits
    game.Frames(1);   // the canvas follows the size the last drawn frame had
    EXPECT_TRUE(game.Save("consent-dialog-" + SizeOf(w, h) + ".png"));

    const Consent::GdprInterfaceView view = gdpr.Dialog()->View();
    view.advertisementPartnersButton->Click();
    game.Frames(10);
    ASSERT_TRUE(view.advertisementPartnersList->ActiveInHierarchy());
    EXPECT_TRUE(game.Save("consent-partners-" + SizeOf(w, h) + ".png"));
}

// The privacy-settings window a player who answered opens from the start screen, and the confirmation
// it asks for when a switch is turned off.
TEST_P(ConsentScreensRender, TheSettingsWindowAndItsConfirmation) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    {
        Platform::KeyValueStore store(game.data.Path());
        for (const char* key : {"FirstRun", "DialogShown", "AcceptPrivacyPolicy", "ShareAdvertisementData",
                                "ShareAnalyticsAndSupportData"})
            store.SetInt(key, 1);
        store.SetInt("levelsPassed", 2);
        store.Flush();
    }
    Prepare(game, w, h);
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash
    Consent::GdprRoot& gdpr = *session.Composition().Gdpr();
    gdpr.ShowPrivacySettings();
    game.Frames(20);
    Consent::PrivacySettingsWindowController* window = gdpr.SettingsWindow();
    ASSERT_TRUE(window && window->IsShown());
    EXPECT_TRUE(game.Save("consent-settings-" + SizeOf(w, h) + ".png"));

    window->View().analyticsToggle->SetIsOn(false);
    window->View().saveMyChoicesButton->Click();
    game.Frames(10);
    ASSERT_TRUE(window->View().confirmationScreen->ActiveInHierarchy());
    EXPECT_TRUE(game.Save("consent-settings-confirm-" + SizeOf(w, h) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsentScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
