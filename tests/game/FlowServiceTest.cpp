/*
 * Drives a real game session through LevelRig and checks what the flow service raises, counts and
 * stores. Event tests subscribe a log to the flow, issue commands, run frames and compare the
 * collected names, so both order and timing matter. Counter tests seed the key-value store before
 * the session starts, then compare the flow's values in memory with the stored ones. The last test
 * lets the autoplay bot play and compares two whole runs.
 */
#include "FlowEvents.h"
#include "LevelRig.h"
#include "app/LevelAutoplay.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "startup/LiveOpsServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::LevelRig;

// Every flow event as it comes, with its payload.
struct EventLog {
    std::vector<std::string> events;
    // The subscription captures this, so once Listen is called the log must stay at its address
    // for as long as the flow can raise events.
    void Listen(Levels::GameFlowService& flow) {
        TestSupport::NoteFlowEvents(flow, [this](std::string event) { events.push_back(std::move(event)); });
    }
};

// Index of the first level that is not a bonus level and has at least the given number of stages,
// or -1 if there is none. Two stages are needed for a win that leads to another stage instead of
// ending the level.
int LevelWithStages(Levels::LevelService& levels, int stages) {
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (static_cast<int>(levels.Levels()[static_cast<std::size_t>(i)].stages.size()) >= stages &&
            !levels.Levels()[static_cast<std::size_t>(i)].isBonusLevel)
            return i;
    return -1;
}

TEST(FlowServiceTest, VerdictsRaiseTheirEventsInOrder) {
    LevelRig rig;
    rig.WithoutScreenFlow();
    Levels::GameFlowService& flow = rig.Flow();
    EXPECT_TRUE(flow.CountersLoaded());
    const int level = LevelWithStages(rig.Levels(), 2);
    ASSERT_GE(level, 0);
    flow.GoToLevel(level);
    // Lets the stage arrive before the log subscribes, so that events from GoToLevel stay out of
    // the first case.
    rig.Frames(70);
    EventLog log;
    log.Listen(flow);

    struct Case {
        std::function<void()> act;
        // Frames run between the command and the comparison. With 0 the events must be raised
        // inside the call itself; 70 also gives a delayed StageChange time to come.
        int frames;
        std::vector<std::string> expected;
    };
    // The cases share one flow and each starts where the one before it left off, so their order is
    // part of the test. A win on the chosen level raises only StageChanging, as a stage remains;
    // after GoToLevel(0), a level of one stage, the same call raises LevelFinished and then
    // LevelChanging.
    const std::vector<Case> cases = {
        {[&] { flow.StageWin(); }, 0, {"StageChanging+win"}},
        {[&] { flow.StartNextStage(); }, 70, {"StageChange"}},
        {[&] {
             rig.WaitForBallReachable();
             rig.ThrowAtFirstDomino();
         },
         0,
         {"BallFired"}},
        {[&] { flow.NextTry(); }, 20, {"NextTry", "BallSetted"}},
        {[&] { flow.StageLoose(); }, 0, {"StageChanging", "Loose"}},
        {[&] { flow.Retry(); }, 0, {"StageChanging", "StageChange"}},
        {[&] { flow.TryAgain(); }, 70, {"TryAgain", "StageChange"}},
        {[&] { flow.GoToLevel(0); }, 0, {"LevelChange"}},
        {[&] { flow.StageWin(); }, 0, {"LevelFinished", "LevelChanging+win"}},
        {[&] { flow.StartNextLevel(); }, 0, {"LevelChange"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        log.events.clear();
        cases[i].act();
        rig.Frames(cases[i].frames);
        EXPECT_EQ(log.events, cases[i].expected);
    }
}

TEST(FlowServiceTest, RetryRaisesStageChangeAtOnceTryAgainOnlyOnArrival) {
    LevelRig rig;
    Levels::GameFlowService& flow = rig.Flow();
    flow.GoToLevel(LevelWithStages(rig.Levels(), 2));
    rig.Frames(70);
    EventLog log;
    log.Listen(flow);
    flow.Retry();
    EXPECT_EQ(log.events.back(), "StageChange");
    log.events.clear();
    // Nothing is raised at once: the StageChange of this call comes during the next 70 frames. The
    // log is not cleared after that, which is why it stands before TryAgain in the expected list.
    flow.StartNextStage();
    EXPECT_TRUE(log.events.empty());
    rig.Frames(70);
    flow.TryAgain();
    EXPECT_EQ(log.events, (std::vector<std::string>{"StageChange", "TryAgain"}));
    rig.Frames(70);
    EXPECT_EQ(log.events.back(), "StageChange");
    EXPECT_EQ(rig.Levels().CurrentStage(), 0);
}

TEST(FlowServiceTest, PausedFlowOnlyCountsAndAWinIsHandledOnce) {
    LevelRig rig;
    Levels::GameFlowService& flow = rig.Flow();
    rig.Frames(70);
    EventLog log;
    log.Listen(flow);
    flow.PauseGameFlow();
    EXPECT_TRUE(flow.IsPaused());
    const int steps = flow.StepsPassed();
    flow.StageWin();
    flow.StageLoose();
    flow.NextTry();
    EXPECT_TRUE(log.events.empty());
    // The three paused calls together add one step and raise no event.
    EXPECT_EQ(flow.StepsPassed(), steps + 1);
    EXPECT_EQ(flow.MissShoot(), 1) << "a turn is counted while paused";
    flow.UnpauseGameFlow();
    // A win raised again from inside its own handling is only counted.
    int changing = 0;
    flow.OnLevelChanging.Subscribe([&](const Levels::LevelEventArgs&) {
        // The condition limits the handler to one nested win, so if the flow did handle it again,
        // the test would fail with a count of 2 instead of recursing forever.
        if (++changing == 1) flow.StageWin();
    });
    flow.StageWin();
    EXPECT_EQ(changing, 1);
    // One step from the paused win, one from the outer win and one from the nested win make three.
    EXPECT_EQ(flow.StepsPassed(), steps + 3);
}

TEST(FlowServiceTest, CountersAreStoredAsLevelsAndRestartsHappen) {
    LevelRig rig([](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", 4);
        store.SetInt("stepsPassed", 9);
        store.SetInt("attemptsCount", 2);
        store.Flush();
    });
    Levels::GameFlowService& flow = rig.Flow();
    EXPECT_EQ(flow.LevelsPassed(), 4);
    EXPECT_EQ(flow.StepsPassed(), 9);
    EXPECT_EQ(flow.AttempsCount(), 2);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 4);
    rig.Frames(70);
    // Both kinds of restart are written to the store at once: 2 becomes 3 here and 4 after Retry.
    flow.TryAgain();
    EXPECT_EQ(rig.Store().GetInt("attemptsCount", 0), 3);
    flow.Retry();
    EXPECT_EQ(rig.Store().GetInt("attemptsCount", 0), 4);
    EXPECT_EQ(flow.RealtimeAttempsCount(), 1);
    flow.StageWin();
    flow.StartNextLevel();
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", 0), 5);
    EXPECT_EQ(rig.Store().GetInt("stepsPassed", 0), 10);
    EXPECT_EQ(rig.Store().GetInt("attemptsCount", 0), 4) << "not rewritten by a new level";
    // Memory and store differ on purpose here: the new level starts with 0 attempts, while the
    // store keeps 4 until something writes it again.
    EXPECT_EQ(flow.AttempsCount(), 0);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 5);
    flow.ResetData();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", -1), 0);
    const bool firstStart = rig.Session().Composition().Project().FirstStart().IsFirstStart();
    EXPECT_EQ(rig.Store().GetInt("IsRateUsUpdateUser", -1), firstStart ? 0 : 1);
    EXPECT_EQ(flow.IsRateUsUpdateUser(), !firstStart);
}

