#include "LevelRig.h"
#include "crosspromo/CrossPromoView.h"
#include "app/ScreenPilot.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/BonusPanel.h"
#include "screens/BottomPanel.h"
#include "screens/GameFlowController.h"
#include "screens/InterstagePanel.h"
#include "screens/LevelPanel.h"
#include "screens/LoosePanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/TutorialPanel.h"
#include "screens/KeysPanel.h"
#include "screens/reward/RewardPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using TestSupport::LevelRig;

std::function<void(const std::filesystem::path&)> StoredLevelsPassed(int n, int crystals = 0) {
    return [n, crystals](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", n);
        store.SetInt("collected", crystals);
        store.Flush();
        // With crystals, the loss screen offers to continue for them.
        if (crystals > 0) std::ofstream(dir / "remote-settings.json") << R"({"payCrystalsOnLoose": true})";
    };
}

// The open record by screen name, in the order the requests came.
Names OpenedPanels(const Screens::PanelsController& panels) {
    static const std::pair<std::type_index, const char*> kinds[] = {
        {typeid(Screens::StartPanel), "StartPanel"},
        {typeid(Screens::TopPanel), "TopPanel"},
        {typeid(Screens::BottomPanel), "BottomPanel"},
        {typeid(Screens::InterstagePanel), "InterstagePanel"},
        {typeid(Screens::VictoryPanel), "VictoryPanel"},
        {typeid(Screens::LoosePanel), "LoosePanel"},
        {typeid(Screens::MainPanel), "MainPanel"},
        {typeid(Screens::LevelPanel), "LevelPanel"},
        {typeid(Screens::BonusPanel), "BonusPanel"},
        {typeid(Screens::TutorialPanel), "TutorialPanel"},
        {typeid(Screens::KeysPanel), "KeysPanel"},
        {typeid(Screens::Reward::RewardPanel), "RewardPanel"},
    };
    Names names;
    for (std::type_index kind : panels.OpenedPanels()) {
        const char* name = "?";
        for (const auto& [k, n] : kinds)
            if (k == kind) name = n;
        names.emplace_back(name);
    }
    return names;
}

