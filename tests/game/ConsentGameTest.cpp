// The consent check on the real game, headless: against the real live-ops server (a region that needs
// the dialog, nothing leaving the device before the answer, then the answer's events), against a server
// that answers what it is told (a region without the dialog, answers that say nothing, a returning
// player who is not asked), without a network, and the privacy settings changed later.
#include "app/ConsentPilot.h"
#include "app/GameSession.h"
#include "consent/GdprRoot.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/services/desktop/DesktopBrowser.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"
#include "support/FaultServer.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <thread>

namespace {

using TestSupport::FaultServer;
using TestSupport::LiveOpsServer;
using Clock = std::chrono::steady_clock;

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave the helper and the test would go on.
#define SKIP_WITHOUT_SERVER()                                                                                \
    if (!LiveOpsServer::Available()) GTEST_SKIP() << LiveOpsServer::SkipMessage

// A server whose geolocation puts this machine in Germany, which needs the dialog from 16.
LiveOpsServer ConsentRegionServer() {
    return LiveOpsServer({
        {"geo.json", R"({"ranges": [{"cidr": "127.0.0.0/8", "country": "Germany", "countryCode": "DE"}]})"},
        {"consent-regions.json",
         R"({"regions": [{"countryCode": "DE", "dialogType": "gdpr", "minAge": 16}]})"},
    });
}

// An empty `url` gives a run without a server. Sessions given the same data folder see each
// other's stored answers and waiting events, which the tests use to play several starts in a row.
// The folder has to outlive the session, so tests declare it first.
std::unique_ptr<App::GameSession> Game(const TestSupport::TempDataFolder& data, const std::string& url,
                                       bool offline = false) {
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    o.liveOps = url;
    o.offline = offline;
    auto game = std::make_unique<App::GameSession>(o);
    EXPECT_TRUE(game->WaitForGameScene());
    return game;
}

// Frames a few milliseconds apart in real time (the web client's answers take real time) until `done`.
template <class Done>
bool PlayFor(App::GameSession& game, double seconds, Done done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before each frame, so one that already holds runs no frame. Passing
    // a condition that is never true simply plays for the full time.
    while (!done() && Clock::now() < end) {
        game.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more after the loop, so a condition met by the last frame before the deadline
    // still counts as success.
    return done();
}

Consent::GdprRoot& Gdpr(App::GameSession& game) {
    return *game.Composition().Gdpr();
}
Integration::IntegrationService& Integration(App::GameSession& game) {
    return game.Composition().Integration();
}
Platform::LiveOps::OutboxEventAnalytics& Analytics(App::GameSession& game) {
    return game.Composition().LiveOps().EventAnalytics();
}

// Answers the open dialog through its own controls, as the autoplay does.
bool Answer(App::GameSession& game, App::Options::ConsentAnswer answer) {
    App::ConsentPilot pilot(game, answer);
    // The pilot is driven from inside the condition, so it gets its turn before each game frame. A
    // closed dialog alone is not enough: the wait also needs the consent gate open, as the tests
    // read the sharing answers straight afterwards.
    return PlayFor(game, 20.0, [&] {
        pilot.Frame();
        return !Gdpr(game).IsDialogOpen() && Integration(game).IsConsentGateOpen();
    });
}

// Ten minutes of game time with the dialog up: the frames run, the player does not answer.
void LeaveTheDialogUp(App::GameSession& game, float seconds) {
    // Runs without sleeping, so game time passes much faster than real time. 600 seconds become
    // 36000 frames with reports every 600th, 60 rounds in all; 30 seconds give 1800 frames and
    // reports at frames 0, 600 and 1200.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        game.Frame();
        if (i % 600 == 0) {
            // Reports of play meanwhile are not even recorded.
            Integration(game).LevelStart(1, 0);
            Integration(game).SoundSwitchded(true);
        }
    }
}

TEST(ConsentGameTest, NothingLeavesBeforeTheAnswerAndAcceptingSendsWhatCameAfterItOnce) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ConsentRegionServer();
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    auto game = Game(data, server.Url());
    ASSERT_TRUE(PlayFor(*game, 15.0, [&] { return Gdpr(*game).IsDialogOpen(); })) << "no dialog";
    EXPECT_FALSE(Integration(*game).IsConsentGateOpen());
    // The dialog names the age of the region.
    EXPECT_NE(Gdpr(*game).Dialog()->View().privacyPolicyText->GetText().find("16"), std::string::npos);

