/*
 * Checks how the catalogue is read and how the level service builds levels, moves between stages
 * and levels, and hands out balls. The catalogue tests parse text directly and watch the log,
 * while the others drive a headless game through LevelRig, counting events and stepping frames to
 * see when things happen. Timing is counted at sixty frames a second: a step is first shown not to
 * have happened a few frames early, then to have happened a few frames late. Expected indices are
 * worked out from the catalogue's size where they depend on it, so levels can be added without
 * rewriting those tests.
 */
#include "LevelRig.h"
#include "PlayStage.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "remote/RemoteSettingsHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Vector3;
using TestSupport::LevelRig;

// Gives LevelRig a `prepare` step that stores progress before the session is created. The flush
// puts the value on disk, where the game's own store can find it.
std::function<void(const std::filesystem::path&)> StoredLevelsPassed(int n) {
    return [n](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", n);
        store.Flush();
    };
}

TEST(LevelServiceTest, TheCatalogueHoldsEnoughLevelsAndBonusLevels) {
    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    ASSERT_GE(levels.size(), 12u);
    int bonus = 0;
    for (const Levels::Level& level : levels) {
        EXPECT_FALSE(level.stages.empty());
        EXPECT_EQ(level.stages.size(), level.stageFiles.size());
        if (level.isBonusLevel) ++bonus;
    }
    EXPECT_GE(bonus, 2);
    // The queue wraps to the second level, so a bonus level in first place would be left out of
    // every later round. The walk in BonusAndNeighbourDistances also ends only because a bonus
    // level lies past index 0.
    EXPECT_FALSE(levels.front().isBonusLevel);
}

