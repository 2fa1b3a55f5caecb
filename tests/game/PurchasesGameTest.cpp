// Purchases on the real game, headless, against the real live-ops server: the no-ads purchase through
// the start screen's button and the store's sheet (advertisements gone at once and after a restart,
// rewarded offers kept, the analytics event once), cancelled and failed purchases, a run killed between
// the store's answer and the game's processing, restore from the kept receipts, forged and altered
// receipts, the offer gate by country, language and a failed lookup, and the store without a server.
#include "app/GameSession.h"
#include "economy/CrystalService.h"
#include "integration/AdsLocationChecker.h"
#include "integration/IAPManager.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/desktop/DesktopStore.h"
#include "platform/services/desktop/ReceiptBook.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AdOverlay.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/PurchaseSheet.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/NoAdsButton.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"
#include "startup/Splashstrap.h"
#include "support/ChildGame.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using TestSupport::LiveOpsServer;
using Clock = std::chrono::steady_clock;

#define SKIP_WITHOUT_SERVER()                                                                                \
    if (!LiveOpsServer::Available()) GTEST_SKIP() << LiveOpsServer::SkipMessage

// A server that places this machine in `country`.
LiveOpsServer ServerIn(const std::string& country) {
    return LiveOpsServer(
        {{"geo.json", R"({"ranges": [{"cidr": "127.0.0.0/8", "country": "Somewhere", "countryCode": ")" +
                          country + R"("}]})"}});
}

