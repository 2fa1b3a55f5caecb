/*
 * Checks the consent gate, the analytics reports and the advertisement placements of
 * IntegrationService, mostly through what ends up in the event outbox. Rig writes a remote
 * settings document to a temporary folder, lets the values arrive with one Tick, then builds and
 * initializes the service over stores in that folder. Reports pass only after
 * AnalyticsSharingAnswered(true), so a test of their content has to give consent first. Lines and
 * LastParameters read the outbox back as JSON, and engine frames are run by hand where a report
 * measures time.
 */
#include "integration/IntegrationService.h"

#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/json/JsonReader.h"
#include "platform/services/ManualWallClock.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Integration::AdReason;
using Integration::AdType;
using Integration::IntegrationService;
using Platform::OrderedJson;

// The service over the event analytics (its outbox, no collector), with the remote values of
// `remoteDocument`.
struct Rig {
    explicit Rig(const std::string& remoteDocument = "{}") : written(Write(data, remoteDocument)) {
        dispatcher.Tick(); // the remote values arrive
        // Built after the Tick and not in the member list, so that Initialize already finds the
        // remote values in place.
        service = std::make_unique<IntegrationService>(IntegrationService::Deps{.engine = engine,
                                                                                .analytics = analytics,
                                                                                .store = store,
                                                                                .remoteSettings = remote,
                                                                                .appVersion = "1.2"});
        service->Initialize();
    }
    // The outbox is not emptied between reports, so the lines add up over the life of a Rig.
    std::vector<OrderedJson> Lines() const {
        std::vector<OrderedJson> lines;
        for (const auto& event : analytics.Outbox().Events())
            lines.push_back(OrderedJson::parse(event.line));
        return lines;
    }
    // The parameters of the last line as "key=value" texts, in their order.
    std::vector<std::string> LastParameters() const {
        std::vector<std::string> out;
        const std::vector<OrderedJson> lines = Lines();
        if (lines.empty()) return out;
        // dump() keeps the JSON type visible: a text has quotes and a number has none, so
        // steps.passed="17" and coins=120 are told apart. items() refers into lines, so the vector
        // must stay alive for the whole loop.
        for (const auto& [key, value] : lines.back()["parameters"].items())
            out.push_back(key + "=" + value.dump());
        return out;
    }

    static bool Write(const TestSupport::TempDataFolder& folder, const std::string& remoteDocument) {
        folder.Write("remote-settings.json", remoteDocument);
        return true;
    }

    TestSupport::TempDataFolder data;
    // Members are initialized in the order they are declared: data makes the folder, written puts
    // the document there, and remoteSource further down is given its path. Moving written below
    // remoteSource could let the source start without its file.
    bool written;
    Platform::Engine engine;
    Platform::ManualWallClock clock;
    Platform::LiveOps::OutboxEventAnalytics analytics{data.Path() / Platform::EventOutbox::FileName, clock,
                                                      nullptr, std::nullopt};
    Platform::MainThreadDispatcher dispatcher;
    Platform::KeyValueStore store{data.Path()};
    Platform::FileRemoteSettings remoteSource{data.Path() / "remote-settings.json", dispatcher,
                                              data.Path() / Platform::FileRemoteSettings::CACHE_FILE_NAME};
    Remote::RemoteSettingsHandler remote{remoteSource, store};
    // Declared last and so destroyed first, while the engine, analytics, store and remote settings
    // it was given still exist.
    std::unique_ptr<IntegrationService> service;
};

