#include "app/GameSession.h"
#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/Level.h"
#include "levels/LevelService.h"
#include "levels/RecordsService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/InterstagePanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "screens/controls/BonusLevelController.h"
#include "screens/controls/BonusLevelElement.h"
#include "screens/controls/CircleTimer.h"
#include "screens/controls/ProgressController.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ReadAsset(const char* name) {
    std::ifstream in(Platform::AssetPaths::Resolve(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A catalogue of `count` one-stage levels (the first has three stages), bonus levels where asked.
std::vector<Levels::Level> Catalogue(int count, const std::set<int>& bonus) {
    const std::string stage = ReadAsset("levels/row10.json");
    std::vector<Levels::Level> levels;
    for (int i = 0; i < count; ++i) {
        Levels::Level level;
        const int stages = i == 0 ? 3 : 1;
        for (int s = 0; s < stages; ++s) {
            level.stages.push_back(stage);
            level.stageFiles.push_back("row10.json");
        }
        level.scheme = "Default";
        level.isBonusLevel = bonus.count(i) > 0;
        levels.push_back(std::move(level));
    }
    return levels;
}

struct Setup {
    int levelsPassed = 0;
    int balance = 0;
    bool payOnLoose = true;
    int payAmount = 120;
    std::set<int> bonusLevels = {3, 9, 17};
};

// The real game, headless, over a catalogue of 19 levels with bonus levels at positions 3, 9 and 17
// unless told others, with its screens, past the splash, no screen open.
class EndScreens {
public:
    explicit EndScreens(const Setup& setup = {}) {
        {
            Platform::KeyValueStore store(_data.Path());
            store.SetInt("levelsPassed", setup.levelsPassed);
            store.SetInt("collected", setup.balance);
            store.Flush();
            std::ofstream remote(_data.Path() / "remote-settings.json");
            remote << "{\"payCrystalsOnLoose\": " << (setup.payOnLoose ? "true" : "false")
                   << ", \"payCrystalsAmount\": " << setup.payAmount << "}";
        }
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = _data.Path().string();
        _session = std::make_unique<App::GameSession>(o, Catalogue(19, setup.bonusLevels), true);
        if (!_session->WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Seconds(4.0f); // the splash fades
        for (Screens::Panel* panel : Ui().AllPanels())
            Panels().Close(panel);
        Seconds(1.0f);
    }
    App::GameSession& Session() { return *_session; }
    Screens::UiScene& Ui() { return *_session->Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    Levels::GameFlowService& Flow() { return _session->Composition().GameScene()->FlowService(); }
    Levels::LevelService& Levels() { return _session->Composition().GameScene()->LevelService(); }
    Economy::CrystalService& Crystals() { return *Ui().Services().crystals; }
    float InterstageDelay() { return _session->Composition().RemoteSettings().InterstageDelay(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _session->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
    // A finger on this point of the screen (pixels from the top-left), then a few frames.
    void Tap(Platform::Vector2 at) {
        _session->Script().Tap(at);
        Frames(4);
    }
    // A tap in the open upper middle of the screen, on no button.
    void TapScreen() { Tap({270.0f, 300.0f}); }
    void TapOn(const Platform::SceneObject& object) {
        _session->InterfaceAt({}); // lays the interface out for the headless screen first
        Tap(object.GetComponent<Platform::RectTransform>()->ScreenRect().Center());
    }
    // Level `index` of the catalogue on the table, counted as passed levels.
    void GoToLevel(int index) {
        Flow().SetLevelsPassed(index);
        Flow().GoToLevel(index);
        Seconds(1.5f);
    }

private:
    TestSupport::TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
};

// Counts the stage switches the flow starts (each ends in one OnStageChange).
struct StageChanges {
    explicit StageChanges(Levels::GameFlowService& flow) : _flow(flow) {
        _id = flow.OnStageChange.Subscribe([this](const Levels::LevelEventArgs&) { ++count; });
    }
    ~StageChanges() { _flow.OnStageChange.Unsubscribe(_id); }
    int count = 0;

private:
    Levels::GameFlowService& _flow;
    Platform::Subscription _id = 0;
};

TEST(EndScreensTest, InterstageStartsTheNextStageOnceByItsTimerOrATap) {
    EndScreens game;
    Levels::LevelService& levels = game.Levels();
    ASSERT_EQ(levels.StagesCount(), 3);
    auto& interstage = game.Panels().GetPanel<Screens::InterstagePanel>();
    const float delay = game.InterstageDelay();
    ASSERT_GT(delay, 0.5f);
    const float move = levels.CurrentLevel()->cameraMoveTime;

    // By a tap once it shows: at once; a second tap during its fade-out, another call and the timer
    // running out afterwards switch nothing more (a second switch would reach the third stage).
    {
        StageChanges changes(game.Flow());
        game.Flow().StageWin();
        game.Seconds(0.6f);
        game.TapScreen();
        EXPECT_FALSE(interstage.IsOpen()) << "the tap moved on at once";
        game.TapScreen();
        interstage.Proceed();
        game.Seconds(delay + move + 0.5f);
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(levels.CurrentStage(), 1);
    }

    // By its timer: nothing before the delay, one switch after it, none later.
    {
        StageChanges changes(game.Flow());
        game.Flow().StageWin();
        ASSERT_TRUE(interstage.IsOpen());
        game.Seconds(delay - 0.2f);
        EXPECT_EQ(changes.count, 0);
        EXPECT_TRUE(interstage.IsOpen());
        game.Seconds(0.4f + move + 0.5f);
        EXPECT_EQ(levels.CurrentStage(), 2);
        EXPECT_FALSE(interstage.IsOpen());
        game.Seconds(delay + move);
        EXPECT_EQ(changes.count, 1);
        EXPECT_FALSE(game.Panels().IsOpen<Screens::InterstagePanel>());
    }
}

TEST(EndScreensTest, VictoryCountsTheLevelsCrystalsAndContinuesToTheNextLevel) {
    EndScreens game({.levelsPassed = 4});
    for (int i = 0; i < 23; ++i)
        game.Crystals().CollectCrystal();
    ASSERT_EQ(game.Crystals().CollectedOnLevel(), 23);
    auto& victory = game.Panels().Open<Screens::VictoryPanel>();
    const auto& parts = victory.GetParts();
    game.Seconds(1.2f);
    const std::string midway = parts.levelCrystalsText->GetText();
    ASSERT_EQ(midway.front(), '+');
    EXPECT_GT(std::stoi(midway.substr(1)), 0);
    EXPECT_LT(std::stoi(midway.substr(1)), 23);
    game.Seconds(1.2f);
    EXPECT_EQ(parts.levelCrystalsText->GetText(), "+23");
    EXPECT_EQ(parts.levelNumber->GetText(), "5");
    EXPECT_FALSE(parts.videoButton->Object().ActiveSelf()) << "no advertisement yet";
    EXPECT_TRUE(parts.continueButton->ActiveSelf());
    const Platform::Text& toBonus = *parts.levelsToBonusText->GetComponentInChildren<Platform::Text>();
    const std::string toBonusText = toBonus.GetText();
    EXPECT_EQ(toBonusText.find('{'), std::string::npos) << toBonusText;

    // Tap: the next level behind the start screen.
    game.TapScreen();
    EXPECT_EQ(game.Flow().LevelsPassed(), 5);
    EXPECT_FALSE(game.Panels().IsOpen<Screens::VictoryPanel>());
    EXPECT_TRUE(game.Panels().IsOpen<Screens::StartPanel>());
    // The start screen opening asked every text again while the victory fades out: the victory's keep
    // what they said, though the level has moved on.
    EXPECT_TRUE(parts.levelsToBonusText->ActiveInHierarchy());
    EXPECT_EQ(toBonus.GetText(), toBonusText);
    EXPECT_EQ(game.Crystals().CollectedOnLevel(), 0);
    EXPECT_EQ(game.Crystals().CollectedCount(), 23) << "the level's crystals stay in the wallet";
}

// The chain can still be falling onto crystals when the screen opens: the count shows what the
// wallet got, whether they arrive while it counts or after.
TEST(EndScreensTest, VictoryCountFollowsCrystalsCollectedBehindIt) {
    EndScreens game({.levelsPassed = 1});
    for (int i = 0; i < 5; ++i)
        game.Crystals().CollectCrystal();
    auto& victory = game.Panels().Open<Screens::VictoryPanel>();
    const auto& parts = victory.GetParts();
    game.Seconds(0.5f);
    game.Crystals().CollectCrystal();
    game.Seconds(2.5f);
    EXPECT_EQ(parts.levelCrystalsText->GetText(), "+6");
    game.Crystals().CollectCrystal();
    game.Seconds(2.5f);
    EXPECT_EQ(parts.levelCrystalsText->GetText(), "+7");
    EXPECT_EQ(game.Crystals().CollectedOnLevel(), 7);
}

TEST(EndScreensTest, VictoryTapWaitsForTheScreenToShow) {
    EndScreens game({.levelsPassed = 4});
    game.Panels().Open<Screens::VictoryPanel>(1.0f);
    game.Seconds(0.5f);
    game.TapScreen();
    EXPECT_EQ(game.Flow().LevelsPassed(), 4) << "a tap before the screen has shown does not skip it";
    game.Seconds(1.5f);
    game.TapScreen();
    EXPECT_EQ(game.Flow().LevelsPassed(), 5);
}

// The percentile, the bonus captions and the layout of a bonus level's victory.
TEST(EndScreensTest, VictoryBlocksFollowTheLevel) {
    struct Case {
        int level; // catalogue position, levels passed
        bool records, bonusActivated, bonus;
        const char* winsToBonus;
        const char* caption; // the levels-to-bonus line, when shown
    } const cases[] = {
        {0, false, false, false, "2", "2 LEVELS TO BONUS"}, // below the records' first level
        {1, false, false, false, "1", "1 LEVEL TO BONUS"},
        {2, true, true, false, "0", nullptr}, // just before a bonus level
        {4, true, false, false, "4", "4 LEVELS TO BONUS"},
        {9, true, false, true, "-1", nullptr}, // a bonus level itself
    };
    EndScreens game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.GoToLevel(c.level);
        ASSERT_EQ(game.Levels().IsBonusLevel(), c.bonus);
        auto& victory = game.Panels().Open<Screens::VictoryPanel>();
        const auto& parts = victory.GetParts();
        game.Seconds(0.6f);
        const bool hasRecords = game.Ui().Services().records != nullptr;
        EXPECT_EQ(parts.records->ActiveSelf(), hasRecords && c.records);
        if (parts.records->ActiveSelf()) {
            const std::string text = parts.records->GetComponentInChildren<Platform::Text>()->GetText();
            EXPECT_NE(text.find(std::to_string(victory.Reach()) + "%"), std::string::npos) << text;
            EXPECT_GT(victory.Reach(), 0);
        }
        EXPECT_EQ(*victory.Parameter("WINSTOBONUS"), c.winsToBonus);
        EXPECT_EQ(victory.Parameter("LEVEL"), std::nullopt);
        EXPECT_EQ(parts.bonusProgress->ActiveSelf(), !c.bonus);
        if (!c.bonus) {
            EXPECT_EQ(parts.bonusActivated->ActiveSelf(), c.bonusActivated);
            EXPECT_EQ(parts.levelsToBonusText->ActiveSelf(), !c.bonusActivated);
            if (c.caption) {
                EXPECT_EQ(parts.levelsToBonusText->GetComponent<Platform::Text>()->GetText(), c.caption);
            }
        }
        EXPECT_EQ(parts.bonusText->ActiveSelf(), c.bonus);
        EXPECT_EQ(parts.victoryText->ActiveSelf(), !c.bonus);
        // A bonus level's screen offers the multiplier's video first when the network has one; the
        // continue button waits behind it then.
        const bool video = parts.videoButton->Object().ActiveSelf();
        EXPECT_TRUE(!video || c.bonus) << "a multiplier offered on an ordinary level";
        EXPECT_EQ(parts.continueButton->ActiveSelf(), !video);
        game.Panels().Close<Screens::VictoryPanel>();
        game.Panels().Close<Screens::StartPanel>();
        game.Seconds(0.6f);
    }
}

// Records curves that would put the player behind everyone: no block rather than a share of 0 or less;
// without a records service at all, none either.
TEST(EndScreensTest, VictoryHidesAPercentileOfNoneOrLess) {
    EndScreens game;
    game.GoToLevel(4);
    Levels::RecordsSettings flat;
    flat.percentByLevel = Ball::PowerCurve{{{0.0f, 0.0f}, {1.0f, 0.0f}}};
    flat.randomFactor = 50; // a share below 0 nearly every time
    Levels::RecordsService records(flat, game.Session().Engine().Random());
    Screens::ScreenServices& services = game.Ui().Services();
    Levels::RecordsService* const own = services.records;
    for (Levels::RecordsService* service : {&records, static_cast<Levels::RecordsService*>(nullptr)}) {
        services.records = service;
        auto& victory = game.Panels().Open<Screens::VictoryPanel>();
        game.Seconds(0.6f);
        EXPECT_FALSE(victory.GetParts().records->ActiveSelf()) << victory.Reach();
        game.Panels().Close<Screens::VictoryPanel>();
        game.Seconds(0.6f);
    }
    services.records = own;
}

// Only the video the player asks for on the screen multiplies the level's crystals: another
// advertisement watched while it is open (the interstitial on the way out) does not.
TEST(EndScreensTest, VictoryMultipliesOnlyForItsOwnVideo) {
    EndScreens game;
    game.GoToLevel(9);
    ASSERT_TRUE(game.Levels().IsBonusLevel());
    for (int i = 0; i < 4; ++i)
        game.Crystals().CollectCrystal();
    auto& victory = game.Panels().Open<Screens::VictoryPanel>();
    game.Seconds(0.6f);
    Integration::IntegrationService& ads = *game.Ui().Services().integration;
    ads.OnAdWatched.Raise(ads, Integration::AdsEventArgs{Integration::AdType::Interstitial, true, true});
    EXPECT_FALSE(victory.AdsWatched());
    EXPECT_EQ(game.Crystals().CollectedOnLevel(), 4);
    EXPECT_EQ(game.Crystals().CollectedCount(), 4);
}

// The countdown ring: whole seconds left, the ring emptying, one call when it has run out.
TEST(EndScreensTest, CircleTimerCountsDownAndCallsBackOnce) {
    EndScreens game;
    game.Flow().StageLoose();
    const Screens::LoosePanel::Parts& parts = game.Panels().GetPanel<Screens::LoosePanel>().GetParts();
    parts.timerButton->Object().SetActive(true); // as it shows with a video at hand
    Screens::Controls::CircleTimer& timer = *parts.timer;
    int calls = 0;
    timer.StartTimer(3.0f, [&] { ++calls; });
    EXPECT_EQ(timer.GetParts().text->GetText(), "3");
    game.Seconds(1.5f);
    EXPECT_EQ(timer.GetParts().text->GetText(), "1");
    EXPECT_NEAR(timer.GetParts().ring->FillAmount(), 0.5f, 0.05f);
    timer.StartTimer(3.0f, [&] { ++calls; }); // already running: keeps its time
    game.Seconds(1.7f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.Running());
    game.Seconds(1.0f);
    EXPECT_EQ(calls, 1);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.GetParts().ring->FillAmount(), 1.0f);
}

// What a circle of the path shows: its number, "..." or the present.
std::string Shown(const Screens::Controls::BonusLevelElement& e) {
    if (e.IsBonus()) return "present";
    if (e.IsThreeDots()) return "...";
    return std::to_string(e.LevelNumber());
}

TEST(EndScreensTest, BonusPathRunsFromTheLastBonusLevelToTheNext) {
    struct Case {
        int level; // catalogue position won (bonus levels at 3, 9 and 17 of 19)
        std::vector<std::string> visible;
        std::vector<bool> passed;
        int pinFrom, pinTo; // level numbers
    } const cases[] = {
        // The first level: the path starts at it (nothing before level 1 is drawn).
        {0, {"1", "2", "3", "present"}, {true, false, false, false}, 1, 2},
        // The level before a bonus level: the pin jumps onto the present.
        {2, {"1", "2", "3", "present"}, {true, true, true, false}, 3, 4},
        // Two ordinary levels on either side: six circles, nothing left out.
        {6, {"5", "6", "7", "8", "9", "present"}, {true, true, true, false, false, false}, 7, 8},
        // Just after a bonus level with the next one eight numbers on: the won level, the next two,
        // "..." and the last two.
        {10, {"11", "12", "13", "...", "17", "present"}, {true, false, false, false, false, false}, 11, 12},
        // The last level of the catalogue: the path goes on at the second level.
        {18, {"19", "20", "21", "present"}, {true, false, false, false}, 19, 20},
    };
    EndScreens game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.GoToLevel(c.level);
        auto& victory = game.Panels().Open<Screens::VictoryPanel>();
        game.Seconds(2.5f); // the pin's wait and jump
        const Screens::Controls::BonusLevelController& path = *victory.GetParts().bonusLevelController;
        std::vector<std::string> visible;
        std::vector<bool> passed;
        for (const Screens::Controls::BonusLevelElement* e : path.Elements()) {
            if (!e->Object().ActiveSelf()) continue;
            visible.push_back(Shown(*e));
            passed.push_back(e->IsPassed());
        }
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(passed, c.passed);
        int dots = 0;
        for (const Platform::Image* dot : path.Dots())
            dots += dot->Object().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(dots, static_cast<int>(visible.size()) - 1) << "a dot between every two circles";
        ASSERT_NE(path.PinFrom(), nullptr);
        ASSERT_NE(path.PinTarget(), nullptr);
        EXPECT_EQ(path.PinFrom()->LevelNumber(), c.pinFrom);
        EXPECT_EQ(path.PinTarget()->LevelNumber(), c.pinTo);
        EXPECT_TRUE(path.PinTarget()->IsCurrent());
        game.Panels().Close<Screens::VictoryPanel>();
        game.Panels().Close<Screens::StartPanel>();
        game.Seconds(0.6f);
    }
}

TEST(EndScreensTest, LossPausesTheFlowAndRestartGoesBackToTheFirstStage) {
    EndScreens game({.levelsPassed = 0});
    Levels::GameFlowService& flow = game.Flow();
    Levels::LevelService& levels = game.Levels();
    game.Panels().Open<Screens::TopPanel>();
    flow.StartNextStage();
    game.Seconds(2.0f);
    ASSERT_EQ(levels.CurrentStage(), 1);

    flow.StageLoose();
    auto& loose = game.Panels().GetPanel<Screens::LoosePanel>();
    ASSERT_TRUE(loose.IsOpen());
    EXPECT_TRUE(flow.IsPaused());
    game.Seconds(0.6f);
    EXPECT_FALSE(loose.GetParts().videoButton->Object().ActiveSelf()) << "no advertisement yet";
    EXPECT_TRUE(loose.GetParts().againButton->IsInteractable()) << "without a video, at once";

    // A late verdict of the lost stage changes nothing while the screen is up.
    bool changed = false;
    const auto id = flow.OnStageChanging.Subscribe([&](const Levels::LevelEventArgs&) { changed = true; });
    flow.StageWin();
    flow.StageLoose();
    EXPECT_FALSE(changed);
    flow.OnStageChanging.Unsubscribe(id);

    // The lost stage's dot on the top bar is marked.
    const Platform::SceneObject& dot = *loose.GetParts().looseDot;
    ASSERT_TRUE(dot.ActiveInHierarchy());
    auto* progress = game.Session().Engine().FindObjectOfType<Screens::Controls::ProgressController>(false);
    ASSERT_NE(progress, nullptr);
    const Platform::Vector2 at = dot.GetComponent<Platform::RectTransform>()->CanvasRect().Center();
    EXPECT_NEAR(at.x, progress->ActiveDotPosition().x, 1.0f);
    EXPECT_NEAR(at.y, progress->ActiveDotPosition().y, 1.0f);

    // The level's number in its caption.
    const Platform::SceneObject* captionObject =
        loose.Object().FindChild("Content")->FindChild("Card")->FindChild("Level");
    ASSERT_NE(captionObject, nullptr);
    const auto* caption = captionObject->GetComponent<Platform::Text>();
    EXPECT_NE(caption->GetText().find("1"), std::string::npos) << caption->GetText();
    EXPECT_EQ(caption->GetText().find("{LEVEL}"), std::string::npos);

    // Tap: the level again from its first stage, the flow running again.
    game.TapScreen();
    EXPECT_FALSE(loose.IsOpen());
    EXPECT_FALSE(flow.IsPaused());
    game.Seconds(levels.CurrentLevel()->cameraMoveTime + 0.5f);
    EXPECT_EQ(levels.CurrentStage(), 0);
    EXPECT_EQ(flow.RealtimeAttempsCount(), 1);
    EXPECT_FALSE(dot.ActiveInHierarchy());
    game.TapScreen();
    EXPECT_EQ(flow.RealtimeAttempsCount(), 1) << "the closed screen takes no more taps";
}

TEST(EndScreensTest, PayingContinuesTheStageOnlyWithEnoughCrystals) {
    struct Case {
        int balance;
        bool payOnLoose;
        bool shown;
    } const cases[] = {{119, true, false}, {120, true, true}, {500, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + (c.payOnLoose ? " paying on" : " paying off"));
        EndScreens game({.levelsPassed = 0, .balance = c.balance, .payOnLoose = c.payOnLoose});
        Levels::LevelService& levels = game.Levels();
        game.Flow().StartNextStage();
        game.Seconds(2.0f);
        ASSERT_EQ(levels.CurrentStage(), 1);
        game.Flow().StageLoose();
        auto& loose = game.Panels().GetPanel<Screens::LoosePanel>();
        game.Seconds(0.6f);
        EXPECT_EQ(loose.PayShown(), c.shown);
        EXPECT_EQ(loose.GetParts().payText->GetText(), "120");
        if (!c.shown) continue;

        int stageChanges = 0;
        const auto id =
            game.Flow().OnStageChange.Subscribe([&](const Levels::LevelEventArgs&) { ++stageChanges; });
        game.TapOn(loose.GetParts().payButton->Object());
        EXPECT_EQ(game.Crystals().CollectedCount(), c.balance - 120);
        EXPECT_FALSE(loose.IsOpen());
        EXPECT_FALSE(game.Flow().IsPaused());
        EXPECT_EQ(stageChanges, 1) << "the stage set up again at once";
        game.Seconds(1.5f);
        EXPECT_EQ(levels.CurrentStage(), 1) << "the same stage, not the level's first";
        EXPECT_EQ(game.Flow().RealtimeAttempsCount(), 0) << "a replay, not a restart";
        EXPECT_EQ(loose.GetParts().scoreText->GetText(), std::to_string(c.balance - 120));
        game.Flow().OnStageChange.Unsubscribe(id);
    }
}

// A catalogue with no bonus level at all: the victory screen draws no path to one and says nothing
// about it, level after level, and nothing is logged as an error.
TEST(EndScreensTest, NoBonusLevelInTheCatalogueMeansNoBonusPathQuietly) {
    EndScreens game({.levelsPassed = 1, .bonusLevels = {}});
    std::vector<std::string> errors;
    Platform::Log::SetSink([&](Platform::Log::Level level, std::string_view line) {
        if (level == Platform::Log::Level::Error || line.find("bonus UI") != std::string_view::npos)
            errors.emplace_back(line);
    });
    auto& victory = game.Panels().GetPanel<Screens::VictoryPanel>();
    const auto& parts = victory.GetParts();
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        game.GoToLevel(level);
        ASSERT_FALSE(game.Levels().IsBonusLevel());
        game.Panels().Open<Screens::VictoryPanel>();
        game.Seconds(3.0f); // past the pin's start
        EXPECT_FALSE(parts.bonusProgress->ActiveSelf()) << "no path to a bonus level that is not there";
        EXPECT_TRUE(parts.bonusLevelController->Elements().empty());
        EXPECT_FALSE(parts.bonusActivated->ActiveInHierarchy());
        EXPECT_FALSE(parts.levelsToBonusText->ActiveInHierarchy());
        game.Panels().Close<Screens::VictoryPanel>();
        game.Panels().Close<Screens::StartPanel>();
        game.Seconds(0.6f);
    }
    // The path itself, asked for one with no circle, stays quiet too.
    parts.bonusLevelController->Setup(2, 0, 0, false);
    game.Seconds(1.0f);
    Platform::Log::SetSink({});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
