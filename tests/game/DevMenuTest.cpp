/*
 * Drives the developer menu's actions against a running game and checks what they leave in the
 * grid, the physics world, the store and the screens. Most tests build a DevRig, which waits for
 * the interface, act on it, step some frames so that level changes and fades can finish, and then
 * read the result. Progress seeds the store for tests that need a past run. The command-line test
 * sets up its own session, since its actions come in through the options, and the last test
 * reaches the controller through the panel's buttons.
 */
#include "LevelRig.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/SettingsService.h"
#include "levels/CameraService.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/OverrideRemoteSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/DevPanel.h"
#include "screens/GameFlowController.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/ButtonToggleImageSwap.h"
#include "screens/controls/LevelsLoader.h"
#include "screens/controls/LevelsLoaderElement.h"
#include "startup/DevMenuController.h"
#include "startup/DevRemoteValues.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TestSupport::LevelRig;

// At 60 frames a second, the rate the reset test reckons with, this is about 0.67 s. It has to
// outlast a panel's fade, because open and closed states are read right after it.
constexpr int FADE_FRAMES = 40;

// The catalogue game with its screens and the developer menu's actions.
class DevRig : public LevelRig {
public:
    explicit DevRig(const std::function<void(const std::filesystem::path&)>& prepare = {})
        : LevelRig(prepare) {
        // Recorded with ADD_FAILURE because gtest's fatal assertions return from the function and
        // so cannot stand in a constructor.
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(FADE_FRAMES);
    }
    Startup::DevMenuController& Dev() { return Session().Composition().DevMenu(); }
    Screens::UiScene& Ui() { return *Session().Composition().Ui(); }
    Playfield::GameGrid& Grid() { return *Levels().CurrentGrid(); }
};

// Makes the callback that fills a rig's data folder before the game reads it. The numbers are
// captured by value, since the callback outlives this call. Progress(3, 250) stores levelsPassed
// 3, lastLevel 3 and collected 250, and Flush writes them out for the session to find.
std::function<void(const std::filesystem::path&)> Progress(int levelsPassed, int crystals) {
    return [=](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", levelsPassed);
        store.SetInt("lastLevel", levelsPassed);
        store.SetInt("collected", crystals);
        store.Flush();
    };
}

TEST(DevMenuTest, GodModeGivesTheLevelTenThousandTriesAndGivesTheFileCountBack) {
    DevRig rig;
    const int fileTries = rig.Grid().TryCount();
    ASSERT_GT(fileTries, 0);
    ASSERT_LT(fileTries, Playfield::GameGrid::GOD_TRY_COUNT);

    rig.Dev().SetGodMode(true);
    for (Playfield::GameGrid* grid : rig.Levels().Grids())
        EXPECT_EQ(grid->TryCount(), 10000);
    // A throw uses one of them, and the stage is not lost for the file's count.
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    EXPECT_EQ(rig.Levels().BallsFired(), 1);
    // TryCount is the allowance, not what is left of it: after one ball it still reads 10000, and
    // the throw shows up in BallsFired.
    EXPECT_EQ(rig.Grid().TryCount(), 10000);

    // A level taken from the list keeps god mode on.
    ASSERT_TRUE(rig.Dev().GoToLevel(2));
    rig.Frames(5);
    EXPECT_EQ(rig.Grid().TryCount(), 10000);

    rig.Dev().SetGodMode(false);
    // The grid is now that of level index 2, so fileTries, read on the starting level, is no
    // yardstick here. A count below 10000 shows that god mode's allowance is gone.
    EXPECT_LT(rig.Grid().TryCount(), 10000);
    EXPECT_FALSE(rig.Dev().GodMode());
}

