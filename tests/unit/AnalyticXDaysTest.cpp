/*
 * Checks which analytics events go out, and when, for two pieces: the milestones of a player's
 * first week and the buffering of events until an analytics SDK is ready. The first test raises
 * game events on bare interfaces and moves a manual clock, then reads the titles a recording
 * reporter collected. The second holds the SDK's answer in a dispatcher queue until the test ticks
 * it, so it decides the moment of readiness.
 */
#include "analytics/AnalyticXDays.h"
#include "analytics/AnalyticsNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/ManualWallClock.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"
#include "util/ILevelProgress.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Adds nothing of its own: the tests raise the events it inherits.
struct Progress : Util::ILevelProgress {};
struct Counter : Util::IImpressionsAndClicksCounter {};

class Recorder final : public Analytics::AbstractAnalyticReporter {
public:
    // Keeps the title and drops the parameters, so the tests compare names and order alone.
    void SendEvent(std::string_view title, const Platform::AnalyticsParameters&) override {
        sent.emplace_back(title);
    }
    std::vector<std::string> sent;
};

// Builds the component under test with a fresh store. Members are destroyed in reverse order, so
// the order of the declarations below matters.
struct XDaysRig {
    XDaysRig() : scene(engine.CreateScene("S")) {}
    Analytics::AnalyticXDays& Start() {
        Platform::SceneObject& object = engine.CreateObject("Analytics", nullptr, &scene);
        recorder = &object.AddComponent<Recorder>();
        Analytics::AnalyticXDays& xDays = object.AddComponent<Analytics::AnalyticXDays>();
        // The reporter is in place before Init, as the session event is already expected when
        // Start returns.
        xDays.SetReporters({recorder});
        xDays.Init(progress, counter, store, clock);
        return xDays;
    }
    // The collaborators outlive the engine, whose scenes go first.
    TestSupport::TempDataFolder data;
    Platform::KeyValueStore store{data.Path()};
    Platform::ManualWallClock clock;
    Progress progress;
    Counter counter;
    Platform::Engine engine;
    // Must follow the engine, which creates it in the constructor's initializer.
    Platform::Scene& scene;
    Recorder* recorder = nullptr;
};

TEST(AnalyticXDaysTest, MilestonesOfTheFirstWeek) {
    XDaysRig rig;
    rig.Start();
    EXPECT_EQ(rig.recorder->sent, (std::vector<std::string>{"sessions_start_1"}));
    rig.recorder->sent.clear();
    rig.progress.OnLevelFinished.Raise();
    rig.progress.OnLevelFinished.Raise();
    // Two levels were finished but only the first has a milestone; the second adds no event.
    EXPECT_EQ(rig.recorder->sent, (std::vector<std::string>{"day_1_session", "level_1_finished"}))
        << "one day_1_session a day";
    rig.recorder->sent.clear();
    rig.clock.AdvanceSeconds(24 * 3600.0);
    rig.progress.OnLevelFinished.Raise();
    // On day 2 the session event comes again under the same title, while the level count runs on
    // from the day before: 2 + 1 = 3.
    EXPECT_EQ(rig.recorder->sent, (std::vector<std::string>{"day_1_session", "level_3_finished"}));
    rig.recorder->sent.clear();
    rig.counter.OnImpression.Raise();
    EXPECT_EQ(rig.recorder->sent, (std::vector<std::string>{"ad_preformed_inter_1"}));
    rig.recorder->sent.clear();
    // One day has passed already, so six more make seven full days since the start.
    rig.clock.AdvanceSeconds(6 * 24 * 3600.0); // day 8
    rig.progress.OnLevelFinished.Raise();
    EXPECT_TRUE(rig.recorder->sent.empty()) << "nothing after the seventh day";
}

TEST(AnalyticXDaysTest, EventsTrackedBeforeTheSdkIsReadyGoOnceInOrder) {
    Platform::MainThreadDispatcher dispatcher;
    struct Sdk final : Platform::IAppAnalytics {
        // A local struct cannot reach the test's local variables, so the dispatcher is handed over
        // as a pointer.
        Platform::MainThreadDispatcher* dispatcher = nullptr;
        std::vector<std::string> logged;
        void CheckDependenciesAsync(std::function<void(const std::string&)> done) override {
            // The callback is copied into the queue because the parameter may be gone when Tick
            // runs it.
            dispatcher->Enqueue([done] { done(Available); });
        }
        void LogEvent(std::string_view name, const Platform::AppAnalyticsParameters&) override {
            logged.emplace_back(name);
        }
        void SetCollectionEnabled(bool) override {}
    } sdk;
    sdk.dispatcher = &dispatcher;
    Analytics::AppAnalyticsNetwork network(sdk);
    network.Track("a", {});
    network.Init();
    network.Track("b", {{"n", 1}});
    // "a" came before Init and "b" after it, yet neither is logged, as the SDK has not answered.
    EXPECT_TRUE(sdk.logged.empty());
    dispatcher.Tick();
    // Tracked after the answer, so it must land behind the two events that waited.
    network.Track("c", {});
    EXPECT_EQ(sdk.logged, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(network.Buffer().Items().empty());
}

} // namespace