TEST(LevelServiceTest, BrokenCatalogueEntriesAreReportedAndLeftOut) {
    std::vector<std::string> lines;
    // The sink holds `lines` by reference, so it has to be replaced before the test returns and
    // the vector goes away.
    Platform::Log::SetSink(
        [&lines](Platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
    const std::filesystem::path file = Platform::AssetPaths::Resolve("levels/catalogue.json");
    struct Case {
        const char* text;
        std::size_t levels;
        const char* reported;
    };
    // Faults cost as little as possible: a missing stage is dropped and its level kept with
    // row10.json, an entry that is not an object is dropped and the next one kept, but a bad
    // setting such as a spacing of -1 drops its whole level. Text without a usable list gives no
    // levels.
    const Case cases[] = {
        {"not json", 0, "not JSON"},
        {R"({"levels": 3})", 0, "\"levels\" is missing"},
        {"9", 0, "the top level is not an object"},
        {R"([{"levels": []}])", 0, "the top level is not an object"},
        {R"({"levels": [{"stages": ["row10.json"]}, {"stages": []}]})", 1, "levels[1] has no playable stage"},
        {R"({"levels": [{"stages": ["missing.json", "row10.json"]}]})", 1, "missing.json cannot be read"},
        {R"({"levels": [{"stages": ["row10.json"], "stageSpacing": -1}]})", 0, "stageSpacing"},
        {R"({"levels": [{"stages": ["row10.json"], "cameraMoveTime": "slow"}]})", 0, "levels[0]"},
        {R"({"levels": [7, {"stages": ["row20.json"], "isBonusLevel": true}]})", 1, "levels[0] is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lines.clear();
        const auto levels = Levels::LevelCatalogue::Parse(c.text, file);
        EXPECT_EQ(levels.size(), c.levels);
        bool found = false;
        for (const std::string& line : lines)
            if (line.find(c.reported) != std::string::npos &&
                line.find("catalogue.json") != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << "a line names the file and the fault";
    }
    Platform::Log::SetSink({});
}

TEST(LevelServiceTest, ALevelLaysItsStagesSideBySideWithOnlyTheFirstActive) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    int index = -1;
    for (int i = 0; i < levels.LevelsCount() && index < 0; ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].stages.size() >= 3) index = i;
    ASSERT_GE(index, 0);
    rig.Flow().GoToLevel(index);
    const float spacing = levels.CurrentLevel()->stageSpacing;
    // The first level with at least three stages must have exactly three, since the loops below
    // count to that number.
    ASSERT_EQ(levels.StagesCount(), 3);
    for (int i = 0; i < 3; ++i) {
        Playfield::GameGrid& grid = *levels.Grids()[static_cast<std::size_t>(i)];
        // Stages run towards negative x from the origin: with a spacing of 10 they would stand at
        // 0, -10 and -20.
        EXPECT_FLOAT_EQ(grid.GetTransform().Position().x, -spacing * static_cast<float>(i));
        EXPECT_EQ(grid.Object().ActiveSelf(), i == 0) << "stage " << i;
    }
    EXPECT_EQ(levels.CurrentStage(), 0);
    EXPECT_EQ(levels.CurrentLevelIndex(), index);
    ASSERT_NE(levels.CurrentBall(), nullptr);
    const Vector3 ballPoint = rig.Camera().BallTablePoint(*levels.CurrentGrid()->Table());
    EXPECT_NEAR(levels.CurrentBall()->GetTransform().Position().x, ballPoint.x, 1e-3f);

    // Stage switches: the camera travels for the level's camera time, then the stage plays.
    int switched = 0;
    levels.StageSwitched.Subscribe([&switched] { ++switched; });
    for (int stage = 1; stage < 3; ++stage) {
        ASSERT_TRUE(levels.NextStage());
        EXPECT_EQ(levels.CurrentStage(), stage);
        // The stage index moves on as soon as NextStage is called, but StageSwitched waits for the
        // camera, so the count is still one behind here.
        EXPECT_EQ(switched, stage - 1) << "not before the camera arrives";
        // A move time of 1 second gives 62 frames, the two extra ones covering rounding and the
        // frame of arrival.
        rig.Frames(static_cast<int>(levels.CurrentLevel()->cameraMoveTime * 60.0f) + 2);
        EXPECT_EQ(switched, stage);
        EXPECT_FALSE(levels.Grids()[static_cast<std::size_t>(stage - 1)]->Object().ActiveSelf());
        EXPECT_TRUE(levels.CurrentGrid()->Object().ActiveSelf());
        const Vector3 framing = rig.Camera().TablePoint(*levels.CurrentGrid()->Table());
        EXPECT_NEAR(Vector3::Distance(rig.CameraPosition(), framing), 0.0f, 1e-3f);
    }
    Ball::ClickBall* ball = levels.CurrentBall();
    // A refused switch must leave the stage and its ball untouched, which is why the ball is noted
    // first.
    EXPECT_FALSE(levels.NextStage()) << "no stage after the last";
    EXPECT_EQ(levels.CurrentStage(), 2);
    EXPECT_EQ(levels.CurrentBall(), ball);
}

TEST(LevelServiceTest, TheQueueWrapsToTheSecondLevelWithoutGuidePaths) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    EXPECT_EQ(levels.CurrentLevelIndex(), 0);
    EXPECT_TRUE(levels.Trajectories());
    std::vector<int> order;
    // Two steps more than there are levels, to go past the wrap. With 12 levels the order is 1 to
    // 11, then 1, 2, 3: order[11] is 1 and order[12] is 2, and level 0 is not visited again.
    for (int i = 0; i < levels.LevelsCount() + 2; ++i) {
        levels.NextLevel(0.0f);
        order.push_back(levels.CurrentLevelIndex());
        EXPECT_EQ(rig.Store().GetInt("lastLevel", -1), levels.CurrentLevelIndex());
        if (i < levels.LevelsCount() - 1) {
            EXPECT_TRUE(levels.Trajectories()) << "before the wrap " << i;
        }
    }
    const int n = levels.LevelsCount();
    for (int i = 0; i < n - 1; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(order[static_cast<std::size_t>(n - 1)], 1) << "after the last level comes the second";
    EXPECT_EQ(order[static_cast<std::size_t>(n)], 2);
    EXPECT_FALSE(levels.Trajectories());
    levels.ResetData();
    EXPECT_EQ(rig.Store().GetInt("lastLevel", -1), 0);
}

TEST(LevelServiceTest, StoredProgressChoosesTheStartingLevel) {
    struct Case {
        int levelsPassedOverCount; // stored levelsPassed = count * k + offset
        int offset;
        int expected;
        bool trajectories;
    };
    // With 12 levels the stored counts are 0, 5, 14 and 24. The start is the remainder, so 14
    // begins at level 2 and 24 at level 0, unlike the queue, which wraps to level 1. Guide paths
    // are shown only while the count is still within the first round.
    const Case cases[] = {{0, 0, 0, true}, {0, 5, 5, true}, {1, 2, 2, false}, {2, 0, 0, false}};
    const int count = static_cast<int>(
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json")).size());
    for (const Case& c : cases) {
        const int stored = count * c.levelsPassedOverCount + c.offset;
        SCOPED_TRACE(stored);
        // Stored progress is read while the game starts, so each case needs a rig of its own.
        LevelRig rig(StoredLevelsPassed(stored));
        EXPECT_EQ(rig.Levels().CurrentLevelIndex(), c.expected);
        EXPECT_EQ(rig.Levels().Trajectories(), c.trajectories);
        // The flow keeps the full count; only the level index is reduced to the catalogue's size.
        EXPECT_EQ(rig.Flow().LevelsPassed(), stored);
        // The level is built while the scene loads, its later stages hidden: each still knows its dominoes.
        for (const Playfield::GameGrid* grid : rig.Levels().Grids())
            EXPECT_FALSE(grid->Cells().empty()) << grid->Object().Name();
    }
}

TEST(LevelServiceTest, BonusAndNeighbourDistances) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    const int n = levels.LevelsCount();
    for (int i = 0; i < n; ++i) {
        levels.GoToLevel(i);
        // Walk by hand: forwards wraps to the second level, backwards to the last.
        int to = 0;
        // If levels 4 and 9 of 12 were the bonus ones, level 10 would be 5 steps from the next
        // (11, 1, 2, 3, 4) and 1 from the last. Going back from level 1 passes 0, 11 and 10 to
        // reach 9 in 4 steps, so level 0 counts backwards but not forwards.
        for (int j = i; !levels.Levels()[static_cast<std::size_t>(j)].isBonusLevel; ++to)
            j = j + 1 < n ? j + 1 : 1;
        int from = 0;
        for (int j = i; !levels.Levels()[static_cast<std::size_t>(j)].isBonusLevel; ++from)
            j = j > 0 ? j - 1 : n - 1;
        EXPECT_EQ(levels.LevelsToBonus(), to) << "level " << i;
        EXPECT_EQ(levels.LevelsFromBonus(), from) << "level " << i;
        if (levels.IsBonusLevel()) {
            EXPECT_EQ(levels.LevelsToBonus(), 0);
            EXPECT_EQ(levels.LevelsFromBonus(), 0);
        }
        if (i + 1 < n && levels.Levels()[static_cast<std::size_t>(i + 1)].isBonusLevel) {
            EXPECT_EQ(levels.LevelsToBonus(), 1);
        }
    }
}

int FirstLevel(Levels::LevelService& levels, bool bonus) {
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].isBonusLevel == bonus) return i;
    return -1;
}