// The locale the game reads its system language from, for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(name);
        }
        if (locale) ::setenv("LANG", locale, 1);
    }
    ~ScopedLocale() {
        for (const auto& [name, value] : _saved)
            value ? (void)::setenv(name.c_str(), value->c_str(), 1) : (void)::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class Game {
public:
    Game(const TestSupport::TempDataFolder& data, const std::string& url, const std::string& faults = "") {
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = data.Path().string();
        o.liveOps = url;
        o.storeFaults = faults;
        _session = std::make_unique<App::GameSession>(o);
        EXPECT_TRUE(_session->WaitForUi());
        // Past the splash, which lies over the screens until it has faded.
        EXPECT_TRUE(
            PlayUntil([&] { return Composition().Splash() && Composition().Splash()->Faded(); }, 20.0));
    }
    App::GameSession& Session() { return *_session; }
    Startup::GameComposition& Composition() { return _session->Composition(); }
    Integration::IntegrationService& Integration() { return Composition().Integration(); }
    Integration::IAPManager& Iap() { return *Composition().Iap(); }
    Integration::AdsLocationChecker& Gate() { return *Composition().AdsLocation(); }
    Screens::PurchaseSheet& Sheet() { return Composition().Ui()->Purchases(); }
    Platform::KeyValueStore& Prefs() { return Composition().Project().Store(); }
    Screens::StartPanel& Start() { return Composition().Ui()->Panels().GetPanel<Screens::StartPanel>(); }
    Economy::CrystalService& Crystals() { return *Composition().Crystals(); }
    const Platform::ReceiptBook& Book() { return Composition().Store()->Book(); }
    // The run's events delivered to the collector.
    void Deliver() { Composition().LiveOps().DeliverPending(20.0); }

    // Frames a few milliseconds apart in real time (the server's answers take real time) until `done`.
    template <class Done>
    bool PlayUntil(Done done, double seconds = 15.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end) {
            _session->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void Play(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }
    bool StoreSettled() {
        return PlayUntil([&] {
                   return Gate().Inited() && (Iap().IsInitialized() || !Composition().Store()->Available());
               }) &&
               PlayUntil([&] { return Iap().IsInitialized(); }, 3.0);
    }
    // Taps the middle of a control on screen, as a player would.
    void Tap(const Platform::SceneObject& object) {
        _session->Script().Hold(1);
        while (!_session->Script().Done())
            _session->Frame();
        _session->Script().Tap(object.GetComponent<Platform::RectTransform>()->ScreenRect().Center());
        while (!_session->Script().Done())
            _session->Frame();
    }
    // The start screen's no-ads button, then the store sheet's Buy (or Cancel).
    void BuyNoAds(bool buy = true) {
        Composition().Ui()->Panels().Open<Screens::StartPanel>();
        ASSERT_TRUE(PlayUntil([&] { return Start().NoAds().ChildPanel().ActiveInHierarchy(); }, 5.0))
            << "the no-ads offer shows";
        Tap(Start().NoAds().GetButton().Object());
        ASSERT_TRUE(PlayUntil([&] { return Sheet().IsOffer(); }, 5.0)) << "the store's sheet opens";
        Tap((buy ? Sheet().BuyButton() : Sheet().CancelButton()).Object());
    }

private:
    std::unique_ptr<App::GameSession> _session;
};

const char* const NO_ADS_EVENT = "buyed_iap_no_ads";

long EventCount(const LiveOpsServer& server, const std::string& name) {
    const auto stats = server.ReadStats();
    const auto found = stats.byName.find(name);
    return found == stats.byName.end() ? 0 : found->second;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Buying no-ads: interstitials and the banner go at once, rewarded offers stay, "NoAds" is stored, the
// purchase is reported once; a restart keeps it all, and buying again charges nothing and reports nothing.
TEST(PurchasesGameTest, NoAdsBoughtRemovesInterstitialsAndTheBannerForGoodAndIsReportedOnce) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    {
        Game game(data, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        ASSERT_TRUE(game.Gate().IAPEnabled());
        game.Integration().ShowBanner();
        ASSERT_TRUE(game.PlayUntil([&] { return game.Composition().Ui()->Ads().BannerShown(); }, 10.0));
        ASSERT_TRUE(game.PlayUntil(
            [&] {
                return game.Integration().IsAdAvailable(Integration::AdReason::LevelStart) &&
                       game.Integration().IsAdAvailable(Integration::AdReason::CrystalsReward);
            },
            10.0));
        game.BuyNoAds();
        ASSERT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }));
        game.Session().Frame();
        EXPECT_FALSE(game.Composition().Ui()->Ads().BannerShown());
        EXPECT_FALSE(game.Integration().IsBannerAvail());
        EXPECT_FALSE(game.Integration().IsAdAvailable(Integration::AdReason::LevelStart));
        EXPECT_TRUE(game.Integration().IsAdAvailable(Integration::AdReason::CrystalsReward))
            << "rewarded kept";
        EXPECT_FALSE(game.Sheet().IsShown());
        EXPECT_FALSE(game.Start().NoAds().Object().ActiveSelf()) << "the button goes the next frame";
        EXPECT_EQ(game.Prefs().GetInt("NoAds", 0), 1);
        ASSERT_EQ(game.Book().Entries().size(), 1u);
        EXPECT_EQ(game.Book().Entries()[0].state, Platform::ReceiptBook::State::Owned);
        game.Deliver();
    }
    EXPECT_EQ(EventCount(server, NO_ADS_EVENT), 1);
    {
        Game again(data, server.Url());
        ASSERT_TRUE(again.StoreSettled());
        EXPECT_TRUE(again.Integration().NoAds());
        again.Integration().ShowBanner();
        again.Play(1.0);
        EXPECT_FALSE(again.Composition().Ui()->Ads().BannerShown()) << "no banner after a restart";
        EXPECT_FALSE(again.Integration().IsAdAvailable(Integration::AdReason::LevelStart));
        // Bought again: the store knows it is owned; nothing charged, nothing reported.
        again.Iap().InitiatePurchase("no_ads");
        again.Play(0.5);
        EXPECT_EQ(again.Book().Entries().size(), 1u);
        again.Deliver();
    }
    EXPECT_EQ(EventCount(server, NO_ADS_EVENT), 1);
}

