#include "app/GameSession.h"
#include "crosspromo/CrossPromoCacheController.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/CrossPromoModel.h"
#include "crosspromo/CrossPromoServices.h"
#include "crosspromo/CrossPromoView.h"
#include "platform/core/SceneObject.h"
#include "platform/services/NullBrowser.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/IVideoPlayer.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "support/LiveOpsServer.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using TestSupport::LiveOpsServer;
using Clock = std::chrono::steady_clock;

#define SKIP_WITHOUT_SERVER()                                                                                \
    if (!LiveOpsServer::Available()) GTEST_SKIP() << LiveOpsServer::SkipMessage

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The start screen's feature for players without a variant, with one banner whose store link is
// `storeUrl`.
std::string Document(const std::string& storeUrl) {
    return R"({"crosspromo_mainscreen_android": {"banners": [
        {"package": "com.example.tower", "campaignId": "c", "ad": "a", "playStoreUrl": ")" + storeUrl + R"(",
         "weight": [{"segment": "default", "value": 1}],
         "content": [{"segment": "default", "header": "Tower", "footer": "Stack it", "playButton": "PLAY",
                      "bannerUrl": "/v1/crosspromo/videos/tower.mp4"}]}],
        "minLevelNumber": 1, "impressionLimit": 5, "clickLimit": 2, "repeat": 1}})";
}

// The start screen's feature with the given limits and a banner for each package (each with its own
// copy of the test clip).
std::string LimitedDocument(const std::vector<std::string>& packages, int minLevel, int impressions,
                            int clicks, int repeat) {
    std::string banners;
    for (const std::string& package : packages) {
        if (!banners.empty()) banners += ",";
        banners += R"({"package": ")" + package + R"(", "playStoreUrl": "https://play.example/)" + package +
                   R"(", "weight": [{"segment": "default", "value": 1}],
            "content": [{"segment": "default", "header": "H", "bannerUrl": "/v1/crosspromo/videos/)" +
                   package + R"(.mp4"}]})";
    }
    return R"({"crosspromo_mainscreen_android": {"banners": [)" + banners + R"(], "minLevelNumber": )" +
           std::to_string(minLevel) + R"(, "impressionLimit": )" + std::to_string(impressions) +
           R"(, "clickLimit": )" + std::to_string(clicks) + R"(, "repeat": )" + std::to_string(repeat) + "}}";
}