// The catalogue game with its interface in, after its first frames, on a screen of the given size (the
// game scene is composed with it).
class UiRig : public LevelRig {
public:
    explicit UiRig(int levelsPassed = 0, int crystals = 0, int width = Platform::Screen::DEFAULT_WIDTH,
                   int height = Platform::Screen::DEFAULT_HEIGHT)
        : LevelRig(StoredLevelsPassed(levelsPassed, crystals), 1, [width, height](App::GameSession& session) {
              session.Engine().Rendering().screen.SetSize(width, height);
          }) {
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
    }
    Screens::UiScene& Ui() { return *Session().Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    Screens::GameFlowController& Controller() { return Ui().FlowController(); }
    Names Opened() { return OpenedPanels(Panels()); }
    // The bars of play, and the tutorial hint after them when the stage has a guide path.
    Names Bars() {
        Names bars{"TopPanel", "BottomPanel"};
        if (Scene().Tutorial().IsTutorAvail()) bars.emplace_back("TutorialPanel");
        return bars;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
};

// A level after the first (so the start screen shows) of at least two stages, by its catalogue index,
// which is the levels passed that load it.
int LevelOfStages() {
    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (levels[i].stages.size() >= 2 && !levels[i].isBonusLevel) return static_cast<int>(i);
    ADD_FAILURE() << "the catalogue has no level of two stages";
    return 1;
}

TEST(ScreenFlowTest, FirstScreensFollowTheStoredProgressAndTheScreensShape) {
    struct Case {
        int levelsPassed;
        int width, height;
        Names opened;
        float match;
    } const cases[] = {
        {0, 540, 960, {"TutorialPanel", "TopPanel", "BottomPanel"}, 0.0f},
        {2, 540, 960, {"StartPanel"}, 0.0f},
        {2, 1536, 2048, {"StartPanel"}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelsPassed) + " levels passed, " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        UiRig rig(c.levelsPassed, 0, c.width, c.height);
        EXPECT_EQ(rig.Opened(), c.opened);
        ASSERT_NE(rig.Ui().Services().canvasScaler, nullptr);
        EXPECT_EQ(rig.Ui().Services().canvasScaler->MatchValue(), c.match);
        EXPECT_EQ(rig.Camera().IsTablet(), c.match == 1.0f);
    }
}

// A player's tap in the open middle of the screen, once a screen of the interface takes it there (the
// splash fades out over the first seconds) and has faded in.
void TapScreen(UiRig& rig) {
    const Platform::Vector2 at{270.0f, 400.0f};
    auto onInterface = [&] {
        for (const Platform::SceneObject* o = rig.Session().InterfaceAt(at); o; o = o->Parent())
            if (o == &rig.Ui().Root()) return true;
        return false;
    };
    for (int i = 0; i < 600 && !onInterface(); ++i)
        rig.Frames(1);
    rig.Seconds(1.0f);
    rig.Session().Script().Tap(at);
    rig.Frames(4);
}

TEST(ScreenFlowTest, LevelPlayedThroughTheScreens) {
    UiRig rig(LevelOfStages());
    Levels::GameFlowService& flow = rig.Flow();
    Levels::LevelService& levels = rig.Levels();
    Screens::PanelsController& panels = rig.Panels();
    const int stages = levels.StagesCount();
    ASSERT_GE(stages, 2);
    ASSERT_FALSE(levels.IsBonusLevel());
    EXPECT_EQ(rig.Opened(), (Names{"StartPanel"}));

    // The start screen: a tap anywhere brings the bars up.
    TapScreen(rig);
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel"}));

    // The ball is dragged through the same pointer, past the bars.
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    EXPECT_EQ(levels.BallsFired(), 1);

    // A won stage that is not the last: the between-stages screen, which moves on by itself.
    flow.StageWin();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel", "InterstagePanel"}));
    const float interstage = rig.Session().Composition().RemoteSettings().InterstageDelay();
    rig.Seconds(interstage + levels.CurrentLevel()->cameraMoveTime + 1.0f);
    EXPECT_EQ(levels.CurrentStage(), 1);
    EXPECT_EQ(rig.Opened(), rig.Bars());

    // Lost: the bottom bar goes and the loss screen opens with the keys indicator; a win arriving now
    // only counts a step.
    flow.StageLoose();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "LoosePanel", "KeysPanel"}));
    const int steps = flow.StepsPassed();
    flow.StageWin();
    EXPECT_EQ(flow.StepsPassed(), steps + 1);
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "LoosePanel", "KeysPanel"}));
    // "Again": the level restarts from its first stage behind the start screen.
    TapScreen(rig);
    EXPECT_EQ(rig.Opened(), (Names{"StartPanel"}));
    rig.Seconds(levels.CurrentLevel()->cameraMoveTime + 0.5f);
    EXPECT_EQ(levels.CurrentStage(), 0);
    TapScreen(rig);
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel"}));

    // Every stage won: the last one closes the bars at once and the victory screen opens after the
    // end-of-level delay, the flow's own OnLevelFinished first.
    for (int stage = 0; stage + 1 < stages; ++stage) {
        flow.StageWin();
        rig.Seconds(interstage + levels.CurrentLevel()->cameraMoveTime + 1.0f);
    }
    ASSERT_EQ(levels.CurrentStage(), stages - 1);
    bool finishedFirst = false;
    flow.OnLevelFinished.Subscribe([&] { finishedFirst = panels.IsOpen<Screens::TopPanel>(); });
    flow.StageWin();
    EXPECT_TRUE(finishedFirst) << "OnLevelFinished runs before the controller's win sequence";
    EXPECT_EQ(rig.Opened(), (Names{"KeysPanel", "VictoryPanel"})) << "fewer than three keys: no chest";
    EXPECT_FLOAT_EQ(panels.GetPanel<Screens::VictoryPanel>().OpenDelay(),
                    rig.Controller().LevelChangeDelay());
    EXPECT_FLOAT_EQ(rig.Controller().LevelChangeDelay(),
                    rig.Session().Composition().RemoteSettings().EndLevelDelay());

    // Continue: the next level behind the start screen.
    const int passed = flow.LevelsPassed();
    rig.Seconds(rig.Controller().LevelChangeDelay());
    TapScreen(rig);
    EXPECT_EQ(flow.LevelsPassed(), passed + 1);
    EXPECT_EQ(rig.Opened(), (Names{"StartPanel"}));
    TapScreen(rig);
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel"}));

    // A bonus level keeps its bottom bar on a loss.
    int bonus = 0;
    while (bonus < levels.LevelsCount() && !levels.Levels()[static_cast<std::size_t>(bonus)].isBonusLevel)
        ++bonus;
    ASSERT_LT(bonus, levels.LevelsCount());
    flow.GoToLevel(bonus);
    rig.Seconds(2.0f);
    flow.StageLoose();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel", "LoosePanel", "KeysPanel"}));
}

