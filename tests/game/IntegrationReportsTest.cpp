/*
 * Checks which analytics reports the game writes, in what order relative to its flow events, with
 * which values, and what is still there after a restart. The tests drive the flow service directly
 * (wins, losses, retries) instead of playing throws, then read the reports back from the outbox.
 * AnalyticsLines returns the events added since it last looked, and EventOrder weaves them
 * together with the flow events into one list of names. Both keep their place between calls, so
 * each check sees only what happened since the one before.
 */
#include "FlowEvents.h"
#include "LevelRig.h"
#include "economy/CrystalService.h"
#include "platform/json/JsonReader.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "startup/LiveOpsServices.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::OrderedJson;
using TestSupport::LevelRig;

// The reports in the analytics outbox as they come: each call returns the events added since the last
// one, without the retention milestones (which have tests of their own).
class AnalyticsLines {
public:
    explicit AnalyticsLines(const Platform::LiveOps::OutboxEventAnalytics& analytics)
        : _analytics(&analytics) {}
    std::vector<OrderedJson> Next() {
        std::vector<OrderedJson> lines;
        for (OrderedJson& event : Events()) {
            const std::uint64_t seq = event["seq"].get<std::uint64_t>();
            // Sequence numbers rise with each event, so everything up to the last one seen is old.
            // The start value 0 means that a new reader returns the outbox from its beginning,
            // earlier runs of the game included.
            if (seq <= _last) continue;
            // Moved on before the name is looked at, so that a milestone which is left out is not
            // met again on the next call.
            _last = seq;
            const std::string name = event["name"].get<std::string>();
            // The match respects case: "level_" drops the milestones but lets "Level_Start" and
            // "Level_End" through.
            if (name.starts_with("sessions_start_") || name.starts_with("day_") || name.starts_with("level_"))
                continue;
            lines.push_back(std::move(event));
        }
        return lines;
    }

private:
    // Parses the whole outbox afresh on each call. The caller gets its own copies, which it may
    // move from or edit without touching what is stored.
    std::vector<OrderedJson> Events() const {
        std::vector<OrderedJson> events;
        for (const auto& event : _analytics->Outbox().Events())
            events.push_back(OrderedJson::parse(event.line));
        return events;
    }
    // Not owned: the game session that holds the analytics has to outlive this reader.
    const Platform::LiveOps::OutboxEventAnalytics* _analytics;
    std::uint64_t _last = 0;
};

// Every flow event and every analytics report in the order they happened: before a flow event is
// noted, the reports written so far are.
class EventOrder {
public:
    // The callback keeps a pointer to this object, so it must stay where it is, and exist for as
    // long as the flow can raise events. Flow events from before this point are lost, but earlier
    // reports are still found in the outbox.
    EventOrder(Levels::GameFlowService& flow, const Platform::LiveOps::OutboxEventAnalytics& analytics)
        : _lines(analytics) {
        TestSupport::NoteFlowEvents(flow, [this](std::string event) { Note(std::move(event)); });
    }
    // What happened since the last call.
    std::vector<std::string> Take() {
        Drain();
        return std::exchange(_events, {});
    }
    // Takes in new reports but removes nothing, so it can be asked every frame and Take() still
    // returns the full list afterwards.
    bool Seen(const std::string& name) {
        Drain();
        return std::find(_events.begin(), _events.end(), name) != _events.end();
    }

private:
    void Drain() {
        for (const OrderedJson& line : _lines.Next())
            _events.push_back(line["name"].get<std::string>());
    }
    // Reports already in the outbox go in first. In the other order, a report written before this
    // event would be listed after it.
    void Note(std::string name) {
        Drain();
        _events.push_back(std::move(name));
    }
    AnalyticsLines _lines;
    std::vector<std::string> _events;
};

const Platform::LiveOps::OutboxEventAnalytics& Outbox(LevelRig& rig) {
    return rig.Session().Composition().LiveOps().EventAnalytics();
}

// Index of the first level with this many stages that is not a bonus level, or -1 if there is
// none; callers have to check before jumping to it.
int OrdinaryLevelWithStages(Levels::LevelService& levels, std::size_t stages) {
    for (int i = 0; i < levels.LevelsCount(); ++i) {
        const Levels::Level& level = levels.Levels()[static_cast<std::size_t>(i)];
        if (level.stages.size() == stages && !level.isBonusLevel) return i;
    }
    return -1;
}