TEST(LevelServiceTest, ABonusLevelPlacesABallShortlyAfterEachThrow) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    // A bonus level the throws cannot clear (a bonus stage is won once all its dominoes are down): the
    // first throw fells the short row in its way, the later balls meet only fallen dominoes (so none
    // of them hides before NextTry), and the row across the table stays.
    Levels::Level bonus;
    bonus.stages = {TestSupport::PlayStageText().Row(3).Row(6, 4.0f, 0.5f, 3.0f).Tries(5).Text()};
    bonus.stageFiles = {"bonus-two-rows.json"};
    bonus.scheme = "Default";
    bonus.isBonusLevel = true;
    levels.SetTestLevel(bonus);
    levels.LoadSpecialLevel();
    rig.Frames(70);
    // The stage text asks for five tries, yet on a bonus level each grid reports 3.
    for (Playfield::GameGrid* grid : levels.Grids())
        EXPECT_EQ(grid->TryCount(), 3);
    // Subscribed after the load, so the ball the level starts with is not in this list; it holds
    // only those placed after a throw.
    std::vector<Ball::ClickBall*> set;
    levels.BallSetted.Subscribe([&set](Ball::ClickBall& b) { set.push_back(&b); });
    for (int throwNo = 1; throwNo <= 3; ++throwNo) {
        SCOPED_TRACE(throwNo);
        rig.WaitForBallReachable();
        rig.ThrowAtFirstDomino(); // fired on the script's last frame
        EXPECT_EQ(levels.BallsFired(), throwNo);
        rig.Frames(16); // 0.28 s after the release frame
        EXPECT_EQ(set.size(), static_cast<std::size_t>(throwNo - 1)) << "not before 0.3 s";
        rig.Frames(3);
        // Throws 1 and 2 each bring a ball, and throw 3 brings none, so the count goes 1, 2, 2.
        // With the starting ball that makes the three balls expected below.
        const std::size_t expected = throwNo < 3 ? static_cast<std::size_t>(throwNo) : 2u;
        EXPECT_EQ(set.size(), expected) << "none after the last try";
    }
    EXPECT_EQ(levels.Balls().size(), 3u);
    // On a bonus level the thrown balls stay on the table between throws, and the end of the turn
    // hides them together.
    levels.NextTry();
    int hiding = 0;
    for (Ball::ClickBall* ball : levels.Balls())
        if (ball->IsHiding()) ++hiding;
    EXPECT_EQ(hiding, 2) << "all balls but the newest hide";
    EXPECT_FALSE(levels.CurrentBall()->IsHiding());
}

