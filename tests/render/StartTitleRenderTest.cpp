#include "RenderGame.h"

#include "app/BallDrag.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/Cell.h"
#include "playfield/Crystal.h"
#include "playfield/GameGrid.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartTitleRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// The start screen's level title stands above the table of the first levels, on a phone, a tall phone
// and a tablet: every domino and crystal of the layout stays in view under the screen.
TEST_P(StartTitleRender, TheLevelTitleLeavesTheFirstLevelsLayoutInView) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(1, 0);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    // The camera takes its aspect, and with it the tablet layout, from the screen when the game scene is
    // composed (in the frames to come).
    session.Engine().Rendering().screen.SetSize(w, h);
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    const App::BallDrag screen(*scene.Camera());
    const std::string size = std::to_string(w) + "x" + std::to_string(h);

    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
            panels.Close(panel);
        scene.FlowService().SetLevelsPassed(level);
        scene.FlowService().GoToLevel(level);
        game.Frames(90);
        auto& start = panels.Open<Screens::StartPanel>();
        game.Frames(40);
        game.Save("start-title-level" + std::to_string(level + 1) + "-" + size + ".png");

        const auto* card = start.LevelNumber().Object().Parent()->GetComponent<Platform::RectTransform>();
        ASSERT_NE(card, nullptr);
        const Platform::UiRect r = card->ScreenRect();
        EXPECT_GT(r.width, w * 0.4f) << "the title is there to read";
        const Playfield::GameGrid& grid = *scene.LevelService().CurrentGrid();
        std::vector<Platform::Vector3> pieces;
        for (const Playfield::Cell* c : grid.Cells()) {
            // The top and the foot of each domino.
            pieces.push_back(c->GetTransform().TransformPoint({0.0f, 0.5f, 0.0f}));
            pieces.push_back(c->GetTransform().TransformPoint({0.0f, -0.5f, 0.0f}));
        }
        for (const Playfield::Crystal* c : grid.Crystals())
            pieces.push_back(c->GetTransform().Position());
        int covered = 0;
        for (const Platform::Vector3 p : pieces)
            if (card->ContainsScreenPoint(screen.ScreenOf(p))) ++covered;
        EXPECT_EQ(covered, 0) << "of " << pieces.size() << " points of the layout under the title";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartTitleRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{450, 975}, std::pair{768, 1024}));