TEST(DevMenuTest, ConstraintToggleFreezesEveryDominoOfTheStageWithMaskNinetySix) {
    DevRig rig;
    ASSERT_TRUE(rig.Dev().GoToLevel(1)); // two stages: only the current one is held
    rig.Frames(5);
    ASSERT_GE(rig.Levels().StagesCount(), 2);
    rig.Dev().SetConstraints(true);
    auto masks = [](Playfield::GameGrid& grid) {
        std::vector<int> out;
        for (Playfield::Cell* cell : grid.Cells())
            if (Platform::Rigidbody* body = cell->GetRigidbody())
                out.push_back(static_cast<int>(body->Constraints()));
        return out;
    };
    const std::vector<int> current = masks(rig.Grid());
    // Two empty lists would compare equal, so the next check proves something only when at least
    // one domino has a body.
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current, std::vector<int>(current.size(), 96));
    for (int m : masks(*rig.Levels().Grids()[1]))
        EXPECT_EQ(m, 0) << "the next stage is not the current one";

    // Held, a domino only turns about its own x axis when the chain runs.
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    // Two seconds at 60 frames a second, time for the throw to set dominoes falling. The mask is
    // then judged by its effect: no spin about y or z beyond rounding.
    rig.Frames(120);
    for (Playfield::Cell* cell : rig.Grid().Cells())
        if (Platform::Rigidbody* body = cell->GetRigidbody()) {
            const Platform::Vector3 w = body->AngularVelocity();
            EXPECT_NEAR(w.y, 0.0f, 1e-4f);
            EXPECT_NEAR(w.z, 0.0f, 1e-4f);
        }

    rig.Dev().SetConstraints(false);
    const std::vector<int> freed = masks(rig.Grid());
    EXPECT_EQ(freed, std::vector<int>(freed.size(), 0));
}

