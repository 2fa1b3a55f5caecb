/*
 * Checks how the engine's time scale separates game time from frame time. Work is set going on one
 * Engine, RunFrame is called with a fixed step of 1/60 s, and the clocks, a falling body, a
 * waiting routine and two tweens are compared before, during and after a stop. The expected
 * numbers come from counting frames, so changing a frame count means working out the later checks
 * again.
 */
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Platform;

namespace {
class Host : public Component {};

// The coroutine keeps the reference, not a copy of the bool, so the flag must outlive the routine.
Routine WaitThenSet(float seconds, bool& flag) {
    co_await WaitForSeconds{seconds};
    flag = true;
}

// Each frame's step, for telling whether a tween was touched.
struct Steps {
    // Gains an entry on every write, even of an unchanged value, so comparing sizes shows whether
    // the tween wrote at all.
    std::vector<float> values;
    int updates = 0;
    bool completed = false;
};
} // namespace

// Time scale 0 stands the game still (clocks, physics, waits, tweens) while the frames' own clock and the
// tweens that ignore the scale go on; back at 1 everything goes on from where it stood.
TEST(TimeScale, ZeroStandsTheGameStillAndOneGoesOnWhereItStood) {
    Engine engine;
    SceneObject& ball = engine.CreateObject("ball");
    ball.GetTransform().SetPosition({0, 5, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(0.5f);
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    bool waited = false;
    host.StartRoutine(WaitThenSet(0.5f, waited));
    Steps scaled, unscaled;
    engine.Tweens()
        .Float(0, 1, 1.0f, [&](float v) { scaled.values.push_back(v); })
        .OnUpdate([&] { ++scaled.updates; })
        .OnComplete([&] { scaled.completed = true; });
    engine.Tweens()
        .Float(0, 1, 1.0f, [&](float v) { unscaled.values.push_back(v); })
        .SetIgnoreTimeScale()
        .OnComplete([&] { unscaled.completed = true; });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0f / 60);
    };

    // 15 frames are 0.25 s: half of the 0.5 s wait and a quarter of each tween, so everything is
    // still under way when the scale drops to 0.
    frames(15);
    const double time = engine.GetTime().time;
    const float scene = engine.GetTime().SceneTime();
    const Vector3 falling = ball.GetTransform().Position();
    const std::size_t steps = scaled.values.size();
    const int updates = scaled.updates;
    ASSERT_LT(falling.y, 5.0f);

    engine.SetTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(engine.GetTime().time, time);
    EXPECT_EQ(engine.GetTime().SceneTime(), scene);
    EXPECT_EQ(engine.GetTime().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().unscaledDeltaTime, 1.0f / 60);
    // 15 running and 60 stopped frames make 75/60 = 1.25 s, enough for the unscaled 1 s tween to
    // finish.
    EXPECT_NEAR(engine.GetTime().unscaledTime, 75.0 / 60, 1e-4);
    EXPECT_EQ(ball.GetTransform().Position(), falling);
    EXPECT_FALSE(waited);
    EXPECT_EQ(scaled.values.size(), steps) << "a tween that follows the scale is not touched";
    EXPECT_EQ(scaled.updates, updates);
    EXPECT_TRUE(unscaled.completed) << "one that ignores it played its second on the frames' clock";

    engine.SetTimeScale(1.0f);
    frames(15);
    // Only the 15 + 15 frames at scale 1 count, which is also just the 0.5 s the routine waits
    // for.
    EXPECT_NEAR(engine.GetTime().time, 30.0 / 60, 1e-6);
    EXPECT_TRUE(waited);
    EXPECT_LT(ball.GetTransform().Position().y, falling.y);
    frames(45);
    EXPECT_TRUE(scaled.completed);
    EXPECT_EQ(scaled.values.back(), 1.0f);
}

TEST(TimeScale, OtherScalesRunTheClocksSlowerAndNonsenseReadsAsZero) {
    Engine engine;
    engine.SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        engine.RunFrame(1.0f / 60);
    EXPECT_NEAR(engine.GetTime().time, 0.5, 1e-5);
    EXPECT_NEAR(engine.GetTime().unscaledTime, 1.0, 1e-5);
    // Negative, NaN and infinite scales are stored as 0, so game time can't run backwards or turn
    // into NaN.
    for (const float nonsense :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine.SetTimeScale(nonsense);
        EXPECT_EQ(engine.TimeScale(), 0.0f);
    }
}