// The player's Cancel, a store that cancels and a payment that fails: nothing granted, stored,
// reported or kept, and the offer is there to take again.
TEST(PurchasesGameTest, CancelledAndFailedPurchasesGrantNothing) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* faults;
        bool buy;
    };
    for (const Case& c : {Case{"", false}, Case{"cancel", true}, Case{"fail", true}}) {
        SCOPED_TRACE(std::string(c.faults) + (c.buy ? " buy" : " cancel"));
        TestSupport::TempDataFolder data;
        Game game(data, server.Url(), c.faults);
        ASSERT_TRUE(game.StoreSettled());
        const int crystals = game.Crystals().CollectedCount();
        game.BuyNoAds(c.buy);
        game.Play(1.0);
        EXPECT_FALSE(game.Integration().NoAds());
        EXPECT_EQ(game.Prefs().GetInt("NoAds", 0), 0);
        EXPECT_EQ(game.Prefs().GetInt(NO_ADS_EVENT, 0), 0);
        EXPECT_TRUE(game.Book().Entries().empty());
        EXPECT_EQ(game.Crystals().CollectedCount(), crystals);
        EXPECT_TRUE(game.Start().NoAds().Object().ActiveSelf()) << "still offered";
        game.Deliver();
    }
    EXPECT_EQ(EventCount(server, NO_ADS_EVENT), 0);
}

// A purchase held back for approval completes later in the same run, once.
TEST(PurchasesGameTest, APendingPurchaseCompletesLater) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    Game game(data, server.Url(), "pending");
    ASSERT_TRUE(game.StoreSettled());
    game.BuyNoAds();
    game.Play(0.3);
    EXPECT_FALSE(game.Integration().NoAds()) << "not before its approval";
    EXPECT_TRUE(game.Sheet().IsShown());
    EXPECT_EQ(game.Sheet().Title().GetText(), "Purchase pending");
    ASSERT_EQ(game.Book().Entries().size(), 1u);
    EXPECT_EQ(game.Book().Entries()[0].state, Platform::ReceiptBook::State::Pending);
    EXPECT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }, 15.0));
    EXPECT_EQ(game.Book().Entries()[0].state, Platform::ReceiptBook::State::Owned);
    game.Deliver();
    EXPECT_EQ(EventCount(server, NO_ADS_EVENT), 1);
}