    LeaveTheDialogUp(*game, 600.0f);
    // Gives the delivery a real chance to send, so that the zero counts below mean there was
    // nothing to send rather than that nobody had tried yet.
    game->Composition().LiveOps().DeliverPending(2.0);
    EXPECT_EQ(Analytics(*game).Outbox().Size(), 0u) << "nothing from before the answer is kept";
    // Sequence numbers start at 1 and grow with each recorded event. Still being at 1 shows that
    // the reports made during the dialog were never recorded, which an empty outbox alone would
    // not prove.
    EXPECT_EQ(Analytics(*game).Outbox().NextSeq(), 1u);
    EXPECT_EQ(server.ReadStats().events, 0);
    // The game flow loads its counters behind the consent gate, so this shows that the game itself
    // is waiting too, not just the analytics.
    EXPECT_FALSE(game->Composition().GameScene()->FlowService().CountersLoaded());

    ASSERT_TRUE(Answer(*game, App::Options::ConsentAnswer::Accept));
    EXPECT_TRUE(Integration(*game).IsShareAnalytics());
    EXPECT_TRUE(Integration(*game).IsAdsShareData());
    // The game opens behind the gate now, and what it reports from here on reaches the collector.
    PlayFor(*game, 5.0, [] { return false; });
    Integration(*game).LevelStart(1, 0);
    game->Composition().LiveOps().DeliverPending(20.0);
    const Platform::EventOutbox& outbox = Analytics(*game).Outbox();
    EXPECT_EQ(outbox.Size(), 0u);
    const LiveOpsServer::Stats stats = server.ReadStats();
    // The next number minus one is how many events were recorded: with a next number of 6, five
    // must have arrived. Fewer would mean a lost event, more a duplicate.
    EXPECT_EQ(stats.events, static_cast<long>(outbox.NextSeq() - 1)) << "each event once";
    EXPECT_EQ(stats.byName.at("Open_Game"), 1);
    EXPECT_GE(stats.byName.at("Level_Start"), 1);
    // This test reports the sound switch only while the dialog is up, so its absence shows that
    // those reports were dropped. Level_Start cannot show that, because it is reported again after
    // the answer.
    EXPECT_EQ(stats.byName.count("Sound_Switched"), 0u) << "reported before the answer";
}

// Three starts share one data folder: one without a server that leaves events waiting, one where
// the player declines, and one that must remember the answer. The inner blocks end each session
// before its files are read or the next session opens them.
TEST(ConsentGameTest, DecliningSendsNothingEver) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ConsentRegionServer();
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    {
        // A run without any server (no one to ask) leaves its events in the outbox.
        auto local = Game(data, "");
        PlayFor(*local, 1.0, [] { return false; });
        EXPECT_FALSE(Gdpr(*local).IsDialogOpen());
    }
    // Opens the outbox file afresh, which proves that the events reached the disk. Without this,
    // the empty outbox expected after declining could pass with nothing ever having waited.
    ASSERT_GT(Platform::EventOutbox(data.Path() / Platform::EventOutbox::FileName).Size(), 0u);
    {
        auto game = Game(data, server.Url());
        ASSERT_TRUE(PlayFor(*game, 15.0, [&] { return Gdpr(*game).IsDialogOpen(); }));
        LeaveTheDialogUp(*game, 30.0f);
        ASSERT_TRUE(Answer(*game, App::Options::ConsentAnswer::Decline));
        EXPECT_FALSE(Integration(*game).IsShareAnalytics());
        EXPECT_FALSE(Integration(*game).IsAdsShareData());
        EXPECT_TRUE(game->Composition().GameScene()->FlowService().CountersLoaded()) << "the game goes on";
        PlayFor(*game, 3.0, [] { return false; });
        Integration(*game).LevelStart(1, 0);
        const std::uint64_t next = Analytics(*game).Outbox().NextSeq();
        game->Composition().LiveOps().DeliverPending(3.0);
        EXPECT_EQ(Analytics(*game).Outbox().NextSeq(), next) << "not even recorded";
        EXPECT_EQ(Analytics(*game).Outbox().Size(), 0u) << "what waited from before is dropped";
    }
    // The next start: no dialog, the stored no, still nothing.
    auto again = Game(data, server.Url());
    PlayFor(*again, 5.0, [] { return false; });
    EXPECT_FALSE(Gdpr(*again).IsDialogOpen());
    EXPECT_FALSE(Integration(*again).IsShareAnalytics());
    again->Composition().LiveOps().DeliverPending(3.0);
    // The same server has served both the declining run and this one, so the zero covers the two
    // together.
    EXPECT_EQ(server.ReadStats().events, 0);
}