TEST(LevelServiceTest, AnOrdinaryLevelPlacesTheNextBallAfterTheTurn) {
    LevelRig rig;
    // The test ends the turns itself, and a screen answering the flow's verdicts could pause the
    // flow or start another stage in between.
    rig.WithoutScreenFlow();
    Levels::LevelService& levels = rig.Levels();
    const int ordinary = FirstLevel(levels, false);
    rig.Flow().GoToLevel(ordinary);
    rig.Frames(70);
    Playfield::GameGrid& grid = *levels.CurrentGrid();
    const int tries = grid.TryCount();
    ASSERT_GE(tries, 2);
    int set = 0;
    levels.BallSetted.Subscribe([&set](Ball::ClickBall&) { ++set; });
    for (int t = 1; t <= tries; ++t) {
        SCOPED_TRACE(t);
        // Noted before the throw, because CurrentBall is a different ball once the next one is
        // placed.
        Ball::ClickBall* ball = levels.CurrentBall();
        rig.WaitForBallReachable();
        rig.ThrowAtFirstDomino();
        ASSERT_TRUE(ball->IsFired());
        rig.Frames(30);
        // Half a second has passed, longer than the 0.3 s after which a bonus level would have
        // placed a ball: an ordinary level waits for the turn to end.
        EXPECT_EQ(set, t - 1) << "nothing before the turn ends";
        levels.NextTry(); // the end of the turn, ahead of the grid's own verdict
        // 17 frames are about 0.28 s and the 3 after them make 0.33 s, so the two checks close in
        // on the 0.3 s delay from both sides.
        rig.Frames(17);
        EXPECT_EQ(set, t - 1);
        rig.Frames(3);
        EXPECT_EQ(set, t < tries ? t : t - 1) << "0.3 s after the turn, but no ball after the last try";
        if (t < tries) {
            EXPECT_TRUE(ball->IsHiding());
            EXPECT_NE(levels.CurrentBall(), ball);
        }
    }
}

TEST(LevelServiceTest, ALoadCancelsAPendingBallAndCameraMove) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    levels.NextTry();
    // Confirms that a ball really is on its way; otherwise the load would have nothing to cancel
    // and the test would pass without showing anything.
    ASSERT_TRUE(levels.IsBallCreationPending());
    int set = 0;
    levels.BallSetted.Subscribe([&set](Ball::ClickBall&) { ++set; });
    rig.Flow().GoToLevel(1);
    EXPECT_FALSE(levels.IsBallCreationPending());
    rig.Frames(120);
    EXPECT_EQ(set, 0) << "the old level's ball never comes";
    EXPECT_EQ(levels.Balls().size(), 1u);

    // A stage switch's camera move is dropped by a load: its arrival never runs on the new level.
    int index = -1;
    for (int i = 0; i < levels.LevelsCount() && index < 0; ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].stages.size() >= 2) index = i;
    rig.Flow().GoToLevel(index);
    rig.Frames(70);
    int switched = 0;
    levels.StageSwitched.Subscribe([&switched] { ++switched; });
    ASSERT_TRUE(levels.NextStage());
    // Ten frames in, the camera is still on its way. A late arrival would raise StageSwitched on
    // level 0, which is what the checks below rule out.
    rig.Frames(10);
    rig.Flow().GoToLevel(0);
    rig.Frames(120);
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(levels.CurrentStage(), 0);
    EXPECT_TRUE(levels.CurrentGrid()->Object().ActiveSelf());
}

