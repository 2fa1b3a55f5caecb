// Purchases on the real game, headless, against the real live-ops server: the no-ads purchase through
// the start screen's button and the store's sheet (advertisements gone at once and after a restart,
// rewarded offers kept, the analytics event once), cancelled and failed purchases, a run killed between
// the store's answer and the game's processing, restore from the kept receipts, forged and altered
// receipts, the offer gate by country, language and a failed lookup, and the store without a server.
#include "app/GameSession.h"
#include "integration/AdsLocationChecker.h"
#include "integration/IAPManager.h"
#include "integration/IntegrationService.h"
#include "economy/CrystalService.h"
#include "platform/core/SceneObject.h"
#include "platform/services/desktop/DesktopStore.h"
#include "platform/services/desktop/ReceiptBook.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PanelsController.h"
#include "screens/PurchaseSheet.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/NoAdsButton.h"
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
    return LiveOpsServer({{"geo.json", R"({"ranges": [{"cidr": "127.0.0.0/8", "country": "Somewhere", "countryCode": ")" +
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
        EXPECT_TRUE(PlayUntil([&] { return Composition().Splash() && Composition().Splash()->Faded(); }, 20.0));
    }
    App::GameSession& Session() { return *_session; }
    Startup::GameComposition& Composition() { return _session->Composition(); }
    Integration::IntegrationService& Integration() { return Composition().Integration(); }
    Integration::IAPManager& Iap() { return *Composition().Iap(); }
    Integration::AdsLocationChecker& Gate() { return *Composition().AdsLocation(); }
    Screens::PurchaseSheet& Sheet() { return Composition().Ui()->Purchases(); }
    Platform::KeyValueStore& Prefs() { return Composition().Project().Store(); }
    Screens::StartPanel& Start() { return Composition().Ui()->Panels().GetPanel<Screens::StartPanel>(); }

    // Frames a few milliseconds apart in real time (the server's answers take real time) until `done`.
    template <class Done> bool PlayUntil(Done done, double seconds = 15.0) {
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
        return PlayUntil([&] { return Gate().Inited() && (Iap().IsInitialized() || !Composition().Store()->Available()); }) &&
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

TEST(PurchasesGameTest, DebugTap) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ServerIn("US");
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    Game game(data, server.Url());
    ASSERT_TRUE(game.StoreSettled());
    game.BuyNoAds();
    EXPECT_TRUE(game.PlayUntil([&] { return game.Integration().NoAds(); }));
}

} // namespace
