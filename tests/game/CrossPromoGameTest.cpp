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

// The real game headless on the real server, two levels passed (so the start screen opens).
struct Game {
    explicit Game(const std::string& storeUrl) {
        WriteAll(server.DataFolder() / "crosspromo/config.json", Document(storeUrl));
        WriteAll(server.DataFolder() / "crosspromo/videos/tower.mp4",
                 ReadAll(std::filesystem::path(KREVOLT_SOURCE_DIR) / "tests/data/video/testsrc.mp4"));
        EXPECT_TRUE(server.Start());
        Platform::KeyValueStore store(data.Path());
        store.SetInt("levelsPassed", 2);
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

TEST(CrossPromoGameTest, AStoreLinkThatIsNotAWebAddressOpensNothing) {
    SKIP_WITHOUT_SERVER();
    Game game("file:///etc/passwd");
    ASSERT_TRUE(game.PlayFor(30.0, [&] { return game.Banner().IsPlaying(); }));
    game.TapBanner();
    EXPECT_TRUE(game.Browser().Opened().empty());
}

} // namespace