// The real game headless on the real server, two levels passed (so the start screen opens); the
// server's document is `document` (the one banner of Document(storeUrl) when empty), each of its
// `videos` the test clip.
struct Game {
    explicit Game(const std::string& storeUrl, const std::string& document = "", int levelsPassed = 2,
                  const std::vector<std::string>& videos = {"tower"}) {
        WriteAll(server.DataFolder() / "crosspromo/config.json",
                 document.empty() ? Document(storeUrl) : document);
        for (const std::string& video : videos)
            WriteAll(server.DataFolder() / ("crosspromo/videos/" + video + ".mp4"),
                     ReadAll(std::filesystem::path(KREVOLT_SOURCE_DIR) / "tests/data/video/testsrc.mp4"));
        EXPECT_TRUE(server.Start());
        Platform::KeyValueStore store(data.Path());
        store.SetInt("levelsPassed", levelsPassed);
        store.Flush();
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = data.Path().string();
        o.liveOps = server.Url();
        session = std::make_unique<App::GameSession>(o);
        EXPECT_TRUE(session->WaitForGameScene());
        EXPECT_TRUE(session->WaitForUi());
    }
    // Frames in real time (the downloads and the decoder run beside them) until `done` or `seconds`.
    template <class Done>
    bool PlayFor(double seconds, Done done) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end) {
            session->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    CrossPromo::CrossPromoView& Banner() {
        auto* view = session->Composition().Ui()->Panels().GetPanel<Screens::StartPanel>().CrossPromoBanner();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    Platform::NullBrowser& Browser() { return dynamic_cast<Platform::NullBrowser&>(session->Composition().Browser()); }
    Platform::Vector2 BannerCentre() {
        session->InterfaceAt({}); // lays the interface out first
        return Banner().Container()->GetComponent<Platform::RectTransform>()->ScreenRect().Center();
    }
    // Taps the banner once nothing (the splash going) lies over it.
    void TapBanner() {
        auto topmost = [&] {
            for (const Platform::SceneObject* o = session->InterfaceAt(BannerCentre()); o; o = o->Parent())
                if (o == Banner().Container()) return true;
            return false;
        };
        EXPECT_TRUE(PlayFor(20.0, topmost)) << "the banner is never on top";
        session->Script().Tap(BannerCentre());
        for (int i = 0; i < 6; ++i)
            session->Frame();
    }

    Screens::PanelsController& Panels() { return session->Composition().Ui()->Panels(); }
    CrossPromo::CrossPromoModel& Model() {
        for (const auto& controller : session->Composition().CrossPromo()->Controllers())
            if (controller->View() == &Banner()) return controller->Model();
        ADD_FAILURE() << "no controller for the start screen's banner";
        return session->Composition().CrossPromo()->Controllers().front()->Model();
    }
    // Whether the banner plays once the start screen is open and its video ready (the first time
    // downloaded and prepared, later at once).
    bool PlaysOnOpening() {
        if (!Panels().IsOpen<Screens::StartPanel>()) Panels().Open<Screens::StartPanel>();
        EXPECT_TRUE(PlayFor(30.0, [&] { return Banner().IsReadyToPlay(); })) << "the video is never ready";
        for (int i = 0; i < 10; ++i)
            session->Frame();
        return Banner().IsPlaying();
    }
    void CloseStartScreen() {
        Panels().Close<Screens::StartPanel>();
        for (int i = 0; i < 30; ++i)
            session->Frame();
    }

    LiveOpsServer server;
    TestSupport::TempDataFolder data;
    std::unique_ptr<App::GameSession> session;
};

TEST(CrossPromoGameTest, TheStartScreensBannerPlaysTheServersVideoAndATapOpensTheStorePage) {
    SKIP_WITHOUT_SERVER();
    Game game("https://play.example/store?id=com.example.tower");
    ASSERT_TRUE(game.PlayFor(30.0, [&] { return game.Banner().IsPlaying(); })) << "the banner never played";
    const Platform::IVideoPlayer& player = *game.Banner().VideoPlayer();
    EXPECT_FALSE(player.AudioTrackEnabled());
    const std::uint64_t first = player.Frame().version;
    ASSERT_TRUE(game.PlayFor(10.0, [&] { return player.Frame().version > first + 3; })) << "frames come";
    EXPECT_GT(player.Frame().time, 0.0);

    game.TapBanner();
    EXPECT_EQ(game.Browser().Opened(), (std::vector<std::string>{"https://play.example/store?id=com.example.tower"}));
    EXPECT_TRUE(game.session->Composition().Ui()->Panels().IsOpen<Screens::StartPanel>())
        << "a tap on the banner does not start play";
}

// The feature's limits over the openings of the start screen in one run: the player's level, the
// impressions and clicks of the run on this screen, and every n-th opening.
TEST(CrossPromoGameTest, TheLimitsDecideWhichOpeningsOfTheScreenPlayTheBanner) {
    SKIP_WITHOUT_SERVER();
    struct Case {
        const char* name;
        int minLevel, impressions, clicks, repeat, levelsPassed;
        std::vector<bool> plays; // at each opening
    };
    const Case cases[] = {
        {"level not reached", 3, 9, 9, 1, 2, {false, false}},
        {"level reached", 3, 9, 9, 1, 3, {true, true}},
        {"two impressions", 1, 2, 9, 1, 2, {true, true, false, false}},
        {"every third opening", 1, 9, 9, 3, 2, {false, false, true, false, false, true}},
        {"every opening", 1, 9, 9, 0, 2, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game("", LimitedDocument({"tower"}, c.minLevel, c.impressions, c.clicks, c.repeat),
                  c.levelsPassed);
        for (std::size_t opening = 0; opening < c.plays.size(); ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening + 1));
            EXPECT_EQ(game.PlaysOnOpening(), c.plays[opening]);
            game.CloseStartScreen();
        }
    }
}

// A click counts against the click limit, and the next banner drawn is another game when there is one.
TEST(CrossPromoGameTest, AClickDrawsAnotherGameAndCountsAgainstTheClickLimit) {
    SKIP_WITHOUT_SERVER();
    Game game("", LimitedDocument({"tower", "bridge"}, 1, 9, 1, 1), 2, {"tower", "bridge"});
    ASSERT_TRUE(game.PlaysOnOpening());
    ASSERT_TRUE(game.Model().CurrentData());
    const std::string clicked = game.Model().CurrentData()->PackageName;
    game.TapBanner();
    EXPECT_EQ(game.Browser().Opened(), (std::vector<std::string>{"https://play.example/" + clicked}));
    ASSERT_TRUE(game.Model().CurrentData());
    EXPECT_NE(game.Model().CurrentData()->PackageName, clicked);
    game.CloseStartScreen();
    EXPECT_FALSE(game.PlaysOnOpening()) << "past the click limit";
}

TEST(CrossPromoGameTest, AStoreLinkThatIsNotAWebAddressOpensNothing) {
    SKIP_WITHOUT_SERVER();
    Game game("file:///etc/passwd");
    ASSERT_TRUE(game.PlayFor(30.0, [&] { return game.Banner().IsPlaying(); }));
    game.TapBanner();
    EXPECT_TRUE(game.Browser().Opened().empty());
}

} // namespace
