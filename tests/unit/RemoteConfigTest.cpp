/*
 * Drives the remote configuration records, the segment lookup and the settings updater against a
 * document source with scripted answers. A rig owns the engine and moves time forward in 1/60 s
 * frames, so back-offs of minutes need no real waiting. A request ends at the source, which notes
 * the game time and calls back at once; the tests then read field values, failure counts and the
 * gaps between the noted times. Answers must be queued before the fetch that is to take them,
 * since a fetch that finds none fails.
 */
#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/DocumentRemoteConfig.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "remote/CrossPromoRemoteConfig.h"
#include "remote/GameRemoteConfig.h"
#include "remote/RemoteSettingsUpdater.h"
#include "remote/SegmentationExtensions.h"
#include "startup/AsyncProcessor.h"
#include "support/TempDataFolder.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::RemoteDocument;

// A document source that answers at once from a script (failing when the script has run out), and
// counts the fetches and the game time at which each came.
class ScriptedSource final : public Platform::IRemoteDocumentSource {
public:
    explicit ScriptedSource(const Platform::Engine& engine) : _engine(engine) {}
    const std::string& Name() const override { return _name; }
    // The callback runs inside this call, so a caller has its answer before Fetch returns. With
    // the script empty, the document keeps its initial status and carries just a problem text.
    void Fetch(Callback done) override {
        times.push_back(_engine.GetTime().AppTime());
        RemoteDocument document;
        if (!answers.empty()) {
            document = answers.front();
            answers.pop_front();
        } else {
            document.problem = "no answer";
        }
        done(document);
    }
    static RemoteDocument Received(std::string text) {
        RemoteDocument d;
        d.status = RemoteDocument::Status::Received;
        d.text = std::move(text);
        d.responseCode = 200;
        return d;
    }
    std::deque<RemoteDocument> answers;
    std::vector<float> times;

private:
    // Borrowed, so the engine has to outlive the source.
    const Platform::Engine& _engine;
    std::string _name = "scripted";
};

// A game clock, a routine runner and a reachability switch.
struct Rig {
    Rig() {
        Platform::Scene& scene = engine.CreateScene("S");
        async = &engine.CreateObject("Async", nullptr, &scene).AddComponent<Startup::AsyncProcessor>();
    }
    // The frame count is truncated to a whole number: 10.5 s becomes 630 frames.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            engine.RunFrame(1.0f / 60.0f);
    }
    // The lambdas hold this rig and read the reachable flag at each call, so a test can flip it
    // midway; the rig must outlive the config that gets them.
    Remote::RemoteConfigAsset::Services Services(Platform::IRemoteConfig& config) {
        return {&config, [this] { return reachable; },
                [this](Platform::Routine r) { async->Run(std::move(r)); }};
    }
    Platform::Engine engine;
    Startup::AsyncProcessor* async = nullptr;
    bool reachable = true;
    TestSupport::TempDataFolder data;
};