TEST(ConsentGameTest, AcceptingSendsNothingFromARunBeforeTheDialog) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server = ConsentRegionServer();
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    {
        auto local = Game(data, ""); // no server to ask: its reports wait in the outbox
        PlayFor(*local, 1.0, [] { return false; });
    }
    ASSERT_GT(Platform::EventOutbox(data.Path() / Platform::EventOutbox::FileName).Size(), 0u);
    auto game = Game(data, server.Url());
    ASSERT_TRUE(PlayFor(*game, 15.0, [&] { return Gdpr(*game).IsDialogOpen(); }));
    // Checked while the dialog is still open: the old events go when the question is asked, not
    // when it is answered, so accepting cannot release events from before it.
    EXPECT_EQ(Analytics(*game).Outbox().Size(), 0u) << "dropped when the player is asked";
    ASSERT_TRUE(Answer(*game, App::Options::ConsentAnswer::Accept));
    PlayFor(*game, 3.0, [] { return false; });
    game->Composition().LiveOps().DeliverPending(20.0);
    EXPECT_EQ(Analytics(*game).Outbox().Size(), 0u);
    EXPECT_EQ(server.ReadStats().byName.at("Open_Game"), 1) << "this run's only";
}

TEST(ConsentGameTest, ARegionWithoutTheDialogSharesAndIsCheckedAgainAtTheNextStart) {
    FaultServer server(FaultServer::Fault::None, R"({"dialogType":"none","minAge":0,"country":"US"})");
    TestSupport::TempDataFolder data;
    // Both passes use the same folder and server. The request count must equal the number of
    // starts, 1 and then 2, which shows that an answer of no dialog is not remembered as settled.
    for (int start = 1; start <= 2; ++start) {
        auto game = Game(data, server.Url());
        ASSERT_TRUE(PlayFor(*game, 10.0, [&] { return Integration(*game).IsConsentGateOpen(); })) << start;
        EXPECT_FALSE(Gdpr(*game).IsDialogOpen());
        EXPECT_TRUE(Integration(*game).IsShareAnalytics());
        EXPECT_TRUE(Integration(*game).IsAdsShareData());
        // The check below opens a second store on the same folder and sees only what is on disk,
        // so the game's own store is flushed first. A result of -1 there is the default, meaning
        // the key was never written.
        game->Composition().Project().Store().Flush();
        EXPECT_EQ(Platform::KeyValueStore(data.Path()).GetInt("DialogShown", -1), -1);
        EXPECT_EQ(server.RequestsTo("GET /v1/consent"), start);
    }
}