// Frames until `done`, at most `frames` of them.
template <class Done>
void FramesUntil(LevelRig& rig, int frames, Done done) {
    // The condition is tested before each frame, so no frame runs if it already holds. Running out
    // of frames is not an error here; the caller's next check finds out.
    for (int i = 0; i < frames && !done(); ++i)
        rig.Frames(1);
}

TEST(IntegrationReportsTest, StagesAndLevelsReportInTheOrderOfTheirEvents) {
    LevelRig rig;
    Levels::GameFlowService& flow = rig.Flow();
    const int level = OrdinaryLevelWithStages(rig.Levels(), 2);
    ASSERT_GE(level, 0) << "the catalogue has no ordinary level of two stages";
    EventOrder order(flow, Outbox(rig));
    EXPECT_EQ(order.Take(), (std::vector<std::string>{"Open_Game", "Level_Start", "Mini_level_start"}))
        << "the game's opening, read back from the outbox";
    flow.GoToLevel(level);
    // Leaves time for the jump to finish, so that a report sent late would also be caught by the
    // check below.
    rig.Frames(70);
    EXPECT_EQ(order.Take(), (std::vector<std::string>{"LevelChange"})) << "a developer jump reports nothing";

    using Events = std::vector<std::string>;
    // A won stage with another to follow; the between-stages screen may move on by itself.
    flow.StageWin();
    EXPECT_EQ(order.Take(), (Events{"StageChanging+win", "Mini_level_end"}));
    FramesUntil(rig, 180, [&] { return order.Seen("Mini_level_start"); });
    // Called only if the screen has not moved on by itself. Either way the stage is started once,
    // and the list of events expected below is the same.
    if (!order.Seen("Mini_level_start")) flow.StartNextStage();
    FramesUntil(rig, 120, [&] { return order.Seen("StageChange"); });
    EXPECT_EQ(order.Take(), (Events{"Mini_level_start", "StageChange"}));
    ASSERT_EQ(rig.Levels().CurrentStage(), 1);

    // The last stage won, then the next level.
    flow.StageWin();
    EXPECT_EQ(order.Take(), (Events{"LevelFinished", "LevelChanging+win", "Mini_level_end", "Level_End"}));
    flow.StartNextLevel();
    EXPECT_EQ(order.Take(), (Events{"LevelChange", "Level_Start", "Mini_level_start"}));
    rig.Frames(70);

    // A lost stage, the stage replayed after paying, the level restarted.
    flow.StageLoose();
    EXPECT_EQ(order.Take(), (Events{"StageChanging", "Loose", "Game_over"}));
    flow.Retry();
    EXPECT_EQ(order.Take(), (Events{"StageChanging", "StageChange", "Mini_level_start"}));
    flow.TryAgain();
    EXPECT_EQ(order.Take(), (Events{"TryAgain", "Level_Start", "Mini_level_start"}));
    FramesUntil(rig, 120, [&] { return order.Seen("StageChange"); });
    EXPECT_EQ(order.Take(), (Events{"StageChange"})) << "once the camera has arrived";
}

