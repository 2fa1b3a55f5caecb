/*
 * Drives single tweens through a TweenManager and checks the values they write, their callbacks
 * and the state of their handles. A tween is made with a getter, a setter, an end and a duration,
 * options are chained onto it, and Update then moves it forward. Most expectations are worked out
 * from the summed steps, and values are compared exactly where a tween must land on its end.
 * Easing functions are checked on their own first; delays, loops, control calls, callbacks,
 * targets and the punch, shake and jump tweens follow.
 */
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    SeededRandom random{1234};
    // Takes random in its constructor, so the order of these two members matters.
    TweenManager tweens{random};
    float value = 0.0f;
    std::vector<std::string> log;

    // Leaves the ease at its default, so tests that expect plain fractions must set Ease::Linear
    // themselves. Every tween made here writes the same value; tests that need two independent
    // results bring their own variable.
    Tween FloatTo(float end, float duration) {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    void Run(float seconds, float step = 0.1f) {
        // The margin stops rounding in t from adding a step; Run(5.0f, 0.5f) makes ten updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            tweens.Update(step);
    }
};

// ---- easings

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchKnownValues) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseFunction(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " t=" << c.t;
}

// The rows check one another: an in-out curve at 0.25 is half its in curve at 0.5, and at 0.75 it
// is 0.5 plus half its out curve at 0.5. For bounce that is 0.234375 / 2 = 0.1171875 and 0.5 +
// 0.765625 / 2 = 0.8828125.
INSTANTIATE_TEST_SUITE_P(
    Mid, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 0.29289322f},
        EaseCase{Ease::OutSine, 0.5f, 0.70710678f}, EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.25f, 0.03125f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
        EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InCirc, 0.6f, 0.2f},
        EaseCase{Ease::OutCirc, 0.4f, 0.8f}, EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f},
        EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
        EaseCase{Ease::InOutElastic, 0.5f, 0.5f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
        EaseCase{Ease::OutBounce, 0.25f, 0.47265625f}, EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
        EaseCase{Ease::InOutBounce, 0.75f, 0.8828125f}));

TEST(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number, so it covers only eases that lie between Linear and InOutBounce;
    // one added after InOutBounce needs a new upper bound.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseFunction(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseFunction(ease, 1.0f), 1.0f) << e;
        // Progress outside 0 to 1 is clamped, not carried on along the curve.
        EXPECT_EQ(EaseFunction(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(EaseFunction(ease, 2.0f), 1.0f) << e;
    }
}

// Back dips below 0 and elastic rises above 1 on purpose, so code that uses an eased value can't
// assume it stays between 0 and 1.
TEST(EaseEnds, ElasticAndBackOvershootWhileOthersStayInRange) {
    float backMin = 0, elasticMax = 0;
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        backMin = std::fmin(backMin, EaseFunction(Ease::InBack, t));
        elasticMax = std::fmax(elasticMax, EaseFunction(Ease::OutElastic, t));
        for (Ease e : {Ease::InQuad, Ease::OutCubic, Ease::InOutSine, Ease::OutBounce, Ease::InOutCirc}) {
            float v = EaseFunction(e, t);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
    EXPECT_LT(backMin, -0.09f);
    EXPECT_GT(elasticMax, 1.3f);
}

// ---- basics

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(10.0f, 1.0f);
    tweens.Update(0.5f);
    // The curve gives 1 - 0.5 * 0.5 = 0.75 at half time, where a linear one would give 5.
    EXPECT_NEAR(value, 7.5f, 1e-5f);
}

TEST_F(TweenTest, EaseAndCustomCurveShapeProgress) {
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    float other = 0.0f;
    tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f).SetEase([](float t) {
        return t * t * t;
    });
    tweens.Update(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    // The custom function gets the progress and returns the shaped one: 0.5 cubed is 0.125, times
    // 10.
    EXPECT_NEAR(other, 1.25f, 1e-5f);
}

TEST_F(TweenTest, FinishesExactlyAtEndThenDies) {
    bool completed = false;
    Tween t = FloatTo(0.7f, 1.0f).SetEase(Ease::OutElastic).OnComplete([&] { completed = true; });
    // Set after the tween was made but before its first update. The elastic curve swings past the
    // end on its way, yet the last write must be exactly 0.7.
    value = 0.1f;
    Run(1.3f, 1.0f / 60.0f);
    EXPECT_EQ(value, 0.7f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Only the linear tweens are checked halfway, where the vector is at the plain midpoint (2, 0) and
// the rotation at 45 of its 90 degrees. The others use the default ease and are checked at their
// ends.
TEST_F(TweenTest, VectorColorAndQuaternionValuesReachTheirEnds) {
    Vector2 v2{1, 1};
    Vector3 v3{0, 0, 0};
    Color c = Color::White();
    Quaternion q = Quaternion::Identity();
    Quaternion endRot = Quaternion::Euler(0, 90, 0);
    tweens.To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3, -1}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{2, 4, 6}, 1.0f);
    tweens.To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.0f);
    tweens.To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, endRot, 1.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f);
    EXPECT_TRUE(v2 == Vector2(2, 0));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    tweens.Update(0.5f);
    EXPECT_TRUE(v3 == Vector3(2, 4, 6));
    EXPECT_TRUE(c == Color::Clear());
    EXPECT_TRUE(q == endRot);
}