TEST(DevMenuTest, GravitySliderSetsTheWorldsGravityWithinItsRange) {
    DevRig rig;
    Platform::PhysicsWorld& world = rig.Engine().Physics().World();
    struct Case {
        float set, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The setting is a strength and the world's gravity points down, so 4.9 becomes y = -4.9.
    // Values are held between 0 and 40: -3 gives 0 and 100 gives 40. NaN compares false with every
    // number, so its outcome has to be pinned down, here at 40.
    for (const Case& c : {Case{4.9f, 4.9f}, Case{0.0f, 0.0f}, Case{-3.0f, 0.0f}, Case{100.0f, 40.0f},
                          Case{nan, 40.0f}, Case{9.81f, 9.81f}}) {
        rig.Dev().SetGravity(c.set);
        EXPECT_FLOAT_EQ(world.Gravity().y, -c.expected) << "set " << c.set;
        EXPECT_FLOAT_EQ(world.Gravity().x, 0.0f);
        EXPECT_FLOAT_EQ(world.Gravity().z, 0.0f);
        EXPECT_FLOAT_EQ(rig.Dev().Gravity(), c.expected);
    }

    // Without gravity a thrown ball does not come down to the table.
    rig.Dev().SetGravity(0.0f);
    rig.WaitForBallReachable();
    Platform::Rigidbody* ball = rig.Ball()->Body();
    ASSERT_NE(ball, nullptr);
    rig.ThrowAtFirstDomino(); // a thrown ball is a free body
    // Set after the throw, so that the throw cannot overwrite it. Over 30 frames, half a second,
    // gravity of 9.81 would take 2 down to about -2.9; without gravity it stays near 2, and 1.9
    // leaves a small margin.
    ball->SetVelocity({0.0f, 2.0f, 0.0f});
    rig.Frames(30);
    EXPECT_GT(ball->Velocity().y, 1.9f);
}

TEST(DevMenuTest, FullResetBringsBackTheFirstRun) {
    // Declared outside the block because it must outlive the first rig: the second run starts from
    // this copy after the first game has been torn down.
    TestSupport::TempDataFolder copy;
    {
        DevRig rig(Progress(3, 250));
        ASSERT_EQ(rig.Flow().LevelsPassed(), 3);
        ASSERT_EQ(rig.Session().Composition().Crystals()->CollectedCount(), 250);
        // The reference is kept across the reset, so the later IsSoundOn check shows that the
        // running service went back too, not only the file.
        Economy::SettingsService& settings = *rig.Session().Composition().PlayerSettings();
        settings.SoundOn(false);
        // None of the values checked below uses this key, so its disappearance shows that the
        // reset goes beyond zeroing the progress keys.
        rig.Store().SetString("someoneElsesKey", "x");
        bool stepRan = false;
        rig.Dev().AddResetStep([&] { stepRan = true; });

        rig.Dev().FullReset();
        rig.Frames(5);
        EXPECT_TRUE(stepRan);
        EXPECT_FALSE(rig.Store().HasKey("someoneElsesKey"));
        // The fallback of -1 tells a missing key from a stored 0: the reset has to leave these
        // keys written as 0, not just absent.
        EXPECT_EQ(rig.Store().GetInt("levelsPassed", -1), 0);
        EXPECT_EQ(rig.Store().GetInt("lastLevel", -1), 0);
        EXPECT_EQ(rig.Store().GetInt("collected", -1), 0);
        EXPECT_TRUE(settings.IsSoundOn());
        EXPECT_EQ(rig.Flow().LevelsPassed(), 0);
        EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 0);
        EXPECT_EQ(rig.Session().Composition().Crystals()->CollectedCount(), 0);
        // Copies what is on disk at this moment, while the rig's folder still exists. Had the
        // reset changed only memory, the old 3 levels and 250 crystals would turn up in the second
        // run.
        std::filesystem::copy(rig.DataFolder(), copy.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // A new run on what was stored starts as the very first one did: level 1, nothing earned.
    LevelRig again([&](const std::filesystem::path& dir) {
        std::filesystem::copy(copy.Path(), dir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    });
    again.Frames(5);
    EXPECT_EQ(again.Flow().LevelsPassed(), 0);
    EXPECT_EQ(again.Levels().CurrentLevelIndex(), 0);
    EXPECT_EQ(again.Session().Composition().Crystals()->CollectedCount(), 0);
}

TEST(DevMenuTest, LevelListJumpsAnywhereAndLeavesTheStoredProgress) {
    DevRig rig(Progress(1, 0));
    const int count = rig.Dev().LevelsCount();
    ASSERT_GT(count, 3);
    // Last, first, then 2: jumps both ways, ending on the level that the refused jumps below must
    // leave in place. After each jump the flow reports index levels passed, while the store keeps
    // its seeded 1.
    for (int index : {count - 1, 0, 2}) {
        ASSERT_TRUE(rig.Dev().GoToLevel(index));
        rig.Frames(5);
        EXPECT_EQ(rig.Levels().CurrentLevelIndex(), index);
        EXPECT_EQ(rig.Flow().LevelsPassed(), index);
        EXPECT_EQ(rig.Store().GetInt("levelsPassed", -1), 1) << "the jump is not stored";
        EXPECT_NE(rig.Dev().LevelName(index).find("level " + std::to_string(index + 1)), std::string::npos);
    }
    // One below the range, one just past its end and one far beyond it: each is refused, not
    // clamped to a valid level.
    for (int bad : {-1, count, 1000})
        EXPECT_FALSE(rig.Dev().GoToLevel(bad));
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 2);

    // The test level: outside the catalogue, with its guide paths, a ball to throw.
    ASSERT_TRUE(rig.Dev().Test().loaded);
    ASSERT_TRUE(rig.Dev().LoadSpecialLevel());
    rig.Frames(90);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), -1);
    EXPECT_EQ(rig.Levels().StagesCount(), static_cast<int>(rig.Dev().Test().testLevel.stages.size()));
    EXPECT_FALSE(rig.Grid().Trajectories().empty());
    EXPECT_NE(rig.Ball(), nullptr);
}

