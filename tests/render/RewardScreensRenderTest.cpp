#include "RenderGame.h"

#include "economy/KeysService.h"
#include "platform/core/SceneObject.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "screens/KeysPanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "screens/reward/RewardElement.h"
#include "screens/reward/RewardPanel.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RewardScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// The keys indicator over the start screen, and the reward chest as the player sees it: the prizes
// shown, the boxes gathered in the middle, closed and re-packed, and three of them opened.
TEST_P(RewardScreensRender, KeysAndTheChest) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(6, 420);
    {
        // Two keys held and the first chests behind: this chest may hold a ball.
        Platform::KeyValueStore store(game.data.Path());
        store.SetInt("KeysCollected", 2);
        store.SetInt("PrizesOpen", 9);
        store.Flush();
    }
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto save = [&](const std::string& name) { EXPECT_TRUE(game.Save("R-" + name + "-" + size + ".png")); };

    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    ASSERT_TRUE(panels.IsOpen<Screens::KeysPanel>()) << "the start screen shows the keys held";
    save("keys");

    auto closeAll = [&] {
        for (int round = 0; round < 2; ++round)
            for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
                panels.Close(panel);
        game.Frames(40);
    };
    // Over the victory screen, and over the loss screen of a level whose key is lost with a restart.
    closeAll();
    panels.Open<Screens::VictoryPanel>();
    panels.Open<Screens::KeysPanel>();
    game.Frames(150);
    save("keys-victory");
    closeAll();
    Economy::KeysService& keys = session.Composition().GameScene()->Keys();
    keys.CollectKey();
    panels.Open<Screens::TopPanel>();
    panels.Open<Screens::LoosePanel>();
    panels.Open<Screens::KeysPanel>();
    game.Frames(120);
    save("keys-loose");
    closeAll();
    auto& chest = panels.Open<Screens::Reward::RewardPanel>();
    game.Frames(150); // the window grown in, the prizes showing
    save("chest-prizes");
    game.Frames(120); // the boxes closed and gathering in the middle
    save("chest-shuffle");
    for (int i = 0; i < 240 && !chest.Packed(); ++i)
        game.Frames(1);
    ASSERT_TRUE(chest.Packed());
    game.Frames(40);
    save("chest-closed");
    const auto& boxes = chest.GetParts().elements;
    for (int i : {0, 4, 8})
        chest.ElementClicked(*boxes[static_cast<std::size_t>(i)]);
    game.Frames(90);
    save("chest-opened");
    EXPECT_EQ(chest.KeysLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RewardScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