// Float has no getter: its start is given, and each update hands one value to the callback.
TEST_F(TweenTest, FloatRunsBetweenFixedValuesThroughItsCallback) {
    std::vector<float> seen;
    tweens.Float(2.0f, 4.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    tweens.Update(0.75f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 2.5f);
    EXPECT_FLOAT_EQ(seen[1], 4.0f);
}

// Making the tween writes nothing; even with no duration, the value and the completion wait for an
// update.
TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateEvenWithZeroDt) {
    bool done = false;
    FloatTo(3.0f, 0.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(value, 0.0f);
    tweens.Update(0.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RelativeAndFromOptions) {
    value = 2.0f;
    float other = 5.0f;
    FloatTo(3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .From()
        .SetEase(Ease::Linear);
    // An update of 0 s starts both tweens without moving them on, which shows the jump made by
    // From.
    tweens.Update(0.0f);
    EXPECT_EQ(other, 1.0f); // From starts at the given value
    tweens.Update(0.5f);
    // Relative turns the end into 2 + 3 = 5, so halfway is 3.5. From runs from the given 1 to the
    // current 5, so halfway is 3.
    EXPECT_FLOAT_EQ(value, 3.5f);
    EXPECT_FLOAT_EQ(other, 3.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(other, 5.0f);
}

// ---- delay

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    FloatTo(10.0f, 1.0f).SetDelay(1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    EXPECT_EQ(value, 0.0f);
    value = 6.0f; // changed by someone else during the delay
    tweens.Update(0.5f);
    EXPECT_EQ(value, 6.0f);
    tweens.Update(0.5f);
    // Halfway from 6 to 10. With the start read at creation it would be 5.
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    FloatTo(10.0f, 1.0f).SetDelay(0.3f).SetEase(Ease::Linear);
    // 0.3 s of the step go to the delay and the other 0.5 s move the tween halfway.
    tweens.Update(0.8f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// ---- loops

struct LoopCase {
    int count;
    LoopType type;
    float dt;       // one update of this length
    float expected; // value afterwards (tween 0 -> 1, 1 s per round, linear)
    bool alive;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// One update covers the whole time, so rounds passed inside a single step must be counted as well.
// Running tweens are compared with a tolerance, finished ones exactly.
TEST_P(TweenLoops, LandOnTheRightValue) {
    const LoopCase& c = GetParam();
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.count, c.type);
    tweens.Update(c.dt);
    EXPECT_NEAR(value, c.expected, 1e-4f) << "count " << c.count << " dt " << c.dt;
    if (!c.alive) {
        EXPECT_EQ(value, c.expected) << "a finished tween lands exactly";
    }
    EXPECT_EQ(t.IsActive(), c.alive);
}

// With Yoyo, 7.25 s is seven full rounds and a quarter of the eighth, which runs backwards: 1 -
// 0.25 = 0.75. Incremental adds 1 per round, so it gives 7.25. A step of 1e30 s holds far more
// rounds than an int can count and must still end on the last one, which is forward because the
// count is odd. A count of 0 plays one round.
INSTANTIATE_TEST_SUITE_P(Table, TweenLoops,
                         ::testing::Values(LoopCase{2, LoopType::Restart, 2.0f, 1.0f, false},
                                           LoopCase{2, LoopType::Restart, 1.25f, 0.25f, true},
                                           LoopCase{2, LoopType::Yoyo, 2.0f, 0.0f, false},
                                           LoopCase{2, LoopType::Yoyo, 1.25f, 0.75f, true},
                                           LoopCase{3, LoopType::Yoyo, 10.0f, 1.0f, false},
                                           LoopCase{4, LoopType::Yoyo, 3.5f, 0.5f, true},
                                           LoopCase{3, LoopType::Incremental, 3.0f, 3.0f, false},
                                           LoopCase{3, LoopType::Incremental, 2.5f, 2.5f, true},
                                           LoopCase{-1, LoopType::Restart, 7.25f, 0.25f, true},
                                           LoopCase{-1, LoopType::Yoyo, 7.25f, 0.75f, true},
                                           LoopCase{-1, LoopType::Incremental, 7.25f, 7.25f, true},
                                           LoopCase{2147483647, LoopType::Restart, 100.5f, 0.5f, true},
                                           LoopCase{2147483647, LoopType::Yoyo, 1e30f, 1.0f, false},
                                           LoopCase{0, LoopType::Restart, 1.0f, 1.0f, false}));

TEST_F(TweenTest, LargeStepCountsTheRoundsItSkipped) {
    Tween t = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(10);
    // Four rounds of 0.5 s fit and 0.2 s remain, which is 0.4 of a round. Elapsed covers all
    // rounds, and Duration(true) gives 10 * 0.5 = 5 s.
    tweens.Update(2.2f);
    EXPECT_EQ(t.CompletedLoops(), 4);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 2.2f, 1e-4f);
    EXPECT_FLOAT_EQ(t.Duration(true), 5.0f);
}

TEST_F(TweenTest, YoyoReturnsAlongTheMirroredCurve) {
    FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    tweens.Update(1.25f); // a quarter of the way back: mirrored time 0.75
    // Squaring 0.75 gives 0.5625. Easing the way back as a fresh curve would give 1 - 0.0625 =
    // 0.9375.
    EXPECT_NEAR(value, 0.5625f, 1e-5f);
}

// ---- control

TEST_F(TweenTest, KillStopsWritingAndRunsOnlyTheKillCallback) {
    Tween t = FloatTo(10.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    tweens.Update(0.5f);
    float atKill = value;
    t.Kill();
    tweens.Update(1.0f);
    EXPECT_EQ(value, atKill);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
    t.Kill(); // dead handles are harmless
    // Restart must not revive a killed tween either, and the log shows that the kill callback ran
    // only once.
    t.Restart();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, KillWithCompletionJumpsToEndThenCompletesThenKills) {
    Tween t = FloatTo(10.0f, 1.0f).SetDelay(5.0f).OnComplete([this] {
        log.push_back("complete at " + std::to_string(static_cast<int>(value)));
    });
    t.OnKill(Note("kill"));
    // Called while the 5 s delay is still untouched: the delay is skipped, the end is written, and
    // only then do the callbacks run, so the completion callback already sees 10.
    t.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete at 10", "kill"}));
}

TEST_F(TweenTest, CompletionOfALoopingTweenLandsOnItsLastValue) {
    // Shares the value with the tween below but is never updated or completed, so it must not
    // affect the result.
    FloatTo(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    Tween t = FloatTo(1.0f, 1.0f).SetLoops(3, LoopType::Incremental);
    t.Complete();
    // Three rounds of 1 added together; stopping at the end of one round would give 1.
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OnKillRunsWhenItCompletes) {
    FloatTo(1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    tweens.Update(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

// Pause holds the value through updates, Rewind goes to the start without resuming, and Play goes
// on from there: 0.2 s of the way to 10 is 2.
TEST_F(TweenTest, PauseRewindPlayAndRestart) {
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    tweens.Update(0.3f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    t.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    tweens.Update(0.2f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    value = 100.0f; // Restart keeps the recorded start, it does not read again
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, RestartWaitsTheDelayAgainUnlessAskedNotTo) {
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    tweens.Update(1.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The delay of 1 s counts again, so 0.5 s later the value is still 0 and it takes 1.5 s to
    // reach 5. With false the same value comes after 0.5 s.
    t.Restart();
    tweens.Update(0.5f);
    EXPECT_EQ(value, 0.0f);
    tweens.Update(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    t.Restart(false);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenCanRestart) {
    int completions = 0;
    // Without auto kill the handle stays active after the end but no longer counts as playing, and
    // each replay runs the completion callback again.
    Tween t = FloatTo(10.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completions; });
    tweens.Update(1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    tweens.Update(1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, KillAllRunsEveryKillCallback) {
    for (int i = 0; i < 3; ++i)
        FloatTo(1.0f, 1.0f).OnKill(Note("kill"));
    EXPECT_EQ(tweens.ActiveCount(), 3);
    // Returns how many tweens were killed, and each one still gets its kill callback.
    EXPECT_EQ(tweens.KillAll(), 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(log.size(), 3u);
}

// ---- callbacks that change the tween set

TEST_F(TweenTest, CallbacksMayKillThemselvesAndOthersDuringUpdate) {
    float other = 0.0f;
    // Declared empty first because the callback captures the handles by reference and needs both
    // to be set by the time the update runs.
    Tween first, second;
    first = FloatTo(1.0f, 1.0f).OnUpdate([&] {
        first.Kill();
        second.Kill();
    });
    second = tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // The first tween's callback runs before the second's turn, so a tween killed in the middle of
    // an update must be skipped in that same update.
    tweens.Update(0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(other, 0.0f) << "killed before its turn, never written";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayCreateTweensThatStartNextUpdate) {
    float other = 0.0f;
    FloatTo(1.0f, 0.5f).OnComplete([&] {
        tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 4.0f, 1.0f)
            .SetEase(Ease::Linear);
    });
    // The new tween gets none of this step; its first 0.5 s come with the next update, which moves
    // it halfway to 4.
    tweens.Update(0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_EQ(other, 0.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(other, 2.0f);
}

TEST_F(TweenTest, CompletionCallbackMayRestartItsOwnTween) {
    int rounds = 0;
    Tween t;
    t = FloatTo(1.0f, 1.0f).OnComplete([&] {
        // Restarting here must keep the tween from being killed when the callback returns. The
        // third completion doesn't restart it, so it dies then.
        if (++rounds < 3) t.Restart();
    });
    Run(5.0f, 0.5f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UpdateCallbackMayCompleteItsOwnTween) {
    int completions = 0;
    Tween t;
    // Complete is called while the tween is still inside its own update; the completion callback
    // must run once, not again when that update goes on.
    t = FloatTo(4.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completions; });
    tweens.Update(0.1f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// A handle stands for one tween, not for the place it is stored in. If the old handle matched the
// new tween, the second Kill would end the wrong one.
TEST_F(TweenTest, DeadHandleStaysDeadWhenItsSlotIsReused) {
    Tween old = FloatTo(1.0f, 1.0f);
    old.Kill();
    Tween fresh = FloatTo(2.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
}

// ---- targets

TEST_F(TweenTest, KillTweensOfMatchesTargetOnly) {
    int a = 0, b = 0;
    FloatTo(1.0f, 1.0f).SetTarget(&a).OnKill(Note("a1"));
    FloatTo(1.0f, 1.0f).SetTarget(&a).OnComplete(Note("a2 complete")).OnKill(Note("a2"));
    Tween other = FloatTo(1.0f, 1.0f).SetTarget(&b);
    // Kills without completing, so the note "a2 complete" must be missing from the log.
    EXPECT_EQ(tweens.KillTweensOf(&a), 2);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    // A null target matches nothing, even with a tween still alive.
    EXPECT_EQ(tweens.KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, KillTweensOfWithCompletionFinishesThem) {
    int target = 0;
    FloatTo(8.0f, 1.0f).SetTarget(&target).OnComplete(Note("complete")).OnKill(Note("kill"));
    tweens.KillTweensOf(&target, true);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutWritingAgain) {
    auto life = std::make_shared<int>(0);
    int writes = 0;
    Tween t = tweens
                  .To<float>([&] { return value; },
                             [&](float v) {
                                 value = v;
                                 ++writes;
                             },
                             1.0f, 1.0f)
                  .SetTarget(TweenTarget{life.get(), life})
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    tweens.Update(0.1f);
    EXPECT_EQ(writes, 1);
    life.reset();
    // The token is looked at before the value is written, so the setter isn't called for a target
    // that is gone. The tween counts as killed, not as completed.
    tweens.Update(0.1f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, TargetWithoutLifeTokenNeverExpires) {
    // A bare pointer says nothing about lifetime, so such a tween is ended by hand or by
    // finishing.
    int target = 0;
    Tween t = FloatTo(1.0f, 1.0f).SetTarget(&target);
    tweens.Update(0.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(TweenTarget{&target}.HasLife());
}

TEST_F(TweenTest, PausedTweenAlsoDiesWithItsTarget) {
    auto life = std::make_shared<int>(0);
    Tween t = FloatTo(1.0f, 1.0f).SetTarget(TweenTarget{life.get(), life});
    t.Pause();
    life.reset();
    // A paused tween makes no progress, but the update must still check its target, or it would
    // stay behind for good.
    tweens.Update(0.1f);
    EXPECT_FALSE(t.IsActive());
}

// ---- special tweens

TEST_F(TweenTest, PunchOscillatesAroundTheStartAndSettlesOnIt) {
    Vector3 scale{1, 1, 1};
    tweens.Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{0, -0.5f, 1}, 2.0f, 10, 1.0f)
        .SetEase(Ease::Linear);
    float minZ = 1.0f, maxZ = 1.0f;
    for (int i = 0; i < 200; ++i) {
        tweens.Update(0.01f);
        minZ = std::fmin(minZ, scale.z);
        maxZ = std::fmax(maxZ, scale.z);
        // The punch on z is 1, so z stays between 0 and 2 around its start of 1.
        EXPECT_LE(std::fabs(scale.z - 1.0f), 1.0f + 1e-5f);
    }
    tweens.Update(0.01f); // float steps may fall just short of the duration
    EXPECT_GT(maxZ, 1.5f);
    EXPECT_LT(minZ, 0.5f) << "elasticity 1 swings back as far";
    EXPECT_TRUE(scale == Vector3(1, 1, 1));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverPassesTheStart) {
    Vector3 pos{0, 0, 0};
    tweens.Punch([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3{1, 0, 0}, 1.0f, 6, 0.0f);
    // 120 steps make 2 s for a punch of 1 s, so the end is reached whatever the rounding; the
    // small tolerance is for rounding around 0.
    for (int i = 0; i < 120; ++i) {
        tweens.Update(1.0f / 60.0f);
        EXPECT_GE(pos.x, -1e-6f);
    }
    EXPECT_TRUE(pos == Vector3::Zero());
}

TEST_F(TweenTest, PunchRotationSettlesOnTheStartRotation) {
    Quaternion start = Quaternion::Euler(0, 30, 0);
    Quaternion rot = start;
    float maxAngle = 0.0f;
    tweens.PunchRotation([&] { return rot; }, [&](Quaternion q) { rot = q; }, Vector3{0, 0, 5}, 6.0f, 1,
                         1.0f);
    // 70 steps of 0.1 s go past the 6 s duration, so the last rotation is the settled one. The
    // largest angle may not pass the 5 degrees asked for.
    for (int i = 0; i < 70; ++i) {
        tweens.Update(0.1f);
        maxAngle = std::fmax(maxAngle, Quaternion::Angle(rot, start));
    }
    EXPECT_GT(maxAngle, 2.0f);
    EXPECT_LE(maxAngle, 5.01f);
    EXPECT_TRUE(rot == start);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthEndsAtRestAndRepeatsWithTheSameSeed) {
    // Each run has its own generator and manager, so the seed is the only thing that can make two
    // paths differ.
    auto runShake = [](std::uint64_t seed) {
        SeededRandom rng(seed);
        TweenManager m(rng);
        Vector3 pos{10, 0, 0};
        std::vector<Vector3> path;
        m.Shake([&] { return pos; }, [&](Vector3 v) { pos = v; }, 1.0f, Vector3{50, 50, 0}, 50, 90.0f, true);
        for (int i = 0; i < 60; ++i) {
            m.Update(1.0f / 60.0f);
            path.push_back(pos);
        }
        return path;
    };
    std::vector<Vector3> a = runShake(7), b = runShake(7), c = runShake(8);
    ASSERT_EQ(a.size(), 60u);
    bool moved = false, differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i] == b[i]);
        // One differing point is enough; two seeds may still share some, above all the last, where
        // every shake is back at rest.
        differs = differs || !(a[i] == c[i]);
        Vector3 off = a[i] - Vector3{10, 0, 0};
        moved = moved || off.Magnitude() > 5.0f;
        EXPECT_LE(std::fabs(off.x), 50.0f + 1e-3f);
        EXPECT_LE(std::fabs(off.y), 50.0f + 1e-3f);
        // A strength of 0 on an axis must leave it alone, so this is compared exactly.
        EXPECT_EQ(off.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(differs);
    EXPECT_TRUE(a.back() == Vector3(10, 0, 0));
}

TEST_F(TweenTest, ShakeRotationEndsOnTheStartRotation) {
    Quaternion rot = Quaternion::Identity();
    tweens.ShakeRotation([&] { return rot; }, [&](Quaternion q) { rot = q; }, 0.5f, Vector3{0, 0, 20});
    tweens.Update(0.2f);
    EXPECT_GT(Quaternion::Angle(rot, Quaternion::Identity()), 0.1f);
    // 0.2 + 0.4 s goes past the 0.5 s duration, so the shake has ended and must have put the start
    // rotation back.
    tweens.Update(0.4f);
    EXPECT_TRUE(rot == Quaternion::Identity());
}

TEST_F(TweenTest, JumpHopsAndEndsAtItsEndValue) {
    Vector3 pos{0, 0, 0};
    tweens.Jump([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3{4, 2, 8}, 100.0f, 2, 1.5f)
        .SetEase(Ease::Linear);
    // Two hops in 1.5 s take 0.75 s each, so the top is at 0.375 s, a quarter of the way. The
    // hop's 100 is added to the straight line to the end, which is at 0.5 in y there.
    tweens.Update(0.375f); // the top of the first hop
    EXPECT_NEAR(pos.x, 1.0f, 1e-4f);
    EXPECT_NEAR(pos.z, 2.0f, 1e-4f);
    EXPECT_NEAR(pos.y, 0.5f + 100.0f, 1e-3f);
    tweens.Update(0.375f); // between the hops
    // Halfway along, the hop adds nothing and only the straight line's 2 * 0.5 = 1 is left.
    EXPECT_NEAR(pos.y, 1.0f, 1e-3f);
    tweens.Update(0.75f);
    EXPECT_TRUE(pos == Vector3(4, 2, 8));
}

// The angles are tweened as plain numbers, so they aren't wrapped at 360: one round and a half
// give 540, and two give 720. A tween between rotations couldn't tell a full turn from none.
TEST_F(TweenTest, RelativeEulerTweenTurnsBeyondAFullCircle) {
    Vector3 euler{0, 0, 0};
    tweens.To<Vector3>([&] { return euler; }, [&](Vector3 v) { euler = v; }, Vector3{0, 360, 0}, 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    tweens.Update(1.5f);
    EXPECT_NEAR(euler.y, 540.0f, 1e-3f);
    tweens.Update(0.5f);
    EXPECT_EQ(euler.y, 720.0f);
}

} // namespace