// Each row is a different way of getting no usable answer, and all must end in the strictest
// outcome: dialog shown, gate closed, nothing shared. The first row offers an age of 13 without a
// dialog type, and the dialog must still say 16.
TEST(ConsentGameTest, AnswersThatSayNothingAndNoNetworkShowTheDialogForSixteen) {
    struct Case {
        const char* name;
        FaultServer::Fault fault;
        const char* body;
        bool offline;
    } cases[] = {
        {"no dialogType", FaultServer::Fault::None, R"({"minAge":13,"country":"DK"})", false},
        {"garbage", FaultServer::Fault::Garbage, "{}", false},
        {"server error", FaultServer::Fault::ServerError, "{}", false},
        {"no network", FaultServer::Fault::None, "{}", true},
        {"server down", FaultServer::Fault::None, "{}", false},
    };
    for (const Case& c : cases) {
        FaultServer server(c.fault, c.body);
        std::string url = server.Url();
        // The string_view makes this compare the text; two plain character pointers would compare
        // addresses.
        if (std::string_view(c.name) == "server down") {
            // A port nobody listens on any more: every request is refused.
            FaultServer gone(FaultServer::Fault::None);
            // The address is copied into `url`, which outlives `gone`; the server itself ends with
            // this block, before the game starts.
            url = gone.Url();
        }
        TestSupport::TempDataFolder data;
        // Created before the game so that warnings logged during startup are caught as well.
        TestSupport::LogCapture log;
        auto game = Game(data, url, c.offline);
        ASSERT_TRUE(PlayFor(*game, 15.0, [&] { return Gdpr(*game).IsDialogOpen(); })) << c.name;
        EXPECT_FALSE(Integration(*game).IsConsentGateOpen()) << c.name;
        EXPECT_FALSE(Integration(*game).IsShareAnalytics()) << c.name;
        const std::string policy = Gdpr(*game).Dialog()->View().privacyPolicyText->GetText();
        EXPECT_NE(policy.find("16"), std::string::npos) << c.name << ": " << policy;
        // The policy text carries an <age> placeholder, so finding 16 is not enough: no unreplaced
        // placeholder may be left.
        EXPECT_EQ(policy.find("<age>"), std::string::npos) << c.name;
        // What was wrong is said, naming the check's address; the game plays on behind the dialog.
        const auto lines = log.Warnings({"consent:"});
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines.front().find("/v1/consent"), std::string::npos) << c.name << ": " << lines.front();
        // Another second of play makes sure that the dialog stays up and that a late event upload
        // would have had time to show.
        PlayFor(*game, 1.0, [] { return false; });
        EXPECT_TRUE(Gdpr(*game).IsDialogOpen()) << c.name;
        EXPECT_EQ(server.RequestsTo("POST /v1/events"), 0) << c.name;
    }
}

TEST(ConsentGameTest, AReturningPlayerIsNotAskedAndGetsTheStoredAnswers) {
    // This answer would call for the dialog if the game asked, so a missing dialog can only come
    // from the stored answers. The request count at the end confirms that the question was never
    // sent.
    FaultServer server(FaultServer::Fault::None, R"({"dialogType":"gdpr","minAge":16,"country":"DE"})");
    TestSupport::TempDataFolder data;
    {
        Platform::KeyValueStore store(data.Path());
        for (const auto& [key, value] : {std::pair{"FirstRun", 1},
                                         {"DialogShown", 1},
                                         {"AcceptPrivacyPolicy", 1},
                                         {"ShareAdvertisementData", 0},
                                         {"ShareAnalyticsAndSupportData", 1}})
            store.SetInt(key, value);
        // The game opens its own store on this folder, so the values must be on disk before it
        // starts.
        store.Flush();
    }
    auto game = Game(data, server.Url());
    // The answers are there before the first frame.
    EXPECT_TRUE(Integration(*game).IsConsentGateOpen());
    // The two stored answers differ on purpose, analytics 1 and advertisement 0, so mixing up the
    // keys would fail one of these two checks.
    EXPECT_TRUE(Integration(*game).IsShareAnalytics());
    EXPECT_FALSE(Integration(*game).IsAdsShareData());
    PlayFor(*game, 3.0, [] { return false; });
    EXPECT_FALSE(Gdpr(*game).IsDialogOpen());
    EXPECT_EQ(server.RequestsTo("GET /v1/consent"), 0);
}

