#include "RenderGame.h"

#include "economy/CrystalService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/SceneObject.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/InterstagePanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "screens/controls/CircleTimer.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class EndScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// Every end-of-stage and end-of-level screen over the table, written out to look at: between
// stages, victory on an ordinary level (with the bonus path) and on a bonus level, and the loss
// screen with the pay button.
TEST_P(EndScreensRender, EachScreenOverTheTable) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(4, 340);
    std::ofstream(game.data.Path() / "remote-settings.json") << R"({"payCrystalsOnLoose": true})";
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    auto frames = [&](int n) { game.Frames(n); };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto save = [&](const std::string& name) { EXPECT_TRUE(game.Save("B-" + name + "-" + size + ".png")); };

    ASSERT_TRUE(session.WaitForUi());
    frames(240); // past the splash
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    // Twice: the victory screen opens the start screen as it closes.
    auto closeAll = [&] {
        for (int round = 0; round < 2; ++round)
            for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
                panels.Close(panel);
        frames(40);
    };
    closeAll();
    Levels::GameFlowService& flow = session.Composition().GameScene()->FlowService();
    Levels::LevelService& levels = session.Composition().GameScene()->LevelService();
    Economy::CrystalService& crystals = *session.Composition().Ui()->Services().crystals;

    panels.Open<Screens::TopPanel>();
    panels.Open<Screens::InterstagePanel>();
    frames(40);
    save("interstage");
    closeAll();

    for (int i = 0; i < 17; ++i)
        crystals.CollectCrystal();
    panels.Open<Screens::VictoryPanel>();
    frames(150); // counted up, the pin landed
    save("victory");
    closeAll();

    // The loss screen on the level's second stage, if it has one, over the top bar's stage dots.
    panels.Open<Screens::TopPanel>();
    if (levels.StagesCount() > 1) {
        flow.StartNextStage();
        frames(120);
    }
    auto& loose = panels.Open<Screens::LoosePanel>();
    frames(90);
    save("loose");
    // No advertisement is available yet: the video skip as it will show once one is.
    loose.GetParts().videoButton->Object().SetActive(true);
    loose.GetParts().timerButton->Object().SetActive(true);
    loose.GetParts().videoImage->SetActive(true);
    loose.GetParts().videoText->SetActive(true);
    loose.GetParts().timer->StartTimer(5.0f, {});
    frames(75);
    save("loose-video");
    closeAll();

    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].isBonusLevel) {
            flow.SetLevelsPassed(i);
            flow.GoToLevel(i);
            break;
        }
    ASSERT_TRUE(levels.IsBonusLevel());
    frames(90);
    auto& victory = panels.Open<Screens::VictoryPanel>();
    frames(150);
    save("victory-bonus");
    // The crystal multiplier offer as it will show once a rewarded video is available.
    victory.GetParts().videoButton->Object().SetActive(true);
    victory.GetParts().continueButton->SetActive(false);
    victory.GetParts().thanksText->Object().SetActive(true);
    victory.GetParts().thanksText->SetAlpha(1.0f);
    frames(2);
    save("victory-bonus-video");
}

INSTANTIATE_TEST_SUITE_P(Sizes, EndScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{1536, 2048}));