TEST(LevelServiceTest, ResetStageGodModeAndKeys) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    EXPECT_EQ(levels.BallsFired(), 1);
    int switched = 0;
    levels.StageSwitched.Subscribe([&switched] { ++switched; });
    levels.ResetStage();
    // Unlike NextStage, a reset needs no camera journey, so the event arrives inside the call and
    // no frame is run before checking it.
    EXPECT_EQ(switched, 1) << "at once";
    EXPECT_EQ(levels.BallsFired(), 0);
    EXPECT_FALSE(levels.CurrentBall()->IsFired());
    levels.GodMode(true);
    for (Playfield::GameGrid* grid : levels.Grids())
        EXPECT_EQ(grid->TryCount(), Playfield::GameGrid::GOD_TRY_COUNT);
    levels.GodMode(false);
    // Turning the mode off has to bring the stage's own number of tries back.
    EXPECT_LT(levels.CurrentGrid()->TryCount(), Playfield::GameGrid::GOD_TRY_COUNT);
    // On first, then off, so the second pass shows that the mask is really taken away again.
    for (const bool on : {true, false}) {
        levels.ConstraintToggle(on);
        for (Playfield::Cell* cell : levels.CurrentGrid()->Cells())
            EXPECT_EQ(Platform::ConstraintsMask(cell->GetRigidbody()->Constraints()), on ? 96 : 0);
    }
    levels.ClearKeys(true); // no keys on these stages: nothing to keep, nothing breaks
    EXPECT_EQ(levels.StagesCount(), 1);
}

} // namespace

namespace {

TEST(LevelServiceTest, ABrokenStageDocumentIsLeftOutAndAnEmptyCatalogueStillLoadsALevel) {
    TestSupport::TempDataFolder folder;
    folder.Write(
        "good.json",
        Platform::AssetPaths::ReadText(Platform::AssetPaths::Resolve("levels/row10.json")).value_or("{}"));
    folder.Write("bad.json", R"({"cells": 5})");
    std::vector<std::string> lines;
    Platform::Log::SetSink(
        [&lines](Platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
    const auto levels = Levels::LevelCatalogue::Parse(
        R"({"levels": [{"stages": ["bad.json", "good.json"]}, {"stages": ["bad.json"]}]})",
        folder.Path() / "catalogue.json");
    // Handed back before the rig starts, so `lines` holds only what the parse reported.
    Platform::Log::SetSink({});
    ASSERT_EQ(levels.size(), 1u);
    // The first level loses bad.json and plays on with good.json; the second had nothing else and
    // is dropped, which leaves one level.
    EXPECT_EQ(levels[0].stageFiles, std::vector<std::string>{"good.json"});
    bool named = false;
    for (const std::string& line : lines)
        if (line.find("bad.json") != std::string::npos &&
            line.find("not a stage document") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);

    // A level service over nothing playable stands a level of an empty table in.
    LevelRig rig;
    Startup::GameSceneContext& scene = rig.Scene();
    Startup::GameComposition& game = rig.Session().Composition();
    // A second service beside the rig's own, borrowing the scene's factories, camera and store but
    // given an empty list of levels. It is declared after the rig, so it is destroyed first, while
    // what it borrows still exists.
    Levels::LevelService empty({.engine = rig.Engine(),
                                .gridFactory = scene.GridFactory(),
                                .ballFactory = scene.BallFactory(),
                                .ballTemplate = *scene.Templates().Find("Ball"),
                                .cameraService = scene.CameraService(),
                                .indicator = scene.Indicator(),
                                .trail = scene.Trail(),
                                .remoteSettings = game.RemoteSettings(),
                                .store = rig.Store(),
                                .asyncProcessor = game.Project().Async(),
                                .schemeService = scene.Schemes(),
                                .schemes = scene.SchemeLibrary()},
                               {});
    empty.Initialize();
    EXPECT_EQ(empty.LevelsCount(), 1);
    EXPECT_EQ(empty.StagesCount(), 1);
    ASSERT_NE(empty.CurrentGrid(), nullptr);
    EXPECT_TRUE(empty.CurrentGrid()->Cells().empty());
    // The usual wrap goes to index 1, which does not exist in a list of one, so the index has to
    // stay at 0.
    empty.NextLevel(0.0f); // wraps onto itself: the only level
    EXPECT_EQ(empty.CurrentLevelIndex(), 0);
    // No level here is a bonus one, so the search for the next must end by itself and give 0.
    EXPECT_EQ(empty.LevelsToBonus(), 0);
    rig.Frames(5);
}

} // namespace