// A player who accepted both, on the start screen (past the first level).
std::unique_ptr<App::GameSession> ReturningOnTheStartScreen(const TestSupport::TempDataFolder& data) {
    {
        Platform::KeyValueStore store(data.Path());
        for (const auto& [key, value] : {std::pair{"FirstRun", 1},
                                         {"DialogShown", 1},
                                         {"AcceptPrivacyPolicy", 1},
                                         {"ShareAdvertisementData", 1},
                                         {"ShareAnalyticsAndSupportData", 1},
                                         {"levelsPassed", 2}})
            store.SetInt(key, value);
        store.Flush();
    }
    // No server is needed: the stored answers settle consent, and two passed levels bring the game
    // to the start screen.
    auto game = Game(data, "");
    EXPECT_TRUE(game->WaitForUi(600));
    return game;
}

TEST(ConsentGameTest, PrivacySettingsAskBeforeTurningSharingOffAndSwitchTheAnswersAtOnce) {
    TestSupport::TempDataFolder data;
    auto game = ReturningOnTheStartScreen(data);
    Screens::PanelsController& panels = game->Composition().Ui()->Panels();
    PlayFor(*game, 2.0, [&] { return panels.IsOpen<Screens::StartPanel>(); });
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    // Lets the start screen settle for 120 frames before its privacy button is examined.
    for (int i = 0; i < 120; ++i)
        game->Frame();
    Screens::StartPanel& start = panels.GetPanel<Screens::StartPanel>();
    ASSERT_TRUE(start.GdprSwitch().Object().ActiveInHierarchy()) << "the privacy button shows once answered";

    start.GdprSwitch().SetIsOn(true); // the privacy button
    game->Frame();
    Consent::PrivacySettingsWindowController* window = Gdpr(*game).SettingsWindow();
    ASSERT_TRUE(window && window->IsShown());
    EXPECT_FALSE(panels.IsOpen<Screens::StartPanel>()) << "the window takes the screen's place";
    const Consent::PrivacySettingsWindowView& view = window->View();
    EXPECT_TRUE(view.advertisementToggle->IsOn());
    EXPECT_TRUE(view.analyticsToggle->IsOn());

    // One switch off: saving asks first, and nothing changes until confirmed.
    view.analyticsToggle->SetIsOn(false);
    view.saveMyChoicesButton->Click();
    EXPECT_TRUE(view.confirmationScreen->ActiveSelf());
    // Opening the confirmation must not apply anything yet. The test backs out once first, to show
    // that the choices window survives it, and then saves and confirms.
    EXPECT_TRUE(Integration(*game).IsShareAnalytics());
    view.backToChoicesButton->Click();
    EXPECT_FALSE(view.confirmationScreen->ActiveSelf());
    EXPECT_TRUE(window->IsShown());
    view.saveMyChoicesButton->Click();
    view.confirmChangesButton->Click();
    EXPECT_FALSE(Integration(*game).IsShareAnalytics()) << "at once";
    EXPECT_TRUE(Integration(*game).IsAdsShareData());
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(game->Composition().Project().Store().GetInt("ShareAnalyticsAndSupportData", -1), 0);
    // The number is taken before the report, so an unchanged value shows that the event was
    // refused at recording and not merely held back from sending.
    const auto before = Analytics(*game).Outbox().NextSeq();
    Integration(*game).LevelStart(3, 0);
    EXPECT_EQ(Analytics(*game).Outbox().NextSeq(), before) << "a no records nothing more";
    for (int i = 0; i < 60; ++i)
        game->Frame();
    EXPECT_TRUE(panels.IsOpen<Screens::StartPanel>()) << "back on the start screen";

    // Both on again: saved without asking.
    start.GdprSwitch().SetIsOn(true);
    game->Frame();
    // `view` still refers to the window from the first opening, so this relies on the same window
    // being shown again. Turning a switch on needs no confirmation, so one click saves it.
    view.analyticsToggle->SetIsOn(true);
    view.saveMyChoicesButton->Click();
    EXPECT_FALSE(view.confirmationScreen->ActiveSelf());
    EXPECT_TRUE(Integration(*game).IsShareAnalytics());
    // Back without saving changes nothing.
    start.GdprSwitch().SetIsOn(true);
    for (int i = 0; i < 60; ++i)
        game->Frame();
    if (window->IsShown()) {
        // The switch changes the view alone; leaving through the back button must discard it, so
        // the stored yes for advertisement still holds.
        view.advertisementToggle->SetIsOn(false);
        view.backToSettingsButton->Click();
        EXPECT_TRUE(Integration(*game).IsAdsShareData());
    }
}