TEST(IntegrationServiceTest, TheConsentGateHoldsTheFlowAndTheReports) {
    Rig rig;
    Platform::Task<bool> gate = rig.service->WaitForGdpr();
    EXPECT_FALSE(gate.IsReady()) << "no answer yet";
    rig.service->LevelStart(1, 0);
    EXPECT_TRUE(rig.Lines().empty());

    rig.service->AnalyticsSharingAnswered(true);
    EXPECT_TRUE(gate.IsReady());
    EXPECT_TRUE(rig.service->WaitForGdpr().IsReady()) << "later waits complete at once";
    rig.service->LevelStart(1, 0);
    // One line and not two: the report made before the answer was dropped, not kept for later.
    ASSERT_EQ(rig.Lines().size(), 1u);

    rig.service->HoldConsentGate();
    Platform::Task<bool> held = rig.service->WaitForGdpr();
    EXPECT_FALSE(held.IsReady());
    EXPECT_FALSE(rig.service->IsConsentGateOpen());
    rig.service->LevelStart(2, 0);
    EXPECT_EQ(rig.Lines().size(), 1u) << "dropped while the gate is held";

    // Refusing opens the gate too, but nothing is reported from then on.
    rig.service->AnalyticsSharingAnswered(false);
    EXPECT_TRUE(held.IsReady());
    // The result is true after a refusal as well, so it tells that the wait is over, not that
    // consent was given.
    EXPECT_TRUE(held.Result());
    rig.service->LevelStart(3, 0);
    EXPECT_EQ(rig.Lines().size(), 1u);
}

