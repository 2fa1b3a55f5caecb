// The FFmpeg video player on real files: preparing, playing, seeking and looping move real decoded
// pictures into the 512 x 512 frame; broken files end in the error event and a warning, never a crash.
#include "platform/video/FfmpegVideoPlayer.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Platform::FfmpegVideoPlayer;
using Platform::VideoFrame;

const fs::path CLIP =
    fs::path(KREVOLT_SOURCE_DIR) / "tests" / "data" / "video" / "testsrc.mp4"; // 2 s, 24 fps

// Ticks the player by `dt` of clock time per step (giving its worker real time between steps) until
// `done` holds or five real seconds have passed.
bool TickUntil(FfmpegVideoPlayer& player, const std::function<bool()>& done, double dt = 1.0 / 60.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        player.Tick(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Plays for `seconds` of clock time, each step waiting until the worker has the due picture ready.
void PlayFor(FfmpegVideoPlayer& player, double seconds) {
    constexpr double dt = 1.0 / 30.0;
    for (double t = 0; t < seconds; t += dt) {
        player.Tick(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How different two pictures are: the mean absolute difference of their bytes.
double Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST(VideoPlayer, PreparesPlaysSeeksAndLoopsOnRealPictures) {
    FfmpegVideoPlayer player;
    int prepared = 0;
    player.OnPrepared.Subscribe([&] { ++prepared; });
    player.OnError.Subscribe([](const std::string& e) { ADD_FAILURE() << e; });
    player.SetSource(CLIP.string());
    player.SetAudioTrackEnabled(false);
    EXPECT_FALSE(player.AudioTrackEnabled());
    player.Prepare();
    ASSERT_TRUE(TickUntil(player, [&] { return player.IsPrepared(); }));
    EXPECT_EQ(prepared, 1);
    EXPECT_NEAR(player.Duration(), 2.0, 0.05);
    const VideoFrame& frame = player.Frame();
    ASSERT_EQ(frame.rgba.size(), 512u * 512u * 4u);
    EXPECT_GT(frame.version, 0u);
    EXPECT_NEAR(frame.time, 0.0, 1e-6);
    const std::vector<std::uint8_t> first = frame.rgba;
    // A real picture: opaque, and not one flat colour.
    EXPECT_EQ(first[3], 255);
    EXPECT_GT(Difference(first, std::vector<std::uint8_t>(first.size(), first[0])), 10.0);

    // Prepared but not playing: the clock stands.
    PlayFor(player, 0.3);
    EXPECT_EQ(player.Time(), 0.0);

    player.Play();
    PlayFor(player, 1.0);
    EXPECT_NEAR(player.Time(), 1.0, 0.15);
    EXPECT_GT(player.FramesShown(), 15u);
    EXPECT_GT(Difference(first, frame.rgba), 1.0) << "the picture moved on";

    player.Pause();
    const double paused = player.Time();
    PlayFor(player, 0.3);
    EXPECT_EQ(player.Time(), paused);

    player.SetTime(1.5);
    ASSERT_TRUE(TickUntil(
        player, [&] { return std::abs(player.Time() - 1.5) < 0.05; }, 0.0));

    // Past the end it starts again from the first picture.
    player.Play();
    PlayFor(player, 0.8);
    EXPECT_LT(player.Time(), 0.6);
    EXPECT_TRUE(player.IsPlaying());

    player.Stop();
    ASSERT_TRUE(TickUntil(
        player, [&] { return frame.time == 0.0; }, 0.0));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(Difference(first, frame.rgba), 0.5) << "back on the first picture";
}

TEST(VideoPlayer, ABrokenFileIsAnErrorEventAndAWarning) {
    TestSupport::TempDataFolder folder;
    const std::string clip = ReadAll(CLIP);
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem; // part of the error
    };
    const std::vector<Case> cases{
        {"empty.mp4", "", "cannot open"},
        {"garbage.mp4", std::string(4096, '\x5a'), "cannot open"},
        {"text.mp4", "{\"not\": \"a video\"}", "cannot open"},
        {"cut.mp4", clip.substr(0, clip.size() / 2), ""}, // cut off, or a picture that does not decode
        {"head.mp4", clip.substr(0, 600), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, c.bytes);
        const std::string path = (folder.Path() / c.name).string();
        TestSupport::LogCapture log;
        FfmpegVideoPlayer player;
        std::string error;
        player.OnError.Subscribe([&](const std::string& e) { error = e; });
        player.SetSource(path);
        player.Prepare();
        player.Play();
        ASSERT_TRUE(TickUntil(
            player, [&] { return !error.empty(); }, 1.0 / 10.0));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_EQ(log.Warnings({"video: ", path, error}).size(), 1u);
        std::string problem;
        EXPECT_FALSE(FfmpegVideoPlayer::Verify(path, problem));
        EXPECT_FALSE(problem.empty());
    }
    // A missing file, and no source at all.
    for (const std::string& path : {(folder.Path() / "missing.mp4").string(), std::string()}) {
        FfmpegVideoPlayer player;
        std::string error;
        player.OnError.Subscribe([&](const std::string& e) { error = e; });
        player.SetSource(path);
        player.Prepare();
        TickUntil(player, [&] { return !error.empty(); });
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string problem;
    EXPECT_TRUE(FfmpegVideoPlayer::Verify(CLIP.string(), problem)) << problem;
}

TEST(VideoPlayer, ANewSourceOrTheEndOfThePlayerStopsItsWorker) {
    FfmpegVideoPlayer player;
    player.SetSource(CLIP.string());
    player.Play(); // prepares on its own
    ASSERT_TRUE(TickUntil(player, [&] { return player.IsPrepared(); }));
    player.SetSource(CLIP.string());
    EXPECT_FALSE(player.IsPrepared());
    player.Prepare();
    ASSERT_TRUE(TickUntil(player, [&] { return player.IsPrepared(); }));
    // Dropped while decoding ahead: joins without waiting for anything.
}

} // namespace
