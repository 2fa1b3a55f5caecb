#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/render/Screen.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/Toggle.h"
#include "screens/BottomPanel.h"
#include "screens/LevelPanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // x from the left, y from the top.
    Platform::Color At(Platform::Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, height - 1);
        const std::uint8_t* c =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
    }
};

float Difference(Platform::Color a, Platform::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class PlayScreensRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// Every play screen over the table, written out to look at; the bars leave the ball and the table
// clear, the start screen tints the lower screen by the level's scheme.
TEST_P(PlayScreensRender, EachScreenOverTheTable) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(2, 125);
    // The camera takes its aspect, and with it the tablet layout, from the screen when the game starts.
    Platform::Screen::SetSize(w, h);
    struct RestoreScreen {
        ~RestoreScreen() {
            Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
        }
    } restore;
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    Pixels shot;
    // Runs frames and draws only the last, which is then readable.
    auto frames = [&](int n) {
        game.Frames(n);
        ASSERT_TRUE(gl.backend->ReadPixels(shot.rgba, shot.width, shot.height));
    };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto save = [&](const std::string& name) { game.Save("A-" + name + "-" + size + ".png"); };

    ASSERT_TRUE(session.WaitForUi());
    frames(240); // past the splash
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    auto closeAll = [&] {
        for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
            panels.Close(panel);
        frames(40);
    };
    closeAll();
    Levels::LevelService& levels = session.Composition().GameScene()->LevelService();
    const Platform::Vector2 ball = App::BallDrag(*session.Composition().GameScene()->Camera())
                                       .ScreenOf(levels.CurrentBall()->StartPoint());
    const Platform::Vector2 table{w * 0.5f, h * 0.45f};
    const Platform::Vector2 low{w * 0.5f, h * 0.97f};
    const Pixels bare = shot;

    panels.Open<Screens::TopPanel>();
    panels.Open<Screens::BottomPanel>();
    frames(40);
    save("bars");
    EXPECT_LT(Difference(shot.At(ball), bare.At(ball)), 0.05f) << "the ball is in view under the bars";
    EXPECT_LT(Difference(shot.At(table), bare.At(table)), 0.05f);
    closeAll();

    auto& start = panels.Open<Screens::StartPanel>();
    frames(40);
    save("start");
    EXPECT_GT(Difference(shot.At(low), bare.At(low)), 0.1f) << "the backdrop tints the lower screen";
    start.SettingsSwitch().SetIsOn(true);
    frames(20);
    save("start-settings");
    closeAll();

    panels.Open<Screens::MainPanel>();
    frames(40);
    save("menu");
    closeAll();

    panels.Open<Screens::LevelPanel>();
    frames(40);
    save("banner");
    closeAll();

    // A bonus level: the balls left in the top bar, in place of the stage dots.
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].isBonusLevel) {
            session.Composition().GameScene()->FlowService().SetLevelsPassed(i);
            session.Composition().GameScene()->FlowService().GoToLevel(i);
            break;
        }
    ASSERT_TRUE(levels.IsBonusLevel());
    frames(90);
    panels.Open<Screens::TopPanel>();
    panels.Open<Screens::BottomPanel>();
    frames(40);
    save("bars-bonus");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{1536, 2048}));