// The balls left stay in view whichever way the loss screen gives way to the same level again.
TEST(ScreenFlowTest, BallsLeftComeBackAfterALossForTheRetriedAttempt) {
    enum class Way { Again, GiveUpThenAgain, Pay };
    struct Case {
        const char* name;
        int levelsPassed;
        Way way;
    } const cases[] = {
        {"again on the first level", 0, Way::Again},
        {"given up and again on the first level", 0, Way::GiveUpThenAgain},
        {"paid to go on, later level", LevelOfStages(), Way::Pay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig(c.levelsPassed, 500);
        Screens::PanelsController& panels = rig.Panels();
        if (c.levelsPassed > 0) TapScreen(rig); // the start screen brings the bars
        rig.WaitForBallReachable();
        Screens::BottomPanel& bottom = panels.GetPanel<Screens::BottomPanel>();
        const int tries = rig.Levels().TryCount();
        ASSERT_GE(tries, 2);
        ASSERT_TRUE(panels.IsOpen<Screens::BottomPanel>());
        EXPECT_EQ(bottom.BallCounter().GetText(), std::to_string(tries));

        auto tapOn = [&](const Platform::SceneObject& object) {
            rig.Session().InterfaceAt({});
            rig.Session().Script().Tap(object.GetComponent<Platform::RectTransform>()->ScreenRect().Center());
            rig.Frames(4);
        };
        if (c.way == Way::GiveUpThenAgain) {
            tapOn(panels.GetPanel<Screens::TopPanel>().MenuButton().Object());
            rig.Seconds(1.0f);
            tapOn(panels.GetPanel<Screens::MainPanel>().ResetButton().Object());
        } else {
            rig.Flow().StageLoose();
        }
        ASSERT_TRUE(panels.IsOpen<Screens::LoosePanel>());
        EXPECT_FALSE(panels.IsOpen<Screens::BottomPanel>()) << "the loss screen stands alone";
        rig.Seconds(1.0f);
        if (c.way == Way::Pay) {
            Screens::LoosePanel& loose = panels.GetPanel<Screens::LoosePanel>();
            ASSERT_TRUE(loose.PayShown());
            tapOn(loose.GetParts().payButton->Object());
        } else {
            TapScreen(rig); // again
        }
        ASSERT_FALSE(panels.IsOpen<Screens::LoosePanel>());
        rig.Seconds(rig.Levels().CurrentLevel()->cameraMoveTime + 1.0f);

        // The retried attempt: the counter back in full, and following the throws.
        EXPECT_TRUE(panels.IsOpen<Screens::BottomPanel>());
        EXPECT_TRUE(bottom.Object().ActiveSelf());
        EXPECT_FLOAT_EQ(bottom.Group().Alpha(), 1.0f);
        EXPECT_EQ(bottom.BallCounter().GetText(), std::to_string(tries));
        rig.WaitForBallReachable();
        rig.ThrowAtFirstDomino();
        EXPECT_EQ(rig.Levels().BallsFired(), 1);
        EXPECT_TRUE(panels.IsOpen<Screens::BottomPanel>());
        EXPECT_EQ(bottom.BallCounter().GetText(), std::to_string(tries - 1));
    }
}

// The first object named `name` under `root`, depth first, outside the cross-promotion banner (whose
// card is a "Card" too).
const Platform::SceneObject* FindUnder(const Platform::SceneObject& root, std::string_view name) {
    for (const Platform::SceneObject* child : root.Children()) {
        if (child->Name() == "CrossPromoBanner") continue;
        if (child->Name() == name) return child;
        if (const Platform::SceneObject* found = FindUnder(*child, name)) return found;
    }
    return nullptr;
}

// The loss screen's banner of another game, on phones of every shape and on tablets, stays on the
// screen and clear of the loss card, its mark and the top bar's stage dots (shrunk where the screen is
// short).
TEST(ScreenFlowTest, TheLossScreensBannerKeepsClearOfTheCardAndTheStageDots) {
    const std::pair<int, int> sizes[] = {{540, 960}, {600, 960}, {640, 960}, {700, 960},
                                         {768, 1024}, {1080, 2400}, {1536, 2048}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        UiRig rig(LevelOfStages(), 0, w, h);
        Screens::PanelsController& panels = rig.Panels();
        panels.Open<Screens::TopPanel>();
        rig.Session().InterfaceAt({}); // laid out for this screen, as every drawn frame is
        auto& loose = panels.Open<Screens::LoosePanel>();
        rig.Frames(2);
        rig.Session().InterfaceAt({});
        ASSERT_NE(loose.GetParts().crossPromo, nullptr);
        auto rect = [](const Platform::SceneObject& o) {
            return o.GetComponent<Platform::RectTransform>()->ScreenRect();
        };
        auto clear = [](const Platform::UiRect& a, const Platform::UiRect& b) {
            return Platform::UiRect::Intersect(a, b).Empty();
        };
        const Platform::UiRect banner = rect(loose.GetParts().crossPromo->Object());
        const Platform::SceneObject* card = FindUnder(loose.Object(), "Card");
        ASSERT_NE(card, nullptr);
        const Platform::SceneObject* mark = FindUnder(*card, "LostMark");
        ASSERT_NE(mark, nullptr);
        const Platform::SceneObject* dots = panels.GetPanel<Screens::TopPanel>().ProgressRow();
        ASSERT_NE(dots, nullptr);
        EXPECT_TRUE(clear(banner, rect(*card))) << "over the loss card";
        EXPECT_TRUE(clear(banner, rect(*mark))) << "over the card's mark";
        EXPECT_TRUE(clear(banner, rect(*dots))) << "over the stage dots";
        EXPECT_GE(banner.x, 0.0f);
        EXPECT_LE(banner.XMax(), static_cast<float>(w));
        EXPECT_GT(banner.height, 40.0f) << "shrunk out of sight";
    }
}

TEST(ScreenFlowTest, HiddenScreensMoveOnToTheNextStageAfterTheInterstageDelay) {
    UiRig rig(LevelOfStages());
    Levels::GameFlowService& flow = rig.Flow();
    Levels::LevelService& levels = rig.Levels();
    TapScreen(rig);
    rig.Controller().SetScreensHidden(true);
    const float delay = rig.Session().Composition().RemoteSettings().InterstageDelay();
    for (int stage = 0; stage + 1 < levels.StagesCount(); ++stage) {
        SCOPED_TRACE(stage);
        flow.StageWin();
        EXPECT_FALSE(rig.Panels().IsOpen<Screens::InterstagePanel>());
        rig.Seconds(delay - 0.1f);
        EXPECT_EQ(levels.CurrentStage(), stage);
        rig.Seconds(0.2f);
        EXPECT_EQ(levels.CurrentStage(), stage + 1);
        rig.Seconds(levels.CurrentLevel()->cameraMoveTime + 0.5f);
    }

    // A level change shows the screens again.
    flow.StageWin();
    EXPECT_FALSE(rig.Controller().ScreensHidden());
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::VictoryPanel>());
}