TEST(RemoteConfigTest, AFetchFillsTheListedFieldsAndAnnouncesItOnce) {
    Rig rig;
    auto source = std::make_unique<ScriptedSource>(rig.engine);
    source->answers.push_back(ScriptedSource::Received(
        R"({"inter_cooldown":45,"ab_group_name":"B","cp_click_limit":4,"cp_mainscreen_enabled":true,"unknown":1})"));
    Platform::DocumentRemoteConfig service(std::move(source), rig.data.Path() / "cache.json");
    const Remote::GameRemoteConfig asset;
    std::vector<bool> updates;
    auto config = std::make_unique<Remote::GameRemoteConfig>(asset);
    // Subscribing has to come before Init: no frame is run here, so both notices are raised within
    // that call, false first and then true for the server's answer.
    config->OnUpdated.Subscribe([&](bool fromServer) { updates.push_back(fromServer); });
    config->Init(rig.Services(service));
    EXPECT_EQ(updates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(config->Initialized());
    EXPECT_FLOAT_EQ(config->InterCooldown(), 45.0f);
    EXPECT_FLOAT_EQ(config->RewardedCooldown(), asset.RewardedCooldown()) << "absent from the answer";
    EXPECT_EQ(config->ABGroupName(), "B");
    EXPECT_FLOAT_EQ(asset.InterCooldown(), 30.0f) << "the record itself stays untouched";

    // The cross-promotion record follows its own keys from the same service.
    auto crossPromo =
        Remote::RemoteConfigAsset::InitAndClone(Remote::CrossPromoRemoteConfig{}, rig.Services(service));
    // The script is used up by now, so 4 and true come from what the service already took in; 3 is
    // this record's own default.
    EXPECT_EQ(crossPromo->ClickLimit(), 4);
    EXPECT_TRUE(crossPromo->MainCrossPromoEnabled());
    EXPECT_EQ(crossPromo->ImpressionLimit(), 3);

    // The activated values are there at the next start, before any fetch.
    Platform::DocumentRemoteConfig next(std::make_unique<ScriptedSource>(rig.engine),
                                        rig.data.Path() / "cache.json");
    // The second service has an empty script and shares just the cache file with the first, so 45
    // is read from disk.
    auto again = Remote::RemoteConfigAsset::InitAndClone(asset, rig.Services(next));
    EXPECT_FLOAT_EQ(again->InterCooldown(), 45.0f);
    EXPECT_FALSE(again->Initialized()) << "the fetch of this run failed";
}

// The same answer is served twice, to InitAndClone and then to TryFetch, yet the text value is
// warned about once. 1e300 is a valid double but passes the largest float, about 3.4e38.
TEST(RemoteConfigTest, AValueOfTheWrongKindKeepsTheFieldAndIsReportedOnce) {
    Rig rig;
    auto source = std::make_unique<ScriptedSource>(rig.engine);
    source->answers.push_back(
        ScriptedSource::Received(R"({"inter_cooldown":"soon","rewarded_cooldown":1e300})"));
    source->answers.push_back(
        ScriptedSource::Received(R"({"inter_cooldown":"soon","rewarded_cooldown":1e300})"));
    Platform::DocumentRemoteConfig service(std::move(source), {});
    TestSupport::LogCapture log;
    auto config = Remote::RemoteConfigAsset::InitAndClone(Remote::GameRemoteConfig{}, rig.Services(service));
    config->TryFetch();
    EXPECT_FLOAT_EQ(config->InterCooldown(), 30.0f);
    EXPECT_FLOAT_EQ(config->RewardedCooldown(), 45.0f) << "too large for a float";
    EXPECT_EQ(log.Warnings({"inter_cooldown"}).size(), 1u);
}

// A failed fetch is no longer retried at once: it waits a back-off that grows to its cap, and checks
// for a connection every 20 s while there is none.
TEST(RemoteConfigTest, FailedFetchesAreRetriedAfterAGrowingCappedBackoff) {
    Rig rig;
    auto owned = std::make_unique<ScriptedSource>(rig.engine);
    // Taken before the move: the service then owns the source, which stays at the same address.
    ScriptedSource& source = *owned;
    Platform::DocumentRemoteConfig service(std::move(owned), {});
    auto config = Remote::RemoteConfigAsset::InitAndClone(Remote::GameRemoteConfig{}, rig.Services(service));
    rig.Seconds(600.0f);
    ASSERT_GE(source.times.size(), 8u);
    EXPECT_LT(source.times.size(), 25u) << "ten minutes hold only a few attempts";
    // Gap i comes after i failures, so its full wait is the first retry time doubled i - 1 times,
    // up to the cap: one unit for gap 1, four for gap 3. A gap may be anything from half to all of
    // that, and 0.05 s covers waits that end on a frame edge. Holding the exponent to 20 keeps the
    // shift inside an int.
    for (std::size_t i = 1; i < source.times.size(); ++i) {
        const double gap = source.times[i] - source.times[i - 1];
        const double full =
            std::min(Remote::RemoteConfigAsset::MAX_RETRY_SECONDS,
                     Remote::RemoteConfigAsset::FIRST_RETRY_SECONDS * (1 << std::min<int>(i - 1, 20)));
        EXPECT_GE(gap, full * 0.5 - 0.05) << "attempt " << i;
        EXPECT_LE(gap, full + 0.05) << "attempt " << i;
    }
    EXPECT_EQ(config->FailedFetches(), static_cast<int>(source.times.size()));

    // Without a connection it only looks every 20 s, and fetches once one is there.
    rig.reachable = false;
    const std::size_t before = source.times.size();
    rig.Seconds(200.0f);
    EXPECT_LE(source.times.size(), before + 1);
    source.answers.push_back(ScriptedSource::Received(R"({"inter_cooldown":12})"));
    rig.reachable = true;
    // 21 s leaves a second's margin past one 20 s check. The success also sets the failure count
    // back to zero.
    rig.Seconds(21.0f);
    EXPECT_FLOAT_EQ(config->InterCooldown(), 12.0f);
    EXPECT_EQ(config->FailedFetches(), 0);
}

struct Entry : Remote::ISegmentable {
    Entry(std::string id, int v) : segment(std::move(id)), value(v) {}
    const std::string& SegmentId() const override { return segment; }
    std::string segment;
    int value;
};

// The player's entry is found whether or not the list has a default one (the lookup used to need the
// default first and failed without it).
TEST(RemoteConfigTest, GetSegmentFindsThePlayersEntryAndFallsBackToTheDefault) {
    const std::vector<Entry> withDefault = {{"default", 0}, {"B", 2}, {"B", 3}};
    const std::vector<Entry> withoutDefault = {{"A", 1}, {"B", 2}};
    struct Case {
        const std::vector<Entry>* list;
        const char* segment;
        int expected; // -1: none
    };
    // Of the two B entries the first wins, giving 2. The match is case-sensitive, so b takes the
    // default's 0; with no default, an unmatched or empty segment gives null, written here as -1.
    const Case cases[] = {{&withDefault, "B", 2},    {&withDefault, "C", 0},     {&withDefault, "b", 0},
                          {&withoutDefault, "B", 2}, {&withoutDefault, "C", -1}, {&withoutDefault, "", -1}};
    for (const Case& c : cases) {
        const Entry* found = Remote::SegmentationExtensions::GetSegment(*c.list, c.segment);
        EXPECT_EQ(found ? found->value : -1, c.expected) << c.segment;
    }
    EXPECT_EQ(Remote::SegmentationExtensions::GetSegment(std::vector<Entry>{}, "B"), nullptr);
}

// The remote-settings service over a scripted source, with the updater driving it.
struct UpdaterRig : Rig {
    // The raw pointer is taken before the settings object gets ownership, so tests can still add
    // answers and read times. Ticking the dispatcher on each frame is what delivers the settings'
    // answers.
    UpdaterRig() {
        auto owned = std::make_unique<ScriptedSource>(engine);
        source = owned.get();
        settings = std::make_unique<Platform::FileRemoteSettings>(std::move(owned), dispatcher);
        updater = std::make_unique<Remote::RemoteSettingsUpdater>(
            *settings, [this] { return reachable; },
            [this](Platform::Routine r) { async->Run(std::move(r)); });
        engine.AddFrameHook([this] { dispatcher.Tick(); });
    }
    Platform::MainThreadDispatcher dispatcher;
    ScriptedSource* source = nullptr;
    std::unique_ptr<Platform::FileRemoteSettings> settings;
    std::unique_ptr<Remote::RemoteSettingsUpdater> updater;
};

// Creating the settings makes the first request, so the list starts with one entry. The offline
// stretches of 1 s and 35 s bring the clock to 36 s, the earliest the second request may come.
TEST(RemoteConfigTest, TheUpdaterAsksUntilTheServerAnswersWithABackoffBetween) {
    UpdaterRig rig;
    rig.reachable = false;
    rig.Seconds(1.0f);
    ASSERT_FALSE(rig.settings->WasLastUpdatedFromServer());
    rig.updater->StartUpdateAttempts();
    rig.updater->StartUpdateAttempts(); // a second call while offline keeps one loop
    EXPECT_TRUE(rig.updater->IsWaiting());
    rig.Seconds(35.0f);
    EXPECT_EQ(rig.source->times.size(), 1u) << "no request while unreachable";
    rig.reachable = true;
    rig.Seconds(10.5f);
    ASSERT_GE(rig.source->times.size(), 2u) << "asked once reachable, at the next check";
    EXPECT_GE(rig.source->times[1], 36.0f);
    // Answers that do not come from the server: asked again after a growing wait, not at once.
    rig.Seconds(120.0f);
    const auto& times = rig.source->times;
    ASSERT_GE(times.size(), 5u);
    // Starts at 2 because the gap before request 1 is the offline stretch, not a back-off.
    for (std::size_t i = 2; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.9f) << i;
    EXPECT_LT(times.size(), 15u);
    rig.source->answers.push_back(ScriptedSource::Received(R"({"a":1})"));
    rig.Seconds(70.0f);
    EXPECT_TRUE(rig.settings->WasLastUpdatedFromServer());
    EXPECT_FALSE(rig.updater->IsAttempting()) << "it stops at the server's answer";
    const std::size_t done = times.size();
    // A loop still alive would ask again within these 200 s.
    rig.Seconds(200.0f);
    EXPECT_EQ(times.size(), done);
}

} // namespace