TEST(FlowServiceTest, CommandsBeforeTheConsentGateOpensStoreNothing) {
    // The game's own flow, its consent gate held closed from before the game scene loads.
    LevelRig rig(
        [](const std::filesystem::path& dir) {
            Platform::KeyValueStore store(dir);
            store.SetInt("levelsPassed", 7);
            store.SetInt("stepsPassed", 20);
            store.SetInt("attemptsCount", 3);
            store.Flush();
        },
        1, [](App::GameSession& s) { s.Composition().Integration().HoldConsentGate(); });
    Levels::GameFlowService& flow = rig.Flow();
    rig.Frames(70);
    EXPECT_FALSE(flow.CountersLoaded());
    EXPECT_EQ(flow.LevelsPassed(), 0);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 7) << "the table shows the stored level all the same";
    // The flow still counts from 0 here, so storing any of these commands would overwrite the
    // seeded progress of 7, 20 and 3.
    flow.StageWin();
    flow.StartNextLevel();
    flow.TryAgain();
    flow.Retry();
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", 0), 7);
    EXPECT_EQ(rig.Store().GetInt("stepsPassed", 0), 20);
    EXPECT_EQ(rig.Store().GetInt("attemptsCount", 0), 3);
    EXPECT_EQ(rig.Session().Composition().LiveOps().EventAnalytics().Outbox().Size(), 0u)
        << "no report before consent";
    // Subscribed only after the commands above, so it counts just the level changes that follow
    // the consent answer.
    int first = 0;
    flow.OnLevelChange.Subscribe([&first](const Levels::LevelEventArgs& e) { first += e.IsFirst ? 1 : 0; });
    rig.Integration().AnalyticsSharingAnswered(true);
    rig.Frames(2);
    EXPECT_TRUE(flow.CountersLoaded());
    EXPECT_EQ(first, 1);
    // The stored values replace what the flow held: the win before consent is not added, so this
    // is 7 and not 8.
    EXPECT_EQ(flow.LevelsPassed(), 7);
    EXPECT_EQ(flow.AttempsCount(), 3);
    flow.StartNextLevel();
    EXPECT_EQ(rig.Store().GetInt("levelsPassed", 0), 8);
}

// The aiming bot on the first levels, twice from a fresh start: every level won, the same lines.
TEST(FlowServiceTest, AutoplayWinsTheFirstLevelsTheSameWayEveryRun) {
    const int levels = 2;
    std::vector<std::string> runs[2];
    // Each run gets its own rig, so nothing carries over from the first and the two lists can be
    // compared line by line.
    for (std::vector<std::string>& lines : runs) {
        LevelRig rig;
        rig.WaitForBallReachable();
        App::LevelAutoplay autoplay(rig.Session(), rig.GameOptions());
        for (int i = 0; i < levels; ++i) {
            const App::LevelAutoplay::Result r = autoplay.PlayLevel();
            EXPECT_EQ(r.levelIndex, i);
            EXPECT_TRUE(r.won);
            ASSERT_FALSE(r.stages.empty());
            for (const App::LevelAutoplay::StageResult& s : r.stages)
                lines.push_back(App::LevelAutoplay::ToString(s));
        }
        autoplay.Finish();
        EXPECT_EQ(rig.Flow().LevelsPassed(), levels);
        EXPECT_EQ(rig.Store().GetInt("levelsPassed", 0), levels);
        EXPECT_EQ(rig.Levels().CurrentLevelIndex(), levels);
    }
    ASSERT_FALSE(runs[0].empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the number of throws open.
    EXPECT_EQ(runs[0].front().rfind("level=1 stage=1/1 result=won throws=", 0), 0u) << runs[0].front();
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
