/*
 * Checks that a recorder asks its writer callback for numbered pictures on a fixed grid of game
 * time, and that it goes quiet after a failure. Each test feeds AfterFrame with hand-made times
 * and reads the outcome from the callback and from Written().
 */
#include "app/FrameRecorder.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using App::FrameRecorder;

TEST(FrameRecorderTest, WritesAFrameAtEachMarkOfGameTime) {
    TestSupport::TempDataFolder data;
    std::vector<std::string> saved;
    FrameRecorder recorder(data.Path() / "shots" / "session", 2.0f, [&](const std::string& path) {
        saved.push_back(std::filesystem::path(path).filename().string());
        return true;
    });
    ASSERT_TRUE(recorder.Ready());
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "shots" / "session")) << "made with its parents";
    // Frames of 1/60 s for 7 s: the first at once, then one at each 2 s mark, none twice.
    for (int frame = 0; frame <= 7 * 60; ++frame)
        recorder.AfterFrame(frame / 60.0);
    EXPECT_EQ(saved, (std::vector<std::string>{"frame-0000.png", "frame-0001.png", "frame-0002.png",
                                               "frame-0003.png"}));
    // A stall over several marks writes one frame and keeps the grid.
    recorder.AfterFrame(13.5);
    // The marks at 8, 10 and 12 s went by in the stall, so 13.5 writes one frame and the next mark
    // is 14, not 15.5: 4 + 1 + 0 + 1 = 6.
    recorder.AfterFrame(13.6);
    recorder.AfterFrame(14.0);
    EXPECT_EQ(recorder.Written(), 6);
}

TEST(FrameRecorderTest, AFolderThatCannotBeMadeOrAFrameThatCannotBeWrittenStopsTheFrames) {
    TestSupport::TempDataFolder data;
    const std::filesystem::path file = data.Path() / "a-file";
    std::ofstream(file) << "not a folder";
    int calls = 0;
    // The parent is a plain file, so no folder can be created under it.
    FrameRecorder blocked(file / "shots", 1.0f, [&](const std::string&) { return ++calls, true; });
    EXPECT_FALSE(blocked.Ready());
    blocked.AfterFrame(0.0);
    EXPECT_EQ(calls, 0);

    FrameRecorder failing(data.Path() / "shots", 1.0f, [&](const std::string&) { return ++calls, false; });
    ASSERT_TRUE(failing.Ready());
    failing.AfterFrame(0.0);
    failing.AfterFrame(5.0);
    EXPECT_EQ(calls, 1) << "one failed write, then no more tries";
    EXPECT_EQ(failing.Written(), 0);
}

} // namespace