// The game's program, killed between the store's answer and the processing of the purchase: the next
// start processes it exactly once (the crystals counted once, the purchase reported once), and a start
// that is handed the same purchase again (a run killed after the grant) grants nothing more.
class KilledPurchase : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledPurchase, IsProcessedExactlyOnceAtTheNextStart) {
    SKIP_WITHOUT_SERVER();
    const std::string product = GetParam();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    {
        TestSupport::ChildGame child({"--headless", "--frames", "6000", "--log", "--data-dir",
                                      data.Path().string(), "--liveops", server.Url(), "--buy", product,
                                      "--store-faults", "crash-before-finish"});
        ASSERT_TRUE(child.Started());
        const auto status = child.Wait(60.0);
        ASSERT_TRUE(status) << child.Err();
        ASSERT_TRUE(WIFSIGNALED(*status)) << child.Out() << child.Err();
        EXPECT_EQ(WTERMSIG(*status), SIGKILL);
    }
    const std::string journal = ReadFile(data.Path() / Platform::ReceiptBook::FILE_NAME);
    EXPECT_NE(journal.find("\"unfinished\""), std::string::npos) << journal;
    int fresh = 0; // a new player's balance
    {
        TestSupport::TempDataFolder other;
        Game baseline(other, "");
        fresh = baseline.Crystals().CollectedCount();
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The second start finds the journal as a run killed after the grant and before the store heard
        // of it leaves it: the purchase handed over again is not granted again.
        if (start == 2) WriteFile(data.Path() / Platform::ReceiptBook::FILE_NAME, journal);
        Game game(data, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        game.Play(0.5);
        if (product == "no_ads") {
            EXPECT_TRUE(game.Integration().NoAds());
            ASSERT_EQ(game.Book().Entries().size(), 1u);
            EXPECT_EQ(game.Book().Entries()[0].state, Platform::ReceiptBook::State::Owned);
        } else {
            EXPECT_FALSE(game.Integration().NoAds());
            EXPECT_TRUE(game.Book().Entries().empty()) << "a consumable is used up";
            EXPECT_EQ(game.Crystals().CollectedCount(), fresh + 500) << "granted once";
        }
        EXPECT_EQ(game.Prefs().GetInt("buyed_iap_" + product, 0), 1);
        game.Deliver();
    }
    EXPECT_EQ(EventCount(server, "buyed_iap_" + product), 1);
}

INSTANTIATE_TEST_SUITE_P(Products, KilledPurchase, ::testing::Values("no_ads", "crystals_pack"));

// A player whose stored settings are gone (a new installation with the data folder's receipts): the
// kept receipt, confirmed by the server, gives no-ads back; the purchase is not reported again.
TEST(PurchasesGameTest, RestoreFromTheKeptReceiptsGrantsAgainWithoutASecondReport) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    {
        Game game(data, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        game.BuyNoAds();
        ASSERT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }));
        game.Deliver();
    }
    std::filesystem::remove(data.Path() / "prefs.json");
    std::filesystem::remove(data.Path() / "prefs.json.bak");
    {
        Game game(data, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        EXPECT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }, 5.0)) << "restored";
        EXPECT_EQ(game.Prefs().GetInt("NoAds", 0), 1);
        // The menu's restore button, pressed by the player: the store gives the owned receipt again.
        TestSupport::LogCapture log;
        struct DevLines {
            bool was = Platform::Log::DevEnabled();
            DevLines() { Platform::Log::SetDevEnabled(true); }
            ~DevLines() { Platform::Log::SetDevEnabled(was); }
        } devLines;
        auto& menu = game.Composition().Ui()->Panels().Open<Screens::MainPanel>();
        game.Play(0.5);
        ASSERT_TRUE(menu.RestoreButton().Object().ActiveInHierarchy());
        game.Tap(menu.RestoreButton().Object());
        EXPECT_TRUE(log.Has("OnRestored True"));
        EXPECT_TRUE(log.Has("Product has reciept True"));
        game.Deliver();
    }
    EXPECT_EQ(EventCount(server, NO_ADS_EVENT), 1);
}

// Receipts the server did not sign for this device, unaltered, give nothing and are dropped with a
// warning: another device's, one with its signature or its claims changed, one signed under another key.
TEST(PurchasesGameTest, ForgedAndAlteredReceiptsAreRefused) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder bought;
    std::string receipt;
    {
        Game game(bought, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        game.BuyNoAds();
        ASSERT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }));
        receipt = game.Book().Entries().at(0).receipt;
    }
    const std::size_t dot = receipt.rfind('.');
    std::string signature = receipt, claims = receipt;
    signature[dot + 1] = signature[dot + 1] == 'a' ? 'b' : 'a';
    claims[4] = claims[4] == '7' ? '6' : '7';
    const std::string forged = "v1.7b7d." + std::string(64, 'f');
    struct Case {
        const char* what;
        std::string receipt;
        bool sameDevice;
    };
    for (const Case& c :
         {Case{"another device's", receipt, false}, Case{"signature changed", signature, true},
          Case{"claims changed", claims, true}, Case{"forged", forged, true}}) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDataFolder other;
        const TestSupport::TempDataFolder& data = c.sameDevice ? bought : other;
        std::filesystem::remove(data.Path() / "prefs.json");
        std::filesystem::remove(data.Path() / "prefs.json.bak");
        WriteFile(data.Path() / Platform::ReceiptBook::FILE_NAME,
                  Platform::ReceiptBook::Dump(
                      {{"0123456789abcdef", "no_ads", Platform::ReceiptBook::State::Owned, c.receipt}}));
        TestSupport::LogCapture log;
        Game game(data, server.Url());
        ASSERT_TRUE(game.StoreSettled());
        game.Play(0.5);
        EXPECT_FALSE(game.Integration().NoAds());
        EXPECT_TRUE(game.Book().Entries().empty());
        EXPECT_EQ(log.Warnings({"receipt", "refused"}).size(), 1u);
        EXPECT_TRUE(game.Start().NoAds().Object().ActiveSelf()) << "still for sale";
    }
}