TEST(ConsentGameTest, TheDialogsLinksOpenInTheBrowserAndConfirmWaitsForThePolicy) {
    FaultServer server(FaultServer::Fault::None, "{}");
    TestSupport::TempDataFolder data;
    // Runs offline, so the consent check gets no answer and falls back to showing the dialog.
    auto game = Game(data, server.Url(), true);
    ASSERT_TRUE(PlayFor(*game, 10.0, [&] { return Gdpr(*game).IsDialogOpen(); }));
    const Consent::GdprInterfaceView view = Gdpr(*game).Dialog()->View();
    EXPECT_FALSE(view.confirmButton->IsInteractable());
    EXPECT_FALSE(view.learnMoreButton->IsInteractable());
    // A disabled button must ignore the click. If it did not, the dialog would close without the
    // policy having been accepted.
    view.confirmButton->Click();
    EXPECT_TRUE(Gdpr(*game).IsDialogOpen()) << "not before the policy is accepted";
    view.acceptPrivacyPolicyToggle->SetIsOn(true);
    EXPECT_TRUE(view.confirmButton->IsInteractable());

    view.privacyPolicyButton->Click();
    view.advertisementPartnersButton->Click();
    EXPECT_FALSE(view.mainBlock->ActiveSelf());
    EXPECT_TRUE(view.advertisementPartnersList->ActiveSelf());
    EXPECT_NE(view.advertisementPartnersText->GetText().find("<link=\"https://"), std::string::npos);
    view.closePartnersButton->Click();
    EXPECT_TRUE(view.mainBlock->ActiveSelf());
    // Two buttons were clicked but one address is expected: the policy opens in the browser, while
    // the partner list opens inside the dialog in place of its main block.
    const auto& opened = game->Composition().Browser().Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://krevolt.example/privacy");
    EXPECT_NE(view.welcomeText->GetText().find("Krevolt"), std::string::npos);
}

TEST(ConsentGameTest, AFreshInstallIsAFirstStartAndAnExistingOneIsNot) {
    FaultServer server(FaultServer::Fault::None, R"({"dialogType":"none","minAge":0,"country":"US"})");
    for (const bool existing : {false, true}) {
        // A new folder for each pass, otherwise the FirstRun value written by the fresh install
        // would turn the second pass into an existing one by itself.
        TestSupport::TempDataFolder data;
        if (existing) {
            Platform::KeyValueStore store(data.Path());
            store.SetInt("FirstRun", 1);
            store.Flush();
        }
        auto game = Game(data, server.Url());
        ASSERT_TRUE(PlayFor(*game, 10.0,
                            [&] { return game->Composition().GameScene()->FlowService().CountersLoaded(); }));
        // FirstRun is 1 in the store at the end of both passes, so the first start must be judged
        // from what was there before it is written. The fresh pass gives a first start and 0 for
        // IsRateUsUpdateUser, the existing one no first start and 1; the default of -1 tells a
        // missing key from a stored 0.
        EXPECT_EQ(game->Composition().Project().FirstStart().IsFirstStart(), !existing);
        EXPECT_EQ(game->Composition().Project().Store().GetInt("IsRateUsUpdateUser", -1), existing ? 1 : 0);
        EXPECT_EQ(game->Composition().Project().Store().GetInt("FirstRun", -1), 1);
    }
}

} // namespace