TEST(IntegrationServiceTest, ReportsCarryTheirNamesAndParametersInOrder) {
    Rig rig;
    rig.service->AnalyticsSharingAnswered(true);
    IntegrationService& s = *rig.service;
    struct Case {
        std::function<void()> report;
        std::string name;
        std::vector<std::string> parameters;
    };
    // Names, key spelling, values and order must all match. Arguments and parameters are ordered
    // differently, as in MiniLevelStart(4, 1, 120, 17), whose last argument is written third,
    // before the coins. The numbers within a call all differ, so two swapped arguments would show.
    // The fractions 12.5, 61.25 and 90.5 are exact in binary and print as the same short text. The
    // version closes each list except that of IAPBuyed, which sends its argument as the event name
    // and has no parameters.
    const std::vector<Case> cases = {
        {[&] { s.OpenGame(120, 4); }, "Open_Game", {"coins=120", "level=4", R"(version="1.2")"}},
        {[&] { s.LevelStart(4, 120); }, "Level_Start", {"level=4", "coins=120", R"(version="1.2")"}},
        {[&] { s.MiniLevelStart(4, 1, 120, 17); },
         "Mini_level_start",
         {"level=4", "step=1", R"(steps.passed="17")", "coins=120", R"(version="1.2")"}},
        {[&] { s.MiniLevelEnd(4, 1, 9, 2, 12.5f, 18); },
         "Mini_level_end",
         {"level=4", "step=1", R"(steps.passed="18")", "coins=9", "missShoot=2", "secSession=12.5",
          R"(version="1.2")"}},
        {[&] { s.LevelEnd(4, 2, 30, 3, 5, 61.25f, 19); },
         "Level_End",
         {"level=4", "step=2", R"(steps.passed="19")", "coins=30", "attemptsCoun=3", "missShoot=5",
          "secSession=61.25", R"(version="1.2")"}},
        {[&] { s.GameOver(4, 2, 3, 5, 30, 19); },
         "Game_over",
         {"level=4", "step=2", R"(level.step="4.2")", R"(steps.passed="19")", "attemptsCount=3",
          "missShoot=5", "coins=30", R"(version="1.2")"}},
        {[&] { s.SoundSwitchded(false); }, "Sound_Switched", {R"(sound="off")", R"(version="1.2")"}},
        {[&] { s.GameOverAction(Integration::GameOverAction::CoinsCont, 7); },
         "Game_Over_Action",
         {R"(action="CoinsCont")", "coins=7", R"(version="1.2")"}},
        {[&] { s.ShopAction(Integration::ShopAction::ChangeBall, "Moon", 2, 5); },
         "Shop_action",
         {R"(action="ChangeBall")", R"(ballName="Moon")", "level=2", "coins=5", R"(version="1.2")"}},
        {[&] { s.LostKey(1, 2, 3, 4, 5); },
         "Lost_key",
         {"count=1", "level_count=2", "step_count=3", "level=4", "coins=5", R"(version="1.2")"}},
        {[&] { s.OpenSpecialGift(2, 90.5f, 3, 40); },
         "open_gift_for_ads",
         {"giftCount=2", "minutes_from_last=90.5", "level=3", "coins=40", R"(version="1.2")"}},
        {[&] { s.IAPBuyed("no_ads_bought"); }, "no_ads_bought", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        ASSERT_FALSE(rig.Lines().empty());
        EXPECT_EQ(rig.Lines().back()["name"], c.name);
        EXPECT_EQ(rig.LastParameters(), c.parameters);
    }
}

TEST(IntegrationServiceTest, AdWatchedCountsTheTimeSinceThePreviousOne) {
    Rig rig;
    rig.service->AdWatchedEvent(AdType::Rewarded, AdReason::KeysReward);
    EXPECT_TRUE(rig.Lines().empty()) << "no consent: nothing, not even the time";
    rig.service->AnalyticsSharingAnswered(true);
    // This is 3 s of engine time. Had the report without consent been remembered, the next one
    // would give about 3 and not -1, the value for no previous advertisement.
    for (int i = 0; i < 30; ++i)
        rig.engine.RunFrame(0.1f);
    rig.service->AdWatchedEvent(AdType::Interstitial, AdReason::MarketCrystalsReward);
    EXPECT_EQ(rig.LastParameters(),
              (std::vector<std::string>{R"(type="Interstitial")", R"(reason="MarketCrystalsReward+500")",
                                        "time_from_prev=-1.0", R"(version="1.2")"}));
    // 20 frames of 0.1 s make 2 s; 0.1f is not exact and its rounding adds up, hence the tolerance
    // below.
    for (int i = 0; i < 20; ++i)
        rig.engine.RunFrame(0.1f);
    rig.service->AdWatchedEvent(AdType::Rewarded, AdReason::LoseSkip);
    const OrderedJson last = rig.Lines().back()["parameters"];
    EXPECT_EQ(last["reason"], "LoseSkip");
    EXPECT_NEAR(last["time_from_prev"].get<double>(), 2.0, 1e-3);
}

TEST(IntegrationServiceTest, PlacementsTakeTheirTypeFromRemoteValuesAndNoneIsAvailable) {
    struct Case {
        std::string remote;
        AdReason reason;
        AdType type;
    };
    // The remote numbers read as 0 for Interstitial, 1 for Rewarded and 2 for Off, and the
    // unlisted 7 gives Off too. With an empty document each placement falls back to a default of
    // its own. SpecialPresent stays Rewarded even with ad_CrystalsMultType at 0, and reason 8,
    // made by a cast, gives Off.
    const std::vector<Case> cases = {
        {"{}", AdReason::CrystalsReward, AdType::Rewarded},
        {"{}", AdReason::LoseSkip, AdType::Interstitial},
        {"{}", AdReason::MarketCrystalsReward, AdType::Interstitial},
        {"{}", AdReason::LevelStart, AdType::Interstitial},
        {"{}", AdReason::KeysReward, AdType::Rewarded},
        {"{}", AdReason::BallForRewarded, AdType::Interstitial},
        {R"({"ad_EndLevelType": 2})", AdReason::LevelStart, AdType::Off},
        {R"({"ad_EndLevelType": 1})", AdReason::LevelStart, AdType::Rewarded},
        {R"({"ad_ContinueType": 7})", AdReason::GameScreenSkip, AdType::Off},
        {R"({"ad_KeyRewardType": 0})", AdReason::KeysReward, AdType::Interstitial},
        {R"({"ad_CrystalsMultType": 0})", AdReason::SpecialPresent, AdType::Rewarded},
        {"{}", static_cast<AdReason>(8), AdType::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote + " reason " + std::to_string(static_cast<int>(c.reason)));
        // A new Rig for each case has a folder of its own, so no stored or cached remote value can
        // carry over from the case before.
        Rig rig(c.remote);
        EXPECT_EQ(rig.service->ReasonToType(c.reason), c.type);
        // No advertising library: nothing is ever available or shown.
        EXPECT_FALSE(rig.service->IsAdAvailable(c.reason));
        EXPECT_FALSE(rig.service->CanShowAdvertisement(c.reason));
        int started = 0;
        rig.service->OnAdStarted.Subscribe(
            [&](IntegrationService&, const Integration::AdsEventArgs&) { ++started; });
        // The task is finished on return, with false and without a frame or a Tick, so a flow that
        // waits for an advertisement goes on at once.
        Platform::Task<bool> shown = rig.service->ShowAdvertisementAsync(c.reason);
        EXPECT_TRUE(shown.IsReady());
        EXPECT_FALSE(shown.Result());
        EXPECT_EQ(started, 0);
    }
}

} // namespace
