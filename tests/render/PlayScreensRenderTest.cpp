#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "economy/SettingsService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/render/RenderContext.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "screens/BottomPanel.h"
#include "screens/LevelPanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <array>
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
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    // The camera takes its aspect, and with it the tablet layout, from the screen when the game scene is
    // composed (in the frames to come); the backend takes the asked size only at its next frame.
    session.Engine().Rendering().screen.SetSize(w, h);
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
    save("start-settings"); // every switch on, as a fresh game has them
    // Music and vibration off: they must read as off beside the sound switch still on.
    Economy::SettingsService& settings = *session.Composition().Ui()->Services().settings;
    settings.MusicOn(false);
    settings.VibrationOn(false);
    frames(2);
    save("start-settings-off");
    // Each switch in one piece: the on one green under its knob, the off one grey with its knob left.
    auto knobAndTrack = [&](const Platform::Toggle& toggle) {
        const Platform::UiRect r = toggle.Object().GetComponent<Platform::RectTransform>()->ScreenRect();
        const float y = r.y + r.height * 0.5f;
        return std::array<Platform::Color, 2>{shot.At({r.x + r.width * 0.25f, y}),
                                              shot.At({r.x + r.width * 0.75f, y})};
    };
    const auto sound = knobAndTrack(start.SoundSwitch());
    const auto music = knobAndTrack(start.MusicSwitch());
    EXPECT_GT(sound[1].r + sound[1].g + sound[1].b, 2.7f) << "on: the knob at the right end";
    EXPECT_GT(sound[0].g, sound[0].r + 0.15f) << "on: a green track";
    EXPECT_GT(music[0].r + music[0].g + music[0].b, 2.7f) << "off: the knob at the left end";
    EXPECT_LT(music[1].r + music[1].g + music[1].b, 2.0f) << "off: no second knob, a grey track";
    EXPECT_LT(std::fabs(music[1].g - music[1].r), 0.12f) << "off: the track is grey, not green";
    settings.MusicOn(true);
    settings.VibrationOn(true);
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

// The menu opened while the first level's chain falls: it lies over the frozen table, and three seconds
// later not a pixel has moved; closed, the chain falls on.
TEST_P(PlayScreensRender, MenuOverAFallingChainStandsItStill) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    RenderGame game(*gl.backend);
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Engine().Rendering().screen.SetSize(w, h);
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash, the first level's bars up
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Pixels shot;
    auto frames = [&](int n) {
        game.Frames(n);
        ASSERT_TRUE(gl.backend->ReadPixels(shot.rgba, shot.width, shot.height));
    };

    Levels::LevelService& levels = session.Composition().GameScene()->LevelService();
    ASSERT_NE(levels.CurrentBall(), nullptr);
    const Platform::Vector3 from = levels.CurrentBall()->StartPoint();
    Platform::Vector3 away = from - levels.CurrentGrid()->Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    App::BallDrag(*session.Composition().GameScene()->Camera())
        .Script(session.Script(), from, from + away.Normalized() * 0.9f, 12);
    while (!session.Script().Done())
        session.Frame();
    frames(24);
    game.Save("A-fall-" + size + ".png");

    session.Back(); // Escape
    frames(40);
    game.Save("A-menu-over-fall-" + size + ".png");
    const Pixels first = shot;
    frames(180);
    game.Save("A-menu-over-fall-3s-" + size + ".png");
    EXPECT_EQ(shot.rgba, first.rgba) << "nothing moves under the menu";

    session.Back();
    frames(40);
    game.Save("A-after-menu-" + size + ".png");
    EXPECT_NE(shot.rgba, first.rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayScreensRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{1536, 2048}));
