/*
 * Checks pointer state within and between frames, and the scripted pointer that plays press, move,
 * hold and release steps into it. A script is built by chaining steps, then each Advance begins
 * one pointer frame and applies that frame's input. Pressed and released flags live for a single
 * frame, so Play copies the state after each Advance and the tests compare the records. The
 * Pointer tests call BeginFrame by hand and then send events, in the order a frame loop would.
 */
#include "platform/input/ScriptedPointer.h"
#include "platform/input/Pointer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

// What the pointer showed in one frame, copied because the next frame clears the flags.
struct FrameRecord {
    Vector2 position;
    bool pressed, held, released;
};

// Runs the script to its end. The Advance that returns false adds no record, so the number of
// records is the number of scripted frames.
std::vector<FrameRecord> Play(ScriptedPointer& script, Pointer& pointer) {
    std::vector<FrameRecord> frames;
    while (script.Advance())
        frames.push_back(
            {pointer.Position(), pointer.PressedThisFrame(), pointer.Held(), pointer.ReleasedThisFrame()});
    return frames;
}

} // namespace

TEST(PointerTest, FlagsLastOneFrameAndDeltaIsSinceFrameStart) {
    Pointer p;
    p.BeginFrame();
    p.OnDown(10, 20);
    EXPECT_TRUE(p.PressedThisFrame());
    EXPECT_TRUE(p.Held());
    EXPECT_EQ(p.PressPosition(), Vector2(10, 20));

    p.BeginFrame();
    EXPECT_FALSE(p.PressedThisFrame());
    EXPECT_TRUE(p.Held());
    p.OnMove(15, 22);
    p.OnMove(18, 30);
    // Measured from where the frame began, not from the last event: (18 - 10, 30 - 20) = (8, 10)
    // over both moves.
    EXPECT_EQ(p.Delta(), Vector2(8, 10));

    p.BeginFrame();
    EXPECT_EQ(p.Delta(), Vector2(0, 0));
    p.OnUp(18, 30);
    EXPECT_TRUE(p.ReleasedThisFrame());
    EXPECT_FALSE(p.Held());
    EXPECT_EQ(p.ReleasePosition(), Vector2(18, 30));

    p.BeginFrame();
    EXPECT_FALSE(p.ReleasedThisFrame());
}

TEST(PointerTest, OrderOfPressAndReleaseInOneFrame) {
    // Press and release within one frame: both flags are set, and the pointer ends up not held.
    Pointer tap;
    tap.BeginFrame();
    tap.OnDown(1, 1);
    tap.OnUp(1, 1);
    EXPECT_TRUE(tap.PressedThisFrame());
    EXPECT_TRUE(tap.ReleasedThisFrame());
    EXPECT_FALSE(tap.ReleasedBeforePress());
    EXPECT_FALSE(tap.Held());

    // Here the second frame ends the old press and then starts a new one. Both flags read the same
    // as for the tap, so only the order flag and Held tell the two cases apart.
    Pointer again;
    again.BeginFrame();
    again.OnDown(1, 1);
    again.BeginFrame();
    again.OnUp(1, 1);
    again.OnDown(5, 5);
    EXPECT_TRUE(again.ReleasedBeforePress());
    EXPECT_TRUE(again.Held());
}

TEST(PointerTest, UpWithoutDownIsNotARelease) {
    Pointer p;
    p.BeginFrame();
    p.OnUp(3, 4);
    EXPECT_FALSE(p.ReleasedThisFrame());
    EXPECT_EQ(p.Position(), Vector2(3, 4)); // the pointer still moved there
}

TEST(ScriptedPointerTest, PressMoveHoldReleaseFrameByFrame) {
    Pointer pointer;
    ScriptedPointer script(pointer);
    script.Press({100, 100}).MoveTo({100, 140}, 4).Hold(2).Release();
    // One frame for the press, four for the move, two for the hold and one for the release.
    EXPECT_EQ(script.RemainingFrames(), 8);

    std::vector<FrameRecord> f = Play(script, pointer);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_TRUE(f[0].pressed);
    EXPECT_EQ(f[0].position, Vector2(100, 100));
    // 40 pixels over four frames is 10 per frame. The first move frame already moves, and the last
    // lands exactly on the target.
    const float ys[] = {110, 120, 130, 140};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f[1 + i].position, Vector2(100, ys[i])) << "move frame " << i;
        EXPECT_TRUE(f[1 + i].held);
        EXPECT_FALSE(f[1 + i].pressed);
    }
    // Frames 5 and 6 are the hold: the position stays and the pointer remains down.
    EXPECT_EQ(f[5].position, Vector2(100, 140));
    EXPECT_TRUE(f[6].held);
    EXPECT_TRUE(f[7].released);
    EXPECT_FALSE(f[7].held);
    EXPECT_EQ(f[7].position, Vector2(100, 140));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.RemainingFrames(), 0);
}

TEST(ScriptedPointerTest, PathIsWalkedAtEvenSpeed) {
    Pointer pointer;
    ScriptedPointer script(pointer);
    // An L: 30 px right, then 10 px down, over four frames of 10 px each.
    script.Press({0, 0}).MoveAlong({{30, 0}, {30, 10}}, 4);
    std::vector<FrameRecord> f = Play(script, pointer);
    ASSERT_EQ(f.size(), 5u);
    // The whole path is 40 pixels, so each frame covers 10. Sharing the frames equally between the
    // two legs would put this one at (15, 0) instead.
    EXPECT_EQ(f[1].position, Vector2(10, 0));
    EXPECT_EQ(f[2].position, Vector2(20, 0));
    EXPECT_EQ(f[3].position, Vector2(30, 0));
    EXPECT_EQ(f[4].position, Vector2(30, 10));
}

TEST(ScriptedPointerTest, SameScriptGivesSameFrames) {
    // Each run makes its own pointer and script, so nothing can carry over from the first to the
    // second.
    auto run = [] {
        Pointer pointer;
        ScriptedPointer script(pointer);
        script.Tap({5, 5}).Hold(3).Drag({10, 10}, {50, 90}, 7).MoveAlong({{1, 2}, {3, 4}, {0, 0}}, 5);
        return Play(script, pointer);
    };
    std::vector<FrameRecord> a = run(), b = run();
    // The loop reads both lists by the same index, so their lengths must match first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].pressed, b[i].pressed);
        EXPECT_EQ(a[i].released, b[i].released);
    }
}

TEST(ScriptedPointerTest, BadStepsAreMendedNotFatal) {
    Pointer pointer;
    ScriptedPointer script(pointer);
    script.Press({0, 0}).MoveTo({8, 0}, 0).MoveAlong({}, 3).Hold(-2).Release();
    std::vector<FrameRecord> f = Play(script, pointer);
    // Press, a one-frame move (zero frames became one), release; the empty move and hold are dropped.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].position, Vector2(8, 0));
    EXPECT_TRUE(f[2].released);
    // Past the end it keeps beginning frames, so flags clear.
    EXPECT_FALSE(script.Advance());
    EXPECT_FALSE(pointer.ReleasedThisFrame());
}