TEST(DevMenuTest, CrystalsKeysScreensAndGreenScreen) {
    DevRig rig;
    rig.Dev().AddCrystals(120);
    EXPECT_EQ(rig.Dev().Crystals(), 120);
    EXPECT_EQ(rig.Store().GetInt("collected", -1), 120) << "granted crystals are stored at once";
    // A negative grant is ignored rather than taken off, so the balance stays 120.
    rig.Dev().AddCrystals(-5);
    EXPECT_EQ(rig.Dev().Crystals(), 120);
    rig.Dev().AddKeys(2);
    EXPECT_EQ(rig.Dev().Keys(), 2);

    const std::vector<std::string> names = rig.Dev().PanelNames();
    ASSERT_NE(std::find(names.begin(), names.end(), "MainPanel"), names.end());
    EXPECT_TRUE(rig.Dev().OpenPanel("MainPanel"));
    rig.Frames(FADE_FRAMES);
    EXPECT_TRUE(rig.Dev().PanelOpen("MainPanel"));
    EXPECT_TRUE(rig.Dev().ClosePanel("MainPanel"));
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(rig.Dev().PanelOpen("MainPanel"));
    EXPECT_FALSE(rig.Dev().OpenPanel("NoSuchPanel"));

    rig.Dev().ChromaKey();
    Platform::Camera& camera = *rig.Scene().Camera();
    EXPECT_EQ(camera.GetClearFlags(), Platform::Camera::ClearFlags::SolidColor);
    EXPECT_EQ(camera.BackgroundColor(), Platform::Color(0, 1, 0, 1));
}

TEST(DevMenuTest, HiddenScreensComeBackOnTheNextLevel) {
    DevRig rig;
    rig.Dev().SetScreensHidden(true);
    EXPECT_TRUE(rig.Dev().ScreensHidden());
    // The hiding shows at the interface's root object, so the screens below it are inactive in the
    // hierarchy too, whatever their own state.
    EXPECT_FALSE(rig.Ui().Root().ActiveInHierarchy());
    ASSERT_TRUE(rig.Dev().GoToLevel(3));
    rig.Frames(2);
    EXPECT_FALSE(rig.Dev().ScreensHidden()) << "a level change shows the screens again";
    EXPECT_TRUE(rig.Ui().Root().ActiveInHierarchy());
}

TEST(DevMenuTest, MenuButtonOpensTheDeveloperMenuWhichGoesBackToTheMenu) {
    DevRig rig;
    ASSERT_TRUE(rig.Dev().Available()) << "the tests are a debug build";
    Screens::PanelsController& panels = rig.Ui().Panels();
    panels.Open<Screens::MainPanel>();
    rig.Frames(FADE_FRAMES);
    Screens::MainPanel& menu = panels.GetPanel<Screens::MainPanel>();
    ASSERT_TRUE(menu.DevMenuButton().Object().ActiveInHierarchy());
    menu.DevMenuButton().Click();
    rig.Frames(FADE_FRAMES);
    EXPECT_TRUE(rig.Dev().IsOpen());
    EXPECT_FALSE(panels.IsOpen<Screens::MainPanel>());

    rig.Dev().Close();
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(rig.Dev().IsOpen());
    EXPECT_TRUE(panels.IsOpen<Screens::MainPanel>()) << "opened from the menu, it goes back there";

    // Opened by its key it goes back nowhere.
    panels.Close<Screens::MainPanel>();
    rig.Frames(FADE_FRAMES);
    rig.Dev().Toggle();
    rig.Dev().Toggle();
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(panels.IsOpen<Screens::MainPanel>());
}

