#include "app/GameSession.h"
#include "integration/IntegrationService.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/curl/CurlHttpClient.h"
#include "platform/services/desktop/DocumentRemoteConfig.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "remote/GameRemoteConfig.h"
#include "remote/RemoteSettingsHandler.h"
#include "startup/LiveOpsServices.h"
#include "support/ChildGame.h"
#include "support/FaultServer.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

namespace {

using TestSupport::FaultServer;
using TestSupport::LiveOpsServer;
using Clock = std::chrono::steady_clock;

#define SKIP_WITHOUT_SERVER()                                                                                \
    if (!LiveOpsServer::Available()) GTEST_SKIP() << LiveOpsServer::SkipMessage

// The real game, headless, connected to `url`, on `data`.
std::unique_ptr<App::GameSession> Game(const TestSupport::TempDataFolder& data, const std::string& url) {
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    o.liveOps = url;
    auto game = std::make_unique<App::GameSession>(o);
    EXPECT_TRUE(game->WaitForGameScene());
    return game;
}

// Frames in real time (a few milliseconds apart) until `done` or `seconds` pass; the frames run.
template <class Done>
int PlayFor(App::GameSession& game, double seconds, Done done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && Clock::now() < end) {
        game.Frame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
}

Platform::LiveOps::OutboxEventAnalytics& Analytics(App::GameSession& game) {
    return game.Composition().LiveOps().EventAnalytics();
}

TEST(LiveOpsGameTest, TheServersValuesAndConfigurationAreAppliedInTheGame) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server({
        {"remote-settings.json",
         R"({"values": {"payCrystalsAmount": 321, "interstageDelay": 3.5, "levelsWithRate": "4,8"},
             "variants": {"B": {"dominosLeftCount": 2}, "control": {"dominosLeftCount": 0}}})"},
        {"remote-config.json",
         R"({"fields": {"inter_cooldown": 77, "CrossPromoFeature": "main"}, "variants": {"B": {"rewarded_cooldown": 88}}})"},
        {"ab-groups.json",
         R"({"experiment": "t", "groups": [{"name": "control", "weight": 0}, {"name": "B", "weight": 100}]})"},
    });
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    auto game = Game(data, server.Url());
    const Remote::RemoteSettingsHandler& remote = game->Composition().RemoteSettings();
    const Remote::GameRemoteConfig& config = game->Composition().LiveOps().RemoteConfig();
    PlayFor(*game, 20.0, [&] { return remote.PayCrystalsAmount() == 321 && config.Initialized(); });
    EXPECT_EQ(remote.PayCrystalsAmount(), 321);
    EXPECT_FLOAT_EQ(remote.InterstageDelay(), 3.5f);
    EXPECT_EQ(remote.DominosLeftCount(), 2) << "the group's variant";
    EXPECT_EQ(remote.ABTestGroup(), "B");
    EXPECT_EQ(remote.LevelsWithRate(), (Remote::RemoteSettingsHandler::IntList{4, 8}));
    EXPECT_TRUE(config.Initialized());
    EXPECT_FLOAT_EQ(config.InterCooldown(), 77.0f);
    EXPECT_FLOAT_EQ(config.RewardedCooldown(), 88.0f);
    EXPECT_EQ(config.ABGroupName(), "B");
    EXPECT_EQ(config.CrossPromoFeature(), "main");
    EXPECT_TRUE(game->Composition().RemoteSettings().ABTestGroup() == config.ABGroupName());

    // The group is reported once, and the game's reports reach the collector.
    auto& analytics = Analytics(*game);
    PlayFor(*game, 20.0, [&] { return analytics.Outbox().Size() == 0 && analytics.Delivered() >= 4; });
    LiveOpsServer::Stats stats = server.ReadStats();
    EXPECT_EQ(stats.byName["segments"], 1);
    EXPECT_EQ(stats.byName["Open_Game"], 1);
    EXPECT_EQ(stats.devices, 1);

    // A new run starts on the values the server gave, before it answers again.
    game.reset();
    server.Stop();
    auto offline = Game(data, server.Url());
    EXPECT_EQ(offline->Composition().RemoteSettings().PayCrystalsAmount(), 321);
    EXPECT_FLOAT_EQ(offline->Composition().LiveOps().RemoteConfig().InterCooldown(), 77.0f);
}

