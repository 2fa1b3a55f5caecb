#include "RenderGame.h"

#include "crosspromo/CrossPromoCacheIndex.h"
#include "crosspromo/CrossPromoStorage.h"
#include "crosspromo/CrossPromoView.h"
#include "platform/core/SceneObject.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/IVideoPlayer.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/elements/CrossPromoBannerLayout.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

const fs::path CLIPS = fs::path(KREVOLT_SOURCE_DIR) / "server/data/crosspromo/videos";

// An address nobody answers; the video is already in the cache, so the banner plays from there.
std::string VideoUrl(const std::string& clip) {
    return "http://127.0.0.1:9/v1/crosspromo/videos/" + clip + ".mp4";
}

std::string Feature(const std::string& key, const std::string& clip, const std::string& header,
                    const std::string& footer) {
    return "\"" + key + R"(": {"banners": [{"package": "com.krevolt.)" + clip +
           R"(", "playStoreUrl": "https://play.example/)" + clip +
           R"(", "weight": [{"segment": "default", "value": 1}], "content": [{"segment": "default", "header": ")" +
           header + R"(", "footer": ")" + footer + R"(", "playButton": "PLAY", "bannerUrl": ")" +
           VideoUrl(clip) +
           R"("}]}], "minLevelNumber": 1, "impressionLimit": 9, "clickLimit": 9, "repeat": 0})";
}

// A player who has seen the game before: the cross-promotion document and both screens' videos kept
// from an earlier run, in the data folder.
void KeepBanners(const fs::path& data) {
    fs::create_directories(data / "cache/crosspromo");
    std::ofstream(data / CrossPromo::CrossPromoStorage::CACHE_PATH)
        << "{" << Feature("crosspromo_mainscreen_android", "tower", "Tower Topple", "Stack it. Drop it.")
        << ", "
        << Feature("crosspromo_revivescreen_android", "cascade", "Cascade Falls", "Let it all come down.")
        << "}";
    CrossPromo::CrossPromoCacheIndex index;
    for (const char* clip : {"tower", "cascade"}) {
        index.etags[VideoUrl(clip)] = "\"kept\"";
        fs::copy_file(CLIPS / (std::string(clip) + ".mp4"),
                      data / "cache/crosspromo" /
                          CrossPromo::CrossPromoCacheIndex::FileNameFor(VideoUrl(clip)));
    }
    std::ofstream(data / "cache/crosspromo" / CrossPromo::CrossPromoCacheIndex::FILE_NAME) << index.Dump();
}

Platform::UiRect RectOf(const Platform::SceneObject& object) {
    return object.GetComponent<Platform::RectTransform>()->ScreenRect();
}

// The first object named `name` under `root`, depth first. The banner's own card is called "Card"
// too: it is skipped.
const Platform::SceneObject* Find(const Platform::SceneObject& root, std::string_view name) {
    for (const Platform::SceneObject* child : root.Children()) {
        if (child->Name() == "CrossPromoBanner") continue;
        if (child->Name() == name) return child;
        if (const Platform::SceneObject* found = Find(*child, name)) return found;
    }
    return nullptr;
}

bool Overlap(const Platform::UiRect& a, const Platform::UiRect& b) {
    return !Platform::UiRect::Intersect(a, b).Empty();
}

class CrossPromoRender : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

// The start and loss screens with their banners playing, a picture from the middle of the clip, written
// out to look at; the loss screen's banner keeps clear of the card, its mark and the top bar's stage
// dots.
TEST_P(CrossPromoRender, TheStartAndLossScreensWithABannerPlaying) {
    const auto [w, h] = GetParam();
    GlWindow gl;
    if (const std::string why = gl.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(4, 340);
    KeepBanners(game.data.Path());
    game.options.levels = true;
    game.Start();
    game.Draw(); // the screen's size is known before the game scene is composed, as in a window
    App::GameSession& session = game.Session();
    session.Composition().DeviceInfo().SetScreenSize(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ASSERT_TRUE(session.WaitForUi());
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();

    // Frames until the banner shows the middle of its clip (the decoder runs beside them).
    auto playToMiddle = [&](CrossPromo::CrossPromoView& banner) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end &&
               !(banner.IsPlaying() && banner.VideoPlayer()->Frame().time >= 1.8 &&
                 banner.VideoPlayer()->Frame().time < 3.5)) {
            // The clip loops: a slow machine that steps past the middle waits for the next round.
            for (int i = 0; i < 6; ++i)
                session.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(banner.IsPlaying()) << "the banner never played";
        EXPECT_GE(banner.VideoPlayer()->Frame().time, 1.8) << "no picture from the clip's middle";
        EXPECT_LT(banner.VideoPlayer()->Frame().time, 3.5);
        game.Draw();
    };

    game.Frames(240); // past the splash: the start screen is up
    ASSERT_TRUE(panels.IsOpen<Screens::StartPanel>());
    CrossPromo::CrossPromoView* start = panels.GetPanel<Screens::StartPanel>().CrossPromoBanner();
    ASSERT_NE(start, nullptr);
    playToMiddle(*start);
    EXPECT_TRUE(game.Save("C-crosspromo-start-" + size + ".png"));

    for (int round = 0; round < 2; ++round)
        for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
            panels.Close(panel);
    game.Frames(40);
    panels.Open<Screens::TopPanel>();
    auto& loose = panels.Open<Screens::LoosePanel>();
    game.Frames(90);
    ASSERT_NE(loose.GetParts().crossPromo, nullptr);
    playToMiddle(*loose.GetParts().crossPromo);
    EXPECT_TRUE(game.Save("C-crosspromo-loose-" + size + ".png"));

    const Platform::UiRect banner =
        Screens::Elements::CrossPromoBannerLayout::Card(*loose.GetParts().crossPromo).ScreenRect();
    const Platform::SceneObject* card = Find(loose.Object(), "Card");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(Overlap(banner, RectOf(*card))) << "the banner lies over the loss card";
    const Platform::SceneObject* mark = Find(*card, "LostMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(Overlap(banner, RectOf(*mark))) << "the banner lies over the card's mark";
    const Platform::SceneObject* dots = Find(panels.GetPanel<Screens::TopPanel>().Object(), "Progress");
    ASSERT_NE(dots, nullptr);
    EXPECT_FALSE(Overlap(banner, RectOf(*dots))) << "the banner lies over the top bar's stage dots";
    EXPECT_GE(banner.x, 0.0f);
    EXPECT_LE(banner.XMax(), static_cast<float>(w));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrossPromoRender,
                         ::testing::Values(std::pair{540, 960}, std::pair{768, 1024}));