TEST(DevMenuTest, RemoteValuesEditedWhileTheGameRuns) {
    DevRig rig;
    Platform::OverrideRemoteSettings& overrides = rig.Session().Composition().RemoteOverrides();
    const Remote::RemoteSettingsHandler& remote = rig.Session().Composition().RemoteSettings();
    const float before = remote.InterstageDelay();
    // Reads a key through the developer table's own reader. A key the table does not list gives
    // "?", which fails the comparison instead of passing unnoticed.
    auto shown = [&](std::string_view key) {
        for (const auto& entry : Startup::DevRemoteValues::Entries())
            if (entry.key == key) return entry.read(remote);
        return std::string("?");
    };

    overrides.Set("interstageDelay", "2.5");
    EXPECT_FLOAT_EQ(remote.InterstageDelay(), 2.5f);
    EXPECT_EQ(shown("interstageDelay"), "2.5");
    overrides.Set("payCrystalsOnLoose", "false");
    EXPECT_FALSE(remote.PayCrystalsOnLoose());
    EXPECT_EQ(shown("payCrystalsOnLoose"), "false");

    {
        TestSupport::LogCapture log;
        // "soon" is no number, so the earlier override of 2.5 stays in force, and the warning has
        // to name the key.
        overrides.Set("interstageDelay", "soon");
        EXPECT_FLOAT_EQ(remote.InterstageDelay(), 2.5f) << "a value of the wrong kind changes nothing";
        EXPECT_FALSE(log.Warnings({"interstageDelay"}).empty());
    }
    overrides.DropAll();
    EXPECT_FLOAT_EQ(remote.InterstageDelay(), before);

    // Every key the table lists reads, and no key is listed twice.
    std::set<std::string> keys;
    for (const auto& entry : Startup::DevRemoteValues::Entries()) {
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        // An empty reading is accepted only for text and the two list kinds; an entry of another
        // kind has to print something.
        EXPECT_FALSE(entry.read(remote).empty() && entry.kind != Startup::DevRemoteValues::Kind::Text &&
                     entry.kind != Startup::DevRemoteValues::Kind::TextList &&
                     entry.kind != Startup::DevRemoteValues::Kind::IntList)
            << entry.key;
    }
}

TEST(DevMenuTest, CommandLineActionsAreAppliedOnceTheInterfaceIsIn) {
    struct Case {
        const char* action;
        bool valid;
    };
    // IsAction needs no session and judges the form alone: switch=Ads fail:off passes although no
    // such switch has been added yet. gravity=-1 is refused here, whereas SetGravity clamps a
    // negative value to 0.
    for (const Case& c :
         {Case{"god-mode", true}, Case{"god-mode=off", true}, Case{"god-mode=maybe", false},
          Case{"gravity=4.5", true}, Case{"gravity=-1", false}, Case{"gravity=x", false},
          Case{"crystals=10", true}, Case{"crystals=0", false}, Case{"level=3", true}, Case{"level=", false},
          Case{"panel=ShopPanel", true}, Case{"panel=", false}, Case{"reset", true}, Case{"reset=1", false},
          Case{"switch=Ads fail:off", true}, Case{"fly", false}, Case{"", false}})
        EXPECT_EQ(Startup::DevMenuController::IsAction(c.action), c.valid) << c.action;

    TestSupport::TempDataFolder data;
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    // Levels are counted from 1 here, so level=3 ends up at index 2, and god mode has to hold on
    // that level's grid, not on the one the game started with.
    o.dev = {"level=3", "god-mode", "crystals=40", "gravity=5", "physics-debug"};
    App::GameSession session(o);
    ASSERT_TRUE(session.WaitForGameScene());
    ASSERT_TRUE(session.WaitForUi());
    for (int i = 0; i < 10; ++i)
        session.Frame();
    Startup::DevMenuController& dev = session.Composition().DevMenu();
    EXPECT_EQ(session.Composition().GameScene()->LevelService().CurrentLevelIndex(), 2);
    EXPECT_EQ(session.Composition().GameScene()->LevelService().CurrentGrid()->TryCount(), 10000);
    EXPECT_EQ(dev.Crystals(), 40);
    EXPECT_FLOAT_EQ(dev.Gravity(), 5.0f);
    EXPECT_TRUE(dev.Draw().bodies);
    EXPECT_TRUE(dev.Draw().contacts);

    // A switch another service gave the menu.
    bool fault = false;
    // The callbacks read and write the local fault, so the effect of Apply can be seen from here.
    // A bare name turns the switch on, ":off" turns it off, and a name nobody added makes Apply
    // return false.
    dev.AddSwitch({"Advertising", "Ads fail", [&] { return fault; }, [&](bool on) { fault = on; }});
    EXPECT_TRUE(dev.Apply("switch=Ads fail"));
    EXPECT_TRUE(fault);
    EXPECT_TRUE(dev.Apply("switch=Ads fail:off"));
    EXPECT_FALSE(fault);
    EXPECT_FALSE(dev.Apply("switch=No such"));
}

} // namespace