TEST(LiveOpsGameTest, TheOutboxDeliversEveryEventOnceThroughAServerThatComesAndGoes) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server;
    ASSERT_TRUE(server.Start());
    const int port = server.Port();
    const std::string url = server.Url();
    server.Stop();

    // Down at the start.
    TestSupport::TempDataFolder data;
    auto game = Game(data, url);
    auto& analytics = Analytics(*game);
    Integration::IntegrationService& integration = game->Composition().Integration();
    for (int i = 0; i < 150; ++i)
        integration.LevelStart(i, 10 * i);
    PlayFor(*game, 3.0, [] { return false; });
    EXPECT_GE(analytics.Outbox().Size(), 150u);
    EXPECT_EQ(analytics.Delivered(), 0u);

    ASSERT_TRUE(server.Start(port));
    PlayFor(*game, 60.0, [&] { return analytics.Outbox().Size() == 0; });
    ASSERT_EQ(analytics.Outbox().Size(), 0u) << "delivered once the server is up";
    EXPECT_EQ(server.ReadStats().events, static_cast<long>(analytics.Outbox().NextSeq() - 1));

    // Down in mid-run, with a batch under way, and back.
    for (int i = 0; i < 400; ++i)
        integration.LevelStart(i, i);
    PlayFor(*game, 0.5, [&] { return analytics.BatchInFlight(); });
    server.Stop();
    for (int i = 0; i < 100; ++i)
        integration.RestartPressed(i, 0, 0, 0);
    PlayFor(*game, 3.0, [] { return false; });
    EXPECT_GT(analytics.Outbox().Size(), 0u) << "kept while the server is away";
    // Gone from this process too: the outbox is taken up by the next run.
    const std::uint64_t given = analytics.Outbox().NextSeq() - 1;
    game.reset();
    ASSERT_TRUE(server.Start(port));
    auto next = Game(data, url);
    auto& nextAnalytics = Analytics(*next);
    PlayFor(*next, 60.0,
            [&] { return nextAnalytics.Outbox().Size() == 0 && nextAnalytics.Outbox().NextSeq() > given; });
    ASSERT_EQ(nextAnalytics.Outbox().Size(), 0u);
    PlayFor(*next, 2.0, [] { return false; });
    LiveOpsServer::Stats stats = server.ReadStats();
    // Every number given out stands for one stored event: none lost, none stored twice.
    EXPECT_EQ(stats.events,
              static_cast<long>(nextAnalytics.Outbox().NextSeq() - 1 - nextAnalytics.Outbox().Size()));
    EXPECT_EQ(stats.byName["Restart_pressed"], 100);
    EXPECT_EQ(stats.byName["Level_Start"], 150 + 400 + stats.byName["Open_Game"]);
    EXPECT_EQ(stats.devices, 1);
}

// A server that misbehaves: the game plays on, keeps the last good values and every event, and says
// what is wrong once per fault however often it tries again.
class LiveOpsFaultTest : public ::testing::TestWithParam<FaultServer::Fault> {};