TEST(ScreenFlowTest, DisabledControllerOpensNothing) {
    UiRig rig(LevelOfStages());
    rig.Panels().Close<Screens::StartPanel>();
    rig.Controller().Object().SetActive(false);
    rig.Flow().StageWin();
    rig.Flow().StageLoose();
    EXPECT_TRUE(rig.Opened().empty());
    rig.Controller().Object().SetActive(true);
    rig.Flow().StageLoose();
    EXPECT_EQ(rig.Opened(), (Names{"LoosePanel", "KeysPanel"}));
}

// The autoplay's pilot gets through every screen by tapping, without moving the flow on itself.
TEST(ScreenFlowTest, PilotTapsThroughTheScreens) {
    UiRig rig(LevelOfStages());
    Levels::GameFlowService& flow = rig.Flow();
    Levels::LevelService& levels = rig.Levels();
    std::vector<std::string> warnings; // the pilot's, when it moves the flow on itself
    Platform::Log::SetSink([&](Platform::Log::Level, std::string_view line) {
        if (line.starts_with("screen pilot")) warnings.emplace_back(line);
    });
    App::ScreenPilot pilot(rig.Session());
    // Frames with the pilot until it lets play go on (a verdict blocks it on the frame it comes).
    auto playOn = [&] {
        int frames = 0;
        do {
            pilot.Frame();
            rig.Frames(1);
        } while (pilot.BlocksPlay() && ++frames < 60 * 30);
        EXPECT_FALSE(pilot.BlocksPlay());
        // The hint comes and goes with the pilot's aiming; it never holds play up.
        Names opened = rig.Opened();
        std::erase(opened, "TutorialPanel");
        EXPECT_EQ(opened, (Names{"TopPanel", "BottomPanel"}));
    };

    playOn(); // the start screen
    EXPECT_EQ(pilot.Taps(), 1);

    flow.StageLoose();
    playOn(); // the loss screen's "again", then the start screen
    EXPECT_EQ(levels.CurrentStage(), 0);
    EXPECT_EQ(pilot.Taps(), 3);

    const int passed = flow.LevelsPassed();
    for (int stage = 1; stage < levels.StagesCount(); ++stage) {
        flow.StageWin();
        playOn(); // the between-stages screen moves on by itself
        EXPECT_EQ(levels.CurrentStage(), stage);
    }
    EXPECT_EQ(pilot.Taps(), 3);
    flow.StageWin();
    playOn(); // the victory screen's continue, then the next level's start screen
    EXPECT_EQ(flow.LevelsPassed(), passed + 1);
    EXPECT_EQ(pilot.Taps(), 5);
    Platform::Log::SetSink({});
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

} // namespace
