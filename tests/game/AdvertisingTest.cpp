#include "ads/AdImpressionShowEventHandler.h"
#include "ads/CommonAdsEvents.h"
#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/Level.h"
#include "levels/LevelService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/SceneObject.h"
#include "platform/json/JsonReader.h"
#include "platform/services/IAdMediation.h"
#include "platform/services/desktop/DesktopAttribution.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/AdOverlay.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "sound/AudioEntity.h"
#include "sound/SoundManager.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Integration::AdReason;

constexpr int BONUS_LEVEL = 4;

std::vector<Levels::Level> Catalogue(int count) {
    std::ifstream in(Platform::AssetPaths::Resolve("levels/row10.json"));
    const std::string stage{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Levels::Level> levels;
    for (int i = 0; i < count; ++i) {
        Levels::Level level;
        level.stages.push_back(stage);
        level.stageFiles.push_back("row10.json");
        level.scheme = "Default";
        level.isBonusLevel = i == BONUS_LEVEL; // its victory screen offers the multiplier
        levels.push_back(std::move(level));
    }
    return levels;
}

// The real game, headless, with its screens and our own ad network (a fault on demand), past the
// splash, no screen open, on level `level` of a catalogue of one-stage levels.
class AdGame {
public:
    explicit AdGame(const std::string& fault = "", int level = BONUS_LEVEL,
                    const std::filesystem::path* data = nullptr, const std::string& liveOps = "",
                    const std::string& remoteSettings = "") {
        if (!remoteSettings.empty())
            std::ofstream((data ? *data : _data.Path()) / "remote-settings.json") << remoteSettings;
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = (data ? *data : _data.Path()).string();
        o.adFaults = fault;
        o.liveOps = liveOps;
        _session = std::make_unique<App::GameSession>(o, Catalogue(12), true);
        if (!_session->WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Seconds(4.0f); // the splash fades; the network starts and fills
        for (Screens::Panel* panel : Ui().AllPanels())
            Panels().Close(panel);
        Flow().SetLevelsPassed(level);
        Flow().GoToLevel(level);
        Seconds(1.5f);
    }
    App::GameSession& Session() { return *_session; }
    Screens::UiScene& Ui() { return *_session->Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    Screens::AdOverlay& Overlay() { return Ui().Ads(); }
    Levels::GameFlowService& Flow() { return _session->Composition().GameScene()->FlowService(); }
    Levels::LevelService& Levels() { return _session->Composition().GameScene()->LevelService(); }
    Integration::IntegrationService& Ads() { return _session->Composition().Integration(); }
    Economy::CrystalService& Crystals() { return *Ui().Services().crystals; }
    Sound::SoundManager& Sound() { return *Ui().Services().sound; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _session->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
    void TapOn(const Platform::SceneObject& object) {
        _session->InterfaceAt({});
        _session->Script().Tap(object.GetComponent<Platform::RectTransform>()->ScreenRect().Center());
        Frames(4);
    }
    bool MusicPlaying() {
        const Sound::SoundManager& sound = Sound();
        return sound.Music() && sound.Music()->source.IsPlaying();
    }
    // Loses the stage as a player would: every ball thrown sideways off the table, past the dominoes,
    // until the loss screen opens.
    bool LoseByThrowingAway() {
        for (int throws = 0; throws < 12 && !Panels().IsOpen<Screens::LoosePanel>(); ++throws) {
            for (int i = 0; i < 600 && !ThrowableBall(); ++i)
                Frames(1);
            if (!ThrowableBall()) break;
            const Platform::Vector3 from = Levels().CurrentBall()->StartPoint();
            App::BallDrag(*_session->Composition().GameScene()->Camera())
                .Script(_session->Script(), from, from + Platform::Vector3{0.0f, 0.0f, 0.9f}, 12);
            while (!_session->Script().Done())
                Frames(1);
            for (int i = 0; i < 900 && ThrowableBall() == nullptr && !Panels().IsOpen<Screens::LoosePanel>();
                 ++i)
                Frames(1);
        }
        return Panels().IsOpen<Screens::LoosePanel>();
    }
    // The victory screen with `crystals` collected on the level, its offer looked at.
    Screens::VictoryPanel& Victory(int crystals) {
        for (int i = 0; i < crystals; ++i)
            Crystals().CollectCrystal();
        Screens::VictoryPanel& victory = Panels().Open<Screens::VictoryPanel>();
        Seconds(0.6f);
        return victory;
    }

private:
    Ball::ClickBall* ThrowableBall() {
        Ball::ClickBall* ball = Levels().CurrentBall();
        return ball && !ball->IsFired() && ball->Object().ActiveInHierarchy() ? ball : nullptr;
    }

    TestSupport::TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
};

// The multiplier's video pays once, and only when watched to its end; closed early it is a cancel that
// pays nothing. Either way the game and its music go on after it.
TEST(AdvertisingTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watchToEnd;
    };
    for (const Case c : {Case{"watched", true}, Case{"closed early", false}}) {
        SCOPED_TRACE(c.name);
        AdGame game;
        ASSERT_TRUE(game.Ads().IsAdAvailable(AdReason::CrystalsReward));
        Screens::VictoryPanel& victory = game.Victory(4);
        Platform::Button* video = victory.GetParts().videoButton;
        ASSERT_TRUE(video && video->Object().ActiveInHierarchy()) << "no multiplier offered";
        const bool musicBefore = game.MusicPlaying();
        game.TapOn(video->Object());
        ASSERT_TRUE(game.Overlay().Showing());
        EXPECT_EQ(game.Overlay().Format(), Platform::AdFormat::Rewarded);
        EXPECT_FALSE(game.MusicPlaying()) << "music over an advertisement";
        EXPECT_EQ(game.Session().Engine().TimeScale(), 0.0f) << "the game runs under the advertisement";

        if (c.watchToEnd) game.Seconds(16.0f);
        EXPECT_EQ(game.Overlay().RewardEarned(), c.watchToEnd);
        game.TapOn(game.Overlay().CloseButton().Object());
        game.Seconds(1.0f);
        EXPECT_FALSE(game.Overlay().Showing());
        EXPECT_GT(game.Session().Engine().TimeScale(), 0.0f);
        EXPECT_EQ(game.MusicPlaying(), musicBefore);
        EXPECT_EQ(victory.AdsWatched(), c.watchToEnd);
        const int expected = c.watchToEnd ? 4 * game.Crystals().MultiplyCoof() : 4;
        EXPECT_EQ(game.Crystals().CollectedOnLevel(), expected);
        // A second close, or a late event, pays nothing more.
        game.Seconds(2.0f);
        EXPECT_EQ(game.Crystals().CollectedOnLevel(), expected);
    }
}

// A stage lost with every ball thrown away: the loss screen's skip takes its rewarded video. Watched
// to the end, the lost level is skipped, once; closed early, nothing is skipped and the level is played
// again.
TEST(AdvertisingTest, TheLossSkipSkipsTheLevelOnceOnlyWhenItsVideoIsWatched) {
    constexpr int LEVEL = 2;
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        AdGame game("", LEVEL, nullptr, "", R"({"ad_ContinueType": 1})");
        ASSERT_TRUE(game.LoseByThrowingAway()) << "the stage was not lost";
        EXPECT_GE(game.Levels().BallsFired(), 1);
        game.Seconds(1.0f);
        Screens::LoosePanel& loose = game.Panels().GetPanel<Screens::LoosePanel>();
        Platform::Button* video = loose.GetParts().videoButton;
        ASSERT_TRUE(video && video->Object().ActiveInHierarchy()) << "no skip offered";
        const int passed = game.Flow().LevelsPassed();
        game.TapOn(video->Object());
        ASSERT_TRUE(game.Overlay().Showing());
        EXPECT_EQ(game.Overlay().Format(), Platform::AdFormat::Rewarded);
        if (watch) game.Seconds(16.0f);
        game.TapOn(game.Overlay().CloseButton().Object());
        game.Seconds(3.0f);
        EXPECT_FALSE(game.Overlay().Showing());
        EXPECT_FALSE(game.Panels().IsOpen<Screens::LoosePanel>());
        EXPECT_EQ(game.Flow().LevelsPassed(), passed + (watch ? 1 : 0));
        EXPECT_EQ(game.Levels().BallsFired(), 0) << "not a fresh level";
        // A late event of the network or a second tap skips nothing more.
        game.Seconds(2.0f);
        EXPECT_EQ(game.Flow().LevelsPassed(), passed + (watch ? 1 : 0));
    }
}

// Each placement shows the kind of advertisement its remote value names (0 an interstitial, 1 a
// rewarded video, anything else none; the special present always a rewarded video), on the real
// overlay; a placement outside the game's is none.
TEST(AdvertisingTest, EachPlacementShowsTheKindItsRemoteValueNames) {
    using Platform::AdFormat;
    struct Case {
        const char* remote;
        int reason;
        std::optional<AdFormat> shown;
    };
    const std::vector<Case> cases = {
        {R"({"ad_CrystalsMultType": 0})", 0, AdFormat::Interstitial},
        {R"({"ad_CrystalsMultType": 1})", 0, AdFormat::Rewarded},
        {R"({"ad_CrystalsMultType": 2})", 0, std::nullopt},
        {R"({"ad_ContinueType": 0})", 1, AdFormat::Interstitial},
        {R"({"ad_ContinueType": 1})", 1, AdFormat::Rewarded},
        {R"({"ad_ContinueType": 1})", 2, AdFormat::Rewarded},
        {R"({"ad_ContinueType": 1})", 3, AdFormat::Rewarded},
        {R"({"ad_ContinueType": 1})", 7, AdFormat::Rewarded},
        {R"({"ad_ContinueType": 0})", 7, AdFormat::Interstitial},
        {R"({"ad_ContinueType": -1})", 2, std::nullopt},
        {R"({"ad_EndLevelType": 1})", 4, AdFormat::Rewarded},
        {R"({"ad_EndLevelType": 2})", 4, std::nullopt},
        {R"({"ad_KeyRewardType": 0})", 5, AdFormat::Interstitial},
        {R"({"ad_KeyRewardType": 3})", 5, std::nullopt},
        {R"({"ad_ContinueType": 0, "ad_CrystalsMultType": 0})", 6, AdFormat::Rewarded},
        {R"({"ad_ContinueType": 1})", 8, std::nullopt},
        {R"({"ad_ContinueType": 1})", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " reason " + std::to_string(c.reason));
        AdGame game("", BONUS_LEVEL, nullptr, "", c.remote);
        if (c.shown == AdFormat::Interstitial) game.Seconds(30.0f); // past the pause after the opening
        const auto reason = static_cast<AdReason>(c.reason);
        EXPECT_EQ(game.Ads().IsAdAvailable(reason), c.shown.has_value());
        EXPECT_EQ(game.Ads().ShowAdvertisement(reason), c.shown.has_value());
        game.Frames(2);
        ASSERT_EQ(game.Overlay().Showing(), c.shown.has_value());
        if (c.shown) {
            EXPECT_EQ(game.Overlay().Format(), *c.shown);
        }
    }
}

// Every fault of the network leaves the game playable and pays nothing: no offer, or an offer whose
// video never shows; no overlay left up, the clock running.
TEST(AdvertisingTest, EveryFaultLeavesTheGamePlayableAndPaysNothing) {
    for (const char* fault : {"no-fill", "load-error", "show-error", "slow"}) {
        SCOPED_TRACE(fault);
        AdGame game(fault);
        Screens::VictoryPanel& victory = game.Victory(4);
        Platform::Button* video = victory.GetParts().videoButton;
        if (video && video->Object().ActiveInHierarchy()) {
            game.TapOn(video->Object());
            game.Seconds(2.0f);
        }
        EXPECT_FALSE(game.Overlay().Showing());
        EXPECT_GT(game.Session().Engine().TimeScale(), 0.0f);
        EXPECT_FALSE(victory.AdsWatched());
        EXPECT_EQ(game.Crystals().CollectedOnLevel(), 4);
        EXPECT_FALSE(game.Ads().ShowAdvertisement(AdReason::LevelStart) && game.Overlay().Showing() &&
                     std::string(fault) != "show-error")
            << "an interstitial shown from a network that cannot fill";
    }
}

// Removing advertisements stops interstitials and the banner, never the rewarded offers.
TEST(AdvertisingTest, NoAdsStopsInterstitialsButKeepsRewardedOffers) {
    AdGame game;
    ASSERT_TRUE(game.Ads().IsAdAvailable(AdReason::CrystalsReward));
    game.Ads().TurnNoAds();
    game.Seconds(1.0f);
    EXPECT_TRUE(game.Ads().NoAds());
    EXPECT_FALSE(game.Ads().IsAdAvailable(AdReason::LevelStart));
    EXPECT_FALSE(game.Ads().ShowAdvertisement(AdReason::LevelStart));
    EXPECT_FALSE(game.Ads().IsBannerAvail());
    EXPECT_FALSE(game.Overlay().BannerShown());
    EXPECT_TRUE(game.Ads().IsAdAvailable(AdReason::CrystalsReward));
}

// A banner at the bottom never covers a screen's buttons: every screen, those with a safe area of
// their own too, stands above it.
TEST(AdvertisingTest, ScreensStandAboveTheBanner) {
    AdGame game;
    game.Ads().ShowBanner();
    game.Seconds(2.0f);
    ASSERT_TRUE(game.Overlay().BannerShown());
    const Platform::SceneObject* banner = game.Overlay().Object().FindChild("AdBanner");
    ASSERT_NE(banner, nullptr);
    const Platform::UiRect bannerRect = banner->GetComponent<Platform::RectTransform>()->ScreenRect();
    Screens::VictoryPanel& victory = game.Victory(3);
    game.Seconds(1.0f);
    const Platform::UiRect button =
        victory.GetParts().continueButton->GetComponent<Platform::RectTransform>()->ScreenRect();
    const bool apart = button.YMax() <= bannerRect.YMin() + 0.5f || button.YMin() >= bannerRect.YMax() - 0.5f;
    EXPECT_TRUE(apart) << "continue button y " << button.YMin() << ".." << button.YMax() << ", banner y "
                       << bannerRect.YMin() << ".." << bannerRect.YMax();
}

// The interstitial between levels: shown over the game with its close button after a wait, and once
// seen, the pause before the next one holds across a focus loss and a restart of the game.
TEST(AdvertisingTest, InterstitialPauseHoldsAcrossFocusLossAndRestart) {
    TestSupport::TempDataFolder data;
    {
        AdGame game("", BONUS_LEVEL, &data.Path());
        game.Seconds(30.0f); // past the pause after the game's opening
        ASSERT_TRUE(game.Ads().IsAdAvailable(AdReason::LevelStart));
        ASSERT_TRUE(game.Ads().ShowAdvertisement(AdReason::LevelStart));
        game.Frames(2);
        ASSERT_TRUE(game.Overlay().Showing());
        EXPECT_EQ(game.Overlay().Format(), Platform::AdFormat::Interstitial);
        EXPECT_FALSE(game.Overlay().CanClose());
        game.Seconds(6.0f);
        ASSERT_TRUE(game.Overlay().CanClose());
        game.TapOn(game.Overlay().CloseButton().Object());
        game.Seconds(1.0f);
        EXPECT_FALSE(game.Overlay().Showing());
        EXPECT_FALSE(game.Ads().IsAdAvailable(AdReason::LevelStart)) << "no pause after an interstitial";
        game.Session().Engine().OnApplicationFocus.Raise(false);
        game.Session().Engine().OnApplicationFocus.Raise(true);
        EXPECT_FALSE(game.Ads().IsAdAvailable(AdReason::LevelStart)) << "a focus loss ended the pause";
    }
    AdGame again("", BONUS_LEVEL, &data.Path());
    EXPECT_FALSE(again.Ads().IsAdAvailable(AdReason::LevelStart)) << "a restart ended the pause";
}

// The network's events come on a thread of its own, as a real SDK's do; the game hears of them on
// the main thread.
TEST(AdvertisingTest, NetworkEventsComeOnAnotherThreadAndReachTheGameOnTheMainThread) {
    AdGame game;
    Platform::IAdMediation& sdk = game.Session().Composition().AdMediation();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> onOther{false};
    const Platform::Subscription loaded =
        sdk.InterstitialLoaded.Subscribe([&](const std::string&) { onOther = std::this_thread::get_id() != main; });
    std::thread::id started;
    const Platform::Subscription start = game.Ads().OnAdStarted.Subscribe(
        [&](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
            started = std::this_thread::get_id();
        });
    std::thread::id ended;
    const Platform::Subscription end = game.Ads().OnAdWatched.Subscribe(
        [&](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
            ended = std::this_thread::get_id();
        });
    game.Seconds(30.0f);
    ASSERT_TRUE(game.Ads().ShowAdvertisement(AdReason::LevelStart));
    game.Seconds(6.0f);
    game.TapOn(game.Overlay().CloseButton().Object());
    game.Seconds(2.0f); // the next interstitial loads
    EXPECT_TRUE(onOther);
    EXPECT_EQ(started, main);
    EXPECT_EQ(ended, main);
    sdk.InterstitialLoaded.Unsubscribe(loaded);
    game.Ads().OnAdStarted.Unsubscribe(start);
    game.Ads().OnAdWatched.Unsubscribe(end);
}

// An impression shown goes to the event analytics with its revenue data; the attribution SDK measures
// ad revenue from the network's start and hears of the fifth advertisement watched.
TEST(AdvertisingTest, ImpressionsAndWatchedMilestonesAreReported) {
    AdGame game;
    Startup::LiveOpsServices& liveOps = game.Session().Composition().LiveOps();
    EXPECT_TRUE(liveOps.Attribution().MeasuresAdRevenue());
    game.Seconds(30.0f);
    ASSERT_TRUE(game.Ads().ShowAdvertisement(AdReason::LevelStart));
    game.Seconds(6.0f);
    game.TapOn(game.Overlay().CloseButton().Object());
    game.Seconds(1.0f);
    int impressions = 0;
    for (const auto& event : liveOps.EventAnalytics().Outbox().Events()) {
        const Platform::OrderedJson line = Platform::OrderedJson::parse(event.line);
        if (line["name"] != "ad_impression_show_mopub") continue;
        ++impressions;
        const std::string text = line["parameters"]["mopub_json"].get<std::string>();
        const Platform::OrderedJson impression = Platform::OrderedJson::parse(text);
        EXPECT_EQ(impression["adunit_format"], "Fullscreen");
        EXPECT_GT(impression["publisher_revenue"].get<double>(), 0.0);
    }
    EXPECT_EQ(impressions, 1);

    // Four more watched, of both kinds: the milestone of five with its counts.
    using Integration::AdType;
    for (AdType type : {AdType::Rewarded, AdType::Interstitial, AdType::Rewarded, AdType::Interstitial})
        game.Ads().OnAdWatched.Raise(game.Ads(), Integration::AdsEventArgs{type, true, true});
    EXPECT_EQ(liveOps.Attribution().LastEvent(), "ad_performed_5");
    EXPECT_EQ(liveOps.Attribution().LastValues().at("inters"), "3");
    EXPECT_EQ(liveOps.Attribution().LastValues().at("rewarded"), "2");
}

// The impressions are reported from the application-wide scene: with the game's scenes unloaded, an
// impression the network raises on its own thread is still reported, and once.
TEST(AdvertisingTest, ImpressionsAreReportedOnceWhateverSceneIsUnloaded) {
    AdGame game;
    Platform::Engine& engine = game.Session().Engine();
    Startup::LiveOpsServices& liveOps = game.Session().Composition().LiveOps();
    auto impressions = [&] {
        int count = 0;
        for (const auto& event : liveOps.EventAnalytics().Outbox().Events())
            count +=
                Platform::OrderedJson::parse(event.line)["name"] == Ads::CommonAdsEvents::AD_IMPRESSION_SHOW;
        return count;
    };
    const int before = impressions();
    // No frame runs once they are gone (the game's services would look for them): the main-thread queue
    // is drained by hand, as the next frame would.
    ASSERT_TRUE(engine.UnloadScene("UI"));
    ASSERT_TRUE(engine.UnloadScene("GameScene"));
    EXPECT_FALSE(engine.IsSceneLoaded("GameScene"));
    ASSERT_EQ(engine.FindObjectsOfType<Ads::AdImpressionShowEventHandler>().size(), 1u);
    Platform::AdImpressionData data;
    data.id = "after-unload";
    data.adunitFormat = "Fullscreen";
    data.publisherRevenue = 0.01;
    Platform::IAdMediation& sdk = game.Session().Composition().AdMediation();
    std::thread([&] { sdk.ImpressionTracked.Raise("unit", data); }).join();
    game.Session().Composition().Project().Dispatcher().Tick();
    EXPECT_EQ(impressions(), before + 1);
}

// Without a network nothing is available and nothing is shown; once the server answers, the network
// fills from it and the offers come back.
TEST(AdvertisingTest, OfflineNothingIsAvailableAndAvailabilityReturnsWithTheConnection) {
    if (!TestSupport::LiveOpsServer::Available()) GTEST_SKIP() << TestSupport::LiveOpsServer::SkipMessage;
    TestSupport::LiveOpsServer server;
    ASSERT_TRUE(server.Start());
    const int port = server.Port();
    const std::string url = server.Url();
    server.Stop();

    AdGame game("", BONUS_LEVEL, nullptr, url);
    EXPECT_FALSE(game.Ads().IsAdAvailable(AdReason::CrystalsReward));
    EXPECT_FALSE(game.Ads().ShowAdvertisement(AdReason::CrystalsReward));
    EXPECT_FALSE(game.Overlay().Showing());

    ASSERT_TRUE(server.Start(port));
    // The connection checks run every few seconds of the game, the fills come over real HTTP.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!game.Ads().IsAdAvailable(AdReason::CrystalsReward) && std::chrono::steady_clock::now() < end) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(game.Ads().IsAdAvailable(AdReason::CrystalsReward)) << "no offer once the server answers";
}

} // namespace