TEST(IntegrationReportsTest, TheOutboxHoldsTheReportsWithTheirValues) {
    // Fills the data folder before the game starts. The flush writes the values out so that the
    // game finds them: two levels passed are reported as level 3, five steps as the text "5" and
    // 40 collected as the coins of the opening reports.
    LevelRig rig([](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", 2);
        store.SetInt("stepsPassed", 5);
        store.SetInt("attemptsCount", 1);
        store.SetInt("collected", 40);
        store.Flush();
    });
    rig.Frames(30);
    Levels::GameFlowService& flow = rig.Flow();
    flow.NextTry(); // a missed throw
    rig.Frames(30);
    flow.StageLoose();
    // Created only now, yet it starts from the beginning of the outbox, so the four reports are
    // the three of the opening and the one for the lost stage.
    AnalyticsLines lines(Outbox(rig));
    std::vector<OrderedJson> all = lines.Next();
    ASSERT_EQ(all.size(), 4u);
    const std::string version = rig.Session().Composition().DeviceInfo().AppVersion();
    const std::vector<std::string> expected = {
        R"({"name":"Open_Game","parameters":{"coins":40,"level":3,"version":")" + version + R"("}})",
        R"({"name":"Level_Start","parameters":{"level":3,"coins":40,"version":")" + version + R"("}})",
        R"({"name":"Mini_level_start","parameters":{"level":3,"step":0,"steps.passed":"5","coins":40,)"
        R"("version":")" +
            version + R"("}})",
        R"({"name":"Game_over","parameters":{"level":3,"step":0,"level.step":"3.0","steps.passed":"5",)"
        R"("attemptsCount":2,"missShoot":1,"coins":0,"version":")" +
            version + R"("}})",
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(all[i]["time"].is_number_integer()) << "milliseconds since 1970";
        EXPECT_EQ(all[i]["session"], 1) << "the first session of the device";
        // The time and the sequence number are not compared, and the session was checked above, so
        // all three are taken out. The rest is compared as text, and since OrderedJson keeps its
        // keys in order, this checks the order of the fields too.
        all[i].erase("time");
        all[i].erase("seq");
        all[i].erase("session");
        EXPECT_EQ(all[i].dump(), expected[i]);
    }

    // A won stage: its time on the table is the game time since the stage began.
    flow.UnpauseGameFlow();
    flow.StageWin();
    all = lines.Next();
    ASSERT_FALSE(all.empty());
    const OrderedJson& end = all.front();
    EXPECT_EQ(end["name"], "Mini_level_end");
    // The five steps from the stored data and the stage just won. This field is text, while the
    // missed throws are reported as a number.
    EXPECT_EQ(end["parameters"]["steps.passed"], "6");
    EXPECT_EQ(end["parameters"]["missShoot"], 1);
    EXPECT_NEAR(end["parameters"]["secSession"].get<double>(), rig.Engine().GetTime().SceneTime(), 1e-3)
        << "the first stage began when the game scene did";
}

TEST(IntegrationReportsTest, CountersAndAttemptsSurviveARestartOfTheGame) {
    TestSupport::TempDataFolder data;
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    {
        // The inner block ends the first game before the second one opens the same data folder, so
        // whatever the second knows has come from disk.
        App::GameSession first(o);
        ASSERT_TRUE(first.WaitForGameScene());
        Levels::GameFlowService& flow = first.Composition().GameScene()->FlowService();
        flow.StageWin();
        flow.StartNextLevel();
        // These two restarts come after the move to the second level and make up the count of 2
        // expected here and after the restart.
        flow.TryAgain();
        flow.Retry();
        EXPECT_EQ(flow.AttempsCount(), 2);
        // Leaving the game stores what was written since the last level load.
        first.Engine().Quit();
    }
    App::GameSession second(o);
    ASSERT_TRUE(second.WaitForGameScene());
    Levels::GameFlowService& flow = second.Composition().GameScene()->FlowService();
    // One stage and one level were won in the first run, so both counters read 1, and play resumes
    // at index 1, the second level.
    EXPECT_EQ(flow.LevelsPassed(), 1);
    EXPECT_EQ(flow.StepsPassed(), 1);
    EXPECT_EQ(flow.AttempsCount(), 2) << "the restarts of the level being played";
    EXPECT_EQ(second.Composition().GameScene()->LevelService().CurrentLevelIndex(), 1);

    std::vector<std::string> opened;
    // A new reader starts from the first event, so it finds the openings of both runs. Next()
    // returns the list by value, so it stays valid after the temporary reader is gone.
    for (const OrderedJson& line : AnalyticsLines(second.Composition().LiveOps().EventAnalytics()).Next())
        if (line["name"] == "Open_Game") opened.push_back(line["parameters"].dump());
    const std::string version = second.Composition().DeviceInfo().AppVersion();
    // Levels are reported counting from 1: the first run opened on level 1, the second on level 2,
    // where the first had stopped.
    EXPECT_EQ(opened, (std::vector<std::string>{R"({"coins":0,"level":1,"version":")" + version + R"("})",
                                                R"({"coins":0,"level":2,"version":")" + version + R"("})"}))
        << "the second run takes up the first one's outbox and adds to it";
}

} // namespace
