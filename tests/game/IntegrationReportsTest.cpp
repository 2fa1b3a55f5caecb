#include "FlowEvents.h"
#include "LevelRig.h"
#include "economy/CrystalService.h"
#include "platform/json/JsonReader.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/services/desktop/FileEventAnalytics.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::OrderedJson;
using TestSupport::LevelRig;

// The analytics file as it grows: each call returns the lines written since the last one.
class AnalyticsLines {
public:
    explicit AnalyticsLines(std::filesystem::path file) : _file(std::move(file)) {}
    std::vector<OrderedJson> Next() {
        std::vector<OrderedJson> lines;
        std::ifstream in(_file, std::ios::binary);
        if (!in) return lines;
        in.seekg(_offset);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(OrderedJson::parse(line));
            _offset += static_cast<std::streamoff>(line.size() + 1);
        }
        return lines;
    }

private:
    std::filesystem::path _file;
    std::streamoff _offset = 0;
};

// Every flow event and every analytics report in the order they happened: before a flow event is
// noted, the reports written so far are.
class EventOrder {
public:
    EventOrder(Levels::GameFlowService& flow, const std::filesystem::path& analyticsFile)
        : _lines(analyticsFile) {
        TestSupport::NoteFlowEvents(flow, [this](std::string event) { Note(std::move(event)); });
    }
    // What happened since the last call.
    std::vector<std::string> Take() {
        Drain();
        return std::exchange(_events, {});
    }
    bool Seen(const std::string& name) {
        Drain();
        return std::find(_events.begin(), _events.end(), name) != _events.end();
    }

private:
    void Drain() {
        for (const OrderedJson& line : _lines.Next())
            _events.push_back(line["name"].get<std::string>());
    }
    void Note(std::string name) {
        Drain();
        _events.push_back(std::move(name));
    }
    AnalyticsLines _lines;
    std::vector<std::string> _events;
};

std::filesystem::path AnalyticsFile(const std::filesystem::path& data) {
    return data / Platform::FileEventAnalytics::FileName;
}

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
    for (int i = 0; i < frames && !done(); ++i)
        rig.Frames(1);
}

TEST(IntegrationReportsTest, StagesAndLevelsReportInTheOrderOfTheirEvents) {
    LevelRig rig;
    Levels::GameFlowService& flow = rig.Flow();
    const int level = OrdinaryLevelWithStages(rig.Levels(), 2);
    ASSERT_GE(level, 0) << "the catalogue has no ordinary level of two stages";
    EventOrder order(flow, AnalyticsFile(rig.DataFolder()));
    EXPECT_EQ(order.Take(), (std::vector<std::string>{"Open_Game", "Level_Start", "Mini_level_start"}))
        << "the game's opening, read back from the file";
    flow.GoToLevel(level);
    rig.Frames(70);
    EXPECT_EQ(order.Take(), (std::vector<std::string>{"LevelChange"})) << "a developer jump reports nothing";

    using Events = std::vector<std::string>;
    // A won stage with another to follow; the between-stages screen may move on by itself.
    flow.StageWin();
    EXPECT_EQ(order.Take(), (Events{"StageChanging+win", "Mini_level_end"}));
    FramesUntil(rig, 180, [&] { return order.Seen("Mini_level_start"); });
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

TEST(IntegrationReportsTest, TheAnalyticsFileHoldsTheReportsWithTheirValues) {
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
    AnalyticsLines lines(AnalyticsFile(rig.DataFolder()));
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
        EXPECT_TRUE(all[i]["time"].is_string() && all[i]["time"].get<std::string>().ends_with("Z"));
        all[i].erase("time");
        EXPECT_EQ(all[i].dump(), expected[i]);
    }

    // A won stage: its time on the table is the game time since the stage began.
    flow.UnpauseGameFlow();
    flow.StageWin();
    all = lines.Next();
    ASSERT_FALSE(all.empty());
    const OrderedJson& end = all.front();
    EXPECT_EQ(end["name"], "Mini_level_end");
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
        App::GameSession first(o);
        ASSERT_TRUE(first.WaitForGameScene());
        Levels::GameFlowService& flow = first.Composition().GameScene()->FlowService();
        flow.StageWin();
        flow.StartNextLevel();
        flow.TryAgain();
        flow.Retry();
        EXPECT_EQ(flow.AttempsCount(), 2);
        // Leaving the game stores what was written since the last level load.
        first.Engine().Quit();
    }
    App::GameSession second(o);
    ASSERT_TRUE(second.WaitForGameScene());
    Levels::GameFlowService& flow = second.Composition().GameScene()->FlowService();
    EXPECT_EQ(flow.LevelsPassed(), 1);
    EXPECT_EQ(flow.StepsPassed(), 1);
    EXPECT_EQ(flow.AttempsCount(), 2) << "the restarts of the level being played";
    EXPECT_EQ(second.Composition().GameScene()->LevelService().CurrentLevelIndex(), 1);

    std::vector<std::string> opened;
    for (const OrderedJson& line : AnalyticsLines(AnalyticsFile(data.Path())).Next())
        if (line["name"] == "Open_Game") opened.push_back(line["parameters"].dump());
    const std::string version = second.Composition().DeviceInfo().AppVersion();
    EXPECT_EQ(opened, (std::vector<std::string>{R"({"coins":0,"level":1,"version":")" + version + R"("})",
                                                R"({"coins":0,"level":2,"version":")" + version + R"("})"}))
        << "the second run appends to the first one's file";
}

} // namespace