// The offer gate: no purchases in the listed country (any case) or on a device set to a listed
// language, nor when the lookup fails (one warning); the no-ads button goes and the game plays on.
TEST(PurchasesGameTest, PurchasesAreOffOnlyForTheListedCountryAndLanguagesAndWhenTheLookupFails) {
    SKIP_WITHOUT_SERVER();
    struct Case {
        const char* country; // "" : the server places nobody
        const char* locale;
        bool offered;
    };
    for (const Case& c :
         {Case{"CN", "en_US.UTF-8", false}, Case{"cn", nullptr, false}, Case{"US", "zh_CN.UTF-8", false},
          Case{"US", "zh_TW", false}, Case{"US", "zh", false}, Case{"DE", "de_DE.UTF-8", true},
          Case{"", "en_GB.UTF-8", false}}) {
        SCOPED_TRACE(std::string(c.country) + " " + (c.locale ? c.locale : "no locale"));
        ScopedLocale locale(c.locale);
        LiveOpsServer server = *c.country ? ServerIn(c.country) : LiveOpsServer();
        ASSERT_TRUE(server.Start());
        TestSupport::TempDataFolder data;
        TestSupport::LogCapture log;
        Game game(data, server.Url());
        ASSERT_TRUE(game.PlayUntil([&] { return game.Gate().Inited(); }));
        EXPECT_EQ(game.Gate().IAPEnabled(), c.offered);
        game.Composition().Ui()->Panels().Open<Screens::StartPanel>();
        game.Play(0.5);
        EXPECT_EQ(game.Start().NoAds().Object().ActiveSelf(), c.offered);
        EXPECT_EQ(game.Start().NoAds().ChildPanel().ActiveSelf(), c.offered);
        EXPECT_EQ(log.Warnings({"debug-iap no connection"}).size(), *c.country ? 0u : 1u);
        if (!*c.country) {
            EXPECT_EQ(log.Warnings({"eolocation"}).size(), 0u) << "one line for the failure";
        }
        EXPECT_TRUE(game.Composition().GameScene()->FlowService().CountersLoaded()) << "the game plays on";
    }
}

// Without a server, or with no network, the desktop store is unavailable and says so; a purchase
// asked for grants nothing and the button is not offered.
TEST(PurchasesGameTest, WithoutAServerTheStoreIsUnavailableAndSaysSo) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "no server");
        TestSupport::TempDataFolder data;
        TestSupport::LogCapture log;
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = data.Path().string();
        o.liveOps = offline ? server.Url() : "";
        o.offline = offline;
        App::GameSession session(o);
        ASSERT_TRUE(session.WaitForUi());
        for (int i = 0; i < 240; ++i)
            session.Frame();
        Startup::GameComposition& game = session.Composition();
        EXPECT_FALSE(game.Store()->Available());
        EXPECT_FALSE(game.Iap()->IsInitialized());
        EXPECT_EQ(log.Warnings({"desktop store: unavailable"}).size(), 1u);
        game.Iap()->InitiatePurchase("no_ads");
        session.Frame();
        EXPECT_FALSE(game.Integration().NoAds());
        EXPECT_FALSE(game.AdsLocation()->IAPEnabled());
        // (Offline, the consent dialog holds the game until it is answered.)
        if (!offline) {
            EXPECT_TRUE(game.GameScene()->FlowService().CountersLoaded());
        }
    }
}

} // namespace
