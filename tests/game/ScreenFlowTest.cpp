#include "LevelRig.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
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
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using TestSupport::LevelRig;

std::function<void(const std::filesystem::path&)> StoredLevelsPassed(int n) {
    return [n](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", n);
        store.Flush();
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

// The catalogue game with its interface in, after its first frames.
class UiRig : public LevelRig {
public:
    explicit UiRig(int levelsPassed = 0) : LevelRig(StoredLevelsPassed(levelsPassed)) {
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
    }
    Screens::UiScene& Ui() { return *Session().Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    Screens::GameFlowController& Controller() { return Ui().FlowController(); }
    Names Opened() { return OpenedPanels(Panels()); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
};

// The screen size the game scene is composed with, put back afterwards (it is process-wide).
class ScreenSize {
public:
    ScreenSize(int w, int h) { Platform::Screen::SetSize(w, h); }
    ~ScreenSize() {
        Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
    }
};

TEST(ScreenFlowTest, FirstScreensFollowTheStoredProgressAndTheScreensShape) {
    struct Case {
        int levelsPassed;
        int width, height;
        Names opened;
        float match;
    } const cases[] = {
        {0, 540, 960, {"TopPanel", "BottomPanel"}, 0.0f},
        {2, 540, 960, {"StartPanel"}, 0.0f},
        {2, 1536, 2048, {"StartPanel"}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelsPassed) + " levels passed, " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        ScreenSize size(c.width, c.height);
        UiRig rig(c.levelsPassed);
        EXPECT_EQ(rig.Opened(), c.opened);
        ASSERT_NE(rig.Ui().Services().canvasScaler, nullptr);
        EXPECT_EQ(rig.Ui().Services().canvasScaler->MatchValue(), c.match);
        EXPECT_EQ(rig.Camera().IsTablet(), c.match == 1.0f);
    }
}

TEST(ScreenFlowTest, WinsLossesAndTheirScreens) {
    UiRig rig(2);
    Levels::GameFlowService& flow = rig.Flow();
    Screens::PanelsController& panels = rig.Panels();
    ASSERT_GE(rig.Levels().StagesCount(), 2) << "the third level has two stages";
    ASSERT_FALSE(rig.Levels().IsBonusLevel());
    panels.Close<Screens::StartPanel>();
    panels.Open<Screens::TopPanel>();
    panels.Open<Screens::BottomPanel>();
    rig.Seconds(1.0f);

    // A stage that is not the last: the between-stages screen.
    flow.StageWin();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "BottomPanel", "InterstagePanel"}));
    panels.Close<Screens::InterstagePanel>();
    flow.StartNextStage();
    rig.Seconds(2.0f);
    ASSERT_EQ(rig.Levels().CurrentStage(), 1);

    // Lost: the bottom bar goes, the loss screen opens; its restart closes it again.
    flow.StageLoose();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel", "LoosePanel"}));
    rig.Controller().TryAgain();
    EXPECT_EQ(rig.Opened(), (Names{"TopPanel"}));

    // The last stage: the bars close at once, the victory screen opens after the end-of-level delay.
    panels.Open<Screens::BottomPanel>();
    bool finishedFirst = false;
    flow.OnLevelFinished.Subscribe([&] { finishedFirst = panels.IsOpen<Screens::TopPanel>(); });
    flow.StageWin();
    EXPECT_TRUE(finishedFirst) << "OnLevelFinished runs before the controller's win sequence";
    EXPECT_EQ(rig.Opened(), (Names{"VictoryPanel"}));
    auto& victory = panels.GetPanel<Screens::VictoryPanel>();
    EXPECT_FLOAT_EQ(victory.OpenDelay(), rig.Controller().LevelChangeDelay());
    EXPECT_FLOAT_EQ(rig.Controller().LevelChangeDelay(),
                    rig.Session().Composition().RemoteSettings().EndLevelDelay());

    // Continue: the next level (the bonus level) and the victory screen closes.
    const int passed = flow.LevelsPassed();
    rig.Controller().Proceed();
    EXPECT_EQ(flow.LevelsPassed(), passed + 1);
    EXPECT_FALSE(panels.IsOpen<Screens::VictoryPanel>());
    rig.Seconds(2.0f);
    ASSERT_TRUE(rig.Levels().IsBonusLevel());

    // A bonus level keeps its bottom bar on a loss.
    panels.Open<Screens::BottomPanel>();
    flow.StageLoose();
    EXPECT_TRUE(panels.IsOpen<Screens::BottomPanel>());
    EXPECT_TRUE(panels.IsOpen<Screens::LoosePanel>());
}

TEST(ScreenFlowTest, HiddenScreensMoveOnToTheNextStageAfterTheInterstageDelay) {
    UiRig rig(2);
    Levels::GameFlowService& flow = rig.Flow();
    rig.Panels().Close<Screens::StartPanel>();
    rig.Seconds(1.0f);
    rig.Controller().SetScreensHidden(true);
    flow.StageWin();
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::InterstagePanel>());
    const float delay = rig.Session().Composition().RemoteSettings().InterstageDelay();
    rig.Seconds(delay - 0.1f);
    EXPECT_EQ(rig.Levels().CurrentStage(), 0);
    rig.Seconds(0.2f);
    EXPECT_EQ(rig.Levels().CurrentStage(), 1);

    // A level change shows the screens again.
    flow.StageWin();
    EXPECT_FALSE(rig.Controller().ScreensHidden());
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::VictoryPanel>());
}

TEST(ScreenFlowTest, DisabledControllerOpensNothing) {
    UiRig rig(2);
    rig.Panels().Close<Screens::StartPanel>();
    rig.Controller().Object().SetActive(false);
    rig.Flow().StageWin();
    rig.Flow().StageLoose();
    EXPECT_TRUE(rig.Opened().empty());
    rig.Controller().Object().SetActive(true);
    rig.Flow().StageLoose();
    EXPECT_EQ(rig.Opened(), (Names{"LoosePanel"}));
}

} // namespace