namespace {

// Without a window's menu, the menu's developer button opens the game's own developer panel, whose
// controls act on the game as the menu's actions do.
TEST(DevMenuTest, TheDeveloperPanelOpensFromTheMenuAndActsOnTheGame) {
    DevRig rig(Progress(5, 40));
    Screens::PanelsController& panels = rig.Ui().Panels();
    auto openFromMenu = [&] {
        panels.Open<Screens::MainPanel>();
        rig.Frames(FADE_FRAMES);
        panels.GetPanel<Screens::MainPanel>().DevMenuButton().Click();
        rig.Frames(FADE_FRAMES);
    };
    openFromMenu();
    ASSERT_TRUE(panels.IsOpen<Screens::DevPanel>());
    EXPECT_FALSE(panels.IsOpen<Screens::MainPanel>());
    EXPECT_TRUE(rig.Dev().IsOpen());
    // This reference and entries below are used again after the panel has been closed and
    // reopened, so one panel object and one set of entries must serve every opening.
    Screens::DevPanel& dev = panels.GetPanel<Screens::DevPanel>();

    // One entry per catalogue level.
    const auto& entries = dev.Levels().Elements();
    ASSERT_EQ(static_cast<int>(entries.size()), rig.Levels().LevelsCount());
    EXPECT_EQ(entries.front()->Title(), "level 1");
    EXPECT_EQ(entries.back()->Title(), "level " + std::to_string(entries.size()));

    // God mode, on and off again.
    dev.GodModeToggle().GetButton()->Click();
    EXPECT_TRUE(rig.Dev().GodMode());
    EXPECT_EQ(rig.Grid().TryCount(), Playfield::GameGrid::GOD_TRY_COUNT);
    dev.GodModeToggle().GetButton()->Click();
    EXPECT_FALSE(rig.Dev().GodMode());
    EXPECT_LT(rig.Grid().TryCount(), Playfield::GameGrid::GOD_TRY_COUNT);

    dev.GravitySlider().SetValue(4.5f);
    EXPECT_FLOAT_EQ(rig.Engine().Physics().World().Gravity().y, -4.5f);
    dev.GravitySlider().SetValue(9.81f);

    // A reset takes a second tap within a few seconds; a single tap does nothing.
    dev.ResetButton().Click();
    EXPECT_TRUE(dev.ResetAsked());
    // At 60 frames a second this waits half a second beyond the confirmation window, so the first
    // tap has lapsed and the 5 passed levels must still be there.
    rig.Frames(static_cast<int>((Screens::DevPanel::RESET_CONFIRM_SECONDS + 0.5f) * 60));
    EXPECT_FALSE(dev.ResetAsked());
    EXPECT_EQ(rig.Flow().LevelsPassed(), 5);
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", -1), 5);

    // Its close button goes back to the menu it came from.
    dev.CloseButton().Click();
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(panels.IsOpen<Screens::DevPanel>());
    EXPECT_FALSE(rig.Dev().IsOpen());
    EXPECT_TRUE(panels.IsOpen<Screens::MainPanel>());
    panels.Close<Screens::MainPanel>();
    rig.Frames(FADE_FRAMES);

    // A level from the list is played at once: the panel closes and the menu does not come back.
    openFromMenu();
    ASSERT_TRUE(panels.IsOpen<Screens::DevPanel>());
    entries[2]->GetButton().Click();
    rig.Frames(FADE_FRAMES);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 2);
    EXPECT_FALSE(panels.IsOpen<Screens::DevPanel>());
    EXPECT_FALSE(panels.IsOpen<Screens::MainPanel>());
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", -1), 5) << "the stored progress is untouched";

    // The full reset, confirmed.
    openFromMenu();
    dev.ResetButton().Click();
    // Half a second, which has to fall inside the confirmation window for the second tap to count.
    rig.Frames(30);
    dev.ResetButton().Click();
    rig.Frames(2);
    EXPECT_EQ(rig.Flow().LevelsPassed(), 0);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 0);
}

} // namespace