TEST_P(LiveOpsFaultTest, TheGamePlaysOnWithTheLastGoodValuesAndLosesNothing) {
    FaultServer server(GetParam(),
                       R"({"group":"B","values":{"payCrystalsAmount":321},"fields":{"inter_cooldown":77}})");
    TestSupport::TempDataFolder data;
    data.Write(Platform::FileRemoteSettings::CACHE_FILE_NAME, R"({"payCrystalsAmount":321})");
    data.Write(Platform::DocumentRemoteConfig::CacheFileName, R"({"inter_cooldown":77})");
    TestSupport::LogCapture log;
    auto game = Game(data, server.Url());
    auto& analytics = Analytics(*game);
    for (int i = 0; i < 30; ++i)
        game->Composition().Integration().LevelStart(i, i);
    const std::uint64_t reported = analytics.Outbox().NextSeq() - 1;
    // No frame waits for the server: the slow one takes 5 s to answer, a frame far less even on a loaded
    // machine. (The longest frame, not a frame rate, so a busy machine does not fail the test.)
    double longestFrame = 0;
    const auto end = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < end) {
        const auto before = Clock::now();
        game->Frame();
        longestFrame = std::max(longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(longestFrame, 2.5) << "a frame waited while the server took its time";
    EXPECT_GT(server.Answered(), 2) << "the game asked";

    EXPECT_EQ(game->Composition().RemoteSettings().PayCrystalsAmount(), 321);
    EXPECT_FLOAT_EQ(game->Composition().LiveOps().RemoteConfig().InterCooldown(), 77.0f);
    EXPECT_EQ(analytics.Delivered(), 0u);
    EXPECT_GE(analytics.Outbox().Size(), reported) << "no event given up";
    for (const char* source : {"remote settings:", "remote config:", "analytics: cannot deliver"}) {
        const auto lines = log.Warnings({source});
        if (GetParam() == FaultServer::Fault::Slow && std::string(source) == "remote settings:") {
            // The slow answer is a good one: taken, nothing to report.
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_LE(lines.size(), 1u) << source << (lines.empty() ? "" : "\n" + lines.front());
        if (GetParam() != FaultServer::Fault::Slow) {
            EXPECT_EQ(lines.size(), 1u) << source;
        }
    }
}

std::string FaultName(const ::testing::TestParamInfo<FaultServer::Fault>& info) {
    static const char* names[] = {"None", "Slow", "ServerError", "Garbage", "Truncated", "WrongContentType",
                                  "Huge", "Hang"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, LiveOpsFaultTest,
                         ::testing::Values(FaultServer::Fault::Slow, FaultServer::Fault::ServerError,
                                           FaultServer::Fault::Garbage, FaultServer::Fault::Truncated,
                                           FaultServer::Fault::WrongContentType, FaultServer::Fault::Huge),
                         FaultName);

TEST(LiveOpsGameTest, NothingLeavesTheDeviceBeforeTheConsentGateAllowsAnalytics) {
    TestSupport::TempDataFolder data;
    {
        // A run without a server leaves its events in the outbox.
        auto first = Game(data, "");
        PlayFor(*first, 0.5, [] { return false; });
    }
    ASSERT_GT(Platform::EventOutbox(data.Path() / Platform::EventOutbox::FileName).Size(), 0u);
    FaultServer server(FaultServer::Fault::None, R"({"stored":0,"duplicates":0,"rejected":[]})");
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    o.liveOps = server.Url();
    App::GameSession game(o);
    // A consent screen waiting for its answer holds the gate from the first frame on.
    game.Composition().Integration().HoldConsentGate();
    PlayFor(game, 4.0, [] { return false; });
    EXPECT_EQ(server.RequestsTo("POST /v1/events"), 0);
    const std::size_t held = Analytics(game).Outbox().Size();
    game.Composition().Integration().LevelStart(1, 0);
    EXPECT_EQ(Analytics(game).Outbox().Size(), held) << "not even recorded";
    game.Composition().Integration().AnalyticsSharingAnswered(true);
    PlayFor(game, 10.0, [&] { return Analytics(game).Outbox().Size() == 0; });
    EXPECT_GE(server.RequestsTo("POST /v1/events"), 1);
    EXPECT_EQ(Analytics(game).Outbox().Size(), 0u);
}

std::string FindChromium() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

// One request to the server, waited for on this thread (the client answers through the dispatcher).
Platform::HttpResponse SendAndWait(Platform::HttpRequest::Method method, const std::string& url,
                                   Platform::HttpHeaders headers) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient client(dispatcher);
    Platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = std::move(headers);
    request.headers.emplace_back("Content-Type", "application/json");
    std::optional<Platform::HttpResponse> answer;
    client.Send(std::move(request), [&](const Platform::HttpResponse& r) { answer = r; });
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!answer && Clock::now() < end) {
        dispatcher.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answer.value_or(Platform::HttpResponse{});
}

// The dashboard of what the server holds, as a browser draws it, into `picture`; false with the reason
// in `problem` when no browser is installed or it drew nothing.
bool ScreenshotDashboard(const LiveOpsServer& server, const std::filesystem::path& picture,
                         std::string& problem) {
    const std::string chromium = FindChromium();
    if (chromium.empty()) {
        problem = "chromium is not installed (scripts/install-deps --with-render-tests)";
        return false;
    }
    const auto link =
        SendAndWait(Platform::HttpRequest::Method::Post, server.Url() + "/v1/admin/dashboard-link",
                    {{"Authorization", "Bearer " + server.AdminToken()}});
    if (!link.Ok()) {
        problem = "no dashboard link: " + link.Describe();
        return false;
    }
    const std::string url = server.Url() + nlohmann::json::parse(link.body)["path"].get<std::string>();
    TestSupport::TempDataFolder profile;
    std::filesystem::remove(picture);
    // Every argument is this test's own (a loopback address and temporary paths), quoted for the shell.
    std::string command = "'" + chromium + "'" + (::geteuid() == 0 ? " --no-sandbox" : "") +
                          " --headless --disable-gpu --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --hide-scrollbars"
                          " --user-data-dir='" +
                          profile.Path().string() + "' --window-size=1280,1500 --screenshot='" +
                          picture.string() + "' '" + url + "' >'" +
                          (profile.Path() / "chromium.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(picture)) {
        problem = "chromium drew nothing: " + command;
        return false;
    }
    return true;
}

// Twelve levels of the real game reported to the real server; then the dashboard drawn from them.
TEST(LiveOpsGameTest, AHeadlessAutoplayReportsItsLevelsToTheServer) {
    SKIP_WITHOUT_SERVER();
    LiveOpsServer server;
    ASSERT_TRUE(server.Start());
    TestSupport::TempDataFolder data;
    TestSupport::ChildGame game({"--headless", "--autoplay", "12", "--seed", "7", "--data-dir",
                                 data.Path().string(), "--liveops", server.Url()});
    ASSERT_TRUE(game.Started());
    const auto status = game.Wait(600.0);
    ASSERT_TRUE(status) << "the autoplay did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Err();
    LiveOpsServer::Stats stats = server.ReadStats();
    EXPECT_EQ(stats.byName["Open_Game"], 1);
    EXPECT_GE(stats.byName["Level_Start"], 12);
    EXPECT_GE(stats.byName["Level_End"] + stats.byName["Game_over"], 12) << game.Out();
    // Nothing is left behind: the run waited for the collector's answers before it ended.
    const Platform::EventOutbox outbox(data.Path() / Platform::EventOutbox::FileName);
    EXPECT_EQ(outbox.Size(), 0u);
    EXPECT_EQ(stats.events, static_cast<long>(outbox.NextSeq() - 1)) << "every event of the run";
    // One player, one session: what was reported before the game scene is the run's session too.
    const auto page = SendAndWait(Platform::HttpRequest::Method::Get, server.Url() + "/v1/admin/dashboard",
                                  {{"Authorization", "Bearer " + server.AdminToken()}});
    ASSERT_TRUE(page.Ok()) << page.Describe();
    EXPECT_NE(page.body.find("<b>1</b><span>players</span>"), std::string::npos);
    EXPECT_NE(page.body.find("<b>1</b><span>sessions</span>"), std::string::npos);

    // Beside the test program, where the render tests leave their pictures too.
    std::error_code ec;
    const std::filesystem::path picture =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "liveops_dashboard_autoplay.png";
    std::string problem;
    if (!ScreenshotDashboard(server, picture, problem)) {
        std::printf("dashboard not drawn: %s\n", problem.c_str());
        EXPECT_TRUE(FindChromium().empty()) << problem;
        return;
    }
    EXPECT_GT(std::filesystem::file_size(picture), 30000u)
        << "a page with charts, not a blank or an error page";
    std::printf("dashboard screenshot: %s\n", picture.c_str());
}

} // namespace
