/*
 * Builds sequences on a TweenManager, steps it by hand with Update, and checks the tweened values,
 * the log of callbacks and whether the handles are still active. Time passes only through Update,
 * while Kill(true), Restart and Rewind change values on the spot. The fixture's floats are the
 * tweened values and its log records the order of callbacks, so each expectation can be worked out
 * by adding up the steps and placing the sum on the timeline.
 */
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

class TweenSequenceTest : public ::testing::Test {
protected:
    SeededRandom random{99};
    // Built from random, which must therefore stay declared above it.
    TweenManager tweens{random};
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> log;

    // Captures v by reference, so the variable must live as long as the tween may read or write
    // it. Linear easing makes the expected values plain fractions of the duration.
    Tween Linear(float& v, float end, float duration) {
        return tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

// Join starts b together with a, so the timeline is a from 0 to 1 s, b from 0 to 0.5 s and the
// wait up to 1.5 s. The steps stop at 0.25, 0.75, 1.25 and 1.5 s.
TEST_F(TweenSequenceTest, AppendJoinIntervalAndCallbackRunInTimelineOrder) {
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Note("begin"))
        .Append(Linear(a, 1.0f, 1.0f).OnComplete(Note("a done")))
        .Join(Linear(b, 2.0f, 0.5f).OnComplete(Note("b done")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after wait"))
        .OnComplete(Note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    tweens.Update(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "b done", "a done"}));
    tweens.Update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "b done", "a done", "after wait", "sequence done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, LaterEntriesReadTheirStartWhenTheyBegin) {
    // Up and back down again: the second tween starts where the first left off.
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f));
    s.Append(tweens.To<float>([this] { return a; }, [this](float x) { a = x; }, 0.5f, 0.5f)
                 .SetRelative()
                 .SetEase(Ease::Linear));
    // The relative end is added to the start read here: 1 + 0.5 = 1.5. A start read while building
    // would have been 0 and given 0.5.
    tweens.Update(0.5f);
    EXPECT_EQ(a, 1.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(a, 1.5f);
}

// The sequence's delay of 1 s, the interval of 0.5 s and the tween's own delay of 0.5 s put the
// start of a at 2 s. The updates reach 1.9, 2.5 and 3 s.
TEST_F(TweenSequenceTest, NestedDelaysAddUp) {
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.5f).Append(Linear(a, 1.0f, 1.0f).SetDelay(0.5f)).SetDelay(1.0f);
    a = 3.0f;
    tweens.Update(1.9f);
    EXPECT_EQ(a, 3.0f);
    a = 0.0f; // the nested tween has not read its start yet
    tweens.Update(0.6f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, InsertAndPrependPlaceEntries) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).Insert(2.0f, Linear(b, 1.0f, 1.0f)).InsertCallback(0.5f, Note("half"));
    float c = 0.0f;
    // Prepending 1 s moves everything already placed: a now runs from 1 to 2 s, the callback comes
    // at 1.5 s and b runs from 3 to 4 s.
    s.Prepend(Linear(c, 1.0f, 1.0f).OnComplete(Note("c done")));
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f);
    tweens.Update(1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(a, 0.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"c done", "half"}));
    tweens.Update(1.5f);
    EXPECT_EQ(b, 0.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

struct SequenceLoopCase {
    int count;
    LoopType type;
    // Total time played, which the test cuts into updates of 0.25 s.
    float dt;
    float expectedA;
    int callbacks;
    bool alive;
};

class SequenceLoops : public TweenSequenceTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

// Up to 1 and back to 0 (one second each), with a callback at the top.
TEST_P(SequenceLoops, EndOnTheRightValue) {
    const SequenceLoopCase& c = GetParam();
    int calls = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f))
        .AppendCallback([&] { ++calls; })
        .Append(tweens.To<float>([this] { return a; }, [this](float x) { a = x; }, 0.0f, 1.0f)
                    .SetEase(Ease::Linear))
        .SetLoops(c.count, c.type);
    // The small margin keeps rounding in t from adding an update; 2.5 s gives ten of them.
    for (float t = 0.0f; t < c.dt - 1e-4f; t += 0.25f)
        tweens.Update(0.25f);
    EXPECT_NEAR(a, c.expectedA, 1e-4f);
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(s.IsActive(), c.alive);
}

INSTANTIATE_TEST_SUITE_P(Table, SequenceLoops,
                         ::testing::Values(SequenceLoopCase{2, LoopType::Restart, 4.0f, 0.0f, 2, false},
                                           SequenceLoopCase{2, LoopType::Restart, 2.5f, 0.5f, 1, true},
                                           SequenceLoopCase{2, LoopType::Yoyo, 2.5f, 0.5f, 1, true},
                                           SequenceLoopCase{-1, LoopType::Restart, 10.75f, 0.75f, 5, true},
                                           SequenceLoopCase{3, LoopType::Restart, 6.0f, 0.0f, 3, false}));

TEST_F(TweenSequenceTest, RestartingRoundsRewindToTheFirstEntrysStart) {
    // Two moves of the same value: after a round restarts the value is the first move's start.
    Vector3 pos{0, 0, 0};
    auto get = [&] { return pos; };
    auto set = [&](Vector3 v) { pos = v; };
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To<Vector3>(get, set, Vector3{0, 1, 0}, 0.5f).SetEase(Ease::InBounce))
        .Append(tweens.To<Vector3>(get, set, Vector3{0, 0, 0}, 0.5f).SetEase(Ease::OutBounce))
        .SetLoops(2);
    // Ends the first 1 s round exactly; the next update is then 0.25 s into the second round's
    // upward move.
    tweens.Update(1.0f);
    EXPECT_TRUE(pos == Vector3::Zero());
    tweens.Update(0.25f);
    EXPECT_GT(pos.y, 0.0f);
    tweens.Update(0.75f);
    EXPECT_TRUE(pos == Vector3::Zero());
    EXPECT_FALSE(s.IsActive());
}

// An odd number of Yoyo rounds ends on a forward one, so both values finish at their ends and not
// at 0.
TEST_F(TweenSequenceTest, LargeStepFinishesEveryRoundAndLandsExactly) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 0.3f, 0.5f)).Append(Linear(b, 0.7f, 0.5f)).SetLoops(3, LoopType::Yoyo);
    tweens.Update(100.0f);
    EXPECT_EQ(a, 0.3f);
    EXPECT_EQ(b, 0.7f);
    EXPECT_FALSE(s.IsActive());
}

// Only a has begun when the sequence is killed, so b keeps 0. The nested tween's kill callback
// comes before the sequence's own.
TEST_F(TweenSequenceTest, KillingASequenceStopsEveryNestedTween) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f).OnKill(Note("a killed")))
        .Append(Linear(b, 1.0f, 1.0f))
        .OnKill(Note("killed"));
    tweens.Update(0.5f);
    s.Kill();
    tweens.Update(2.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a killed", "killed"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, KillWithCompletionRunsRemainingEntriesFirst) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).AppendCallback(Note("callback")).Append(Linear(b, 2.0f, 1.0f));
    s.OnComplete(Note("complete")).OnKill(Note("kill"));
    // No update has run yet, so this one call plays the whole timeline in order, then completes,
    // then kills.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "kill"}));
}

// The target that goes belongs to the second entry, which has not begun at 0.5 s, yet the whole
// sequence ends. The other sequence uses the same pointer without a life token and so lives on.
TEST_F(TweenSequenceTest, SequenceDiesWhenANestedTargetGoes) {
    auto life = std::make_shared<int>(0);
    int id = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f).SetTarget(TweenTarget{&id, life}));
    Sequence other = tweens.CreateSequence();
    other.Append(Linear(b, 1.0f, 1.0f).SetTarget(&id));
    tweens.Update(0.5f);
    life.reset();
    tweens.Update(0.1f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(other.IsActive());
    // A sequence is found through the target of its nested tween and counts once.
    EXPECT_EQ(tweens.KillTweensOf(&id), 1);
    EXPECT_FALSE(other.IsActive());
}

// The callback runs at 1 s inside a 1.5 s update; the remaining 0.5 s must not reach b once the
// sequence is dead.
TEST_F(TweenSequenceTest, CallbackMayKillItsOwnSequence) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).AppendCallback([&] { s.Kill(); }).Append(Linear(b, 1.0f, 1.0f));
    tweens.Update(1.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, RestartWithoutAutoKillReplaysIncludingTheDelay) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).SetDelay(0.5f).SetAutoKill(false);
    tweens.Update(2.0f);
    EXPECT_EQ(a, 1.0f);
    ASSERT_TRUE(s.IsActive());
    // Puts a back to 0 at once, and the 0.5 s delay then has to pass again before a moves.
    s.Restart();
    EXPECT_EQ(a, 0.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(a, 0.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenSequenceTest, RewindPausesAnEndlessSequenceAtItsStart) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 5.0f, 1.0f)).SetLoops(INFINITE_LOOPS);
    tweens.Update(3.5f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    // Goes back to the start of the first round, not of the fourth, and stays paused until Play.
    s.Rewind();
    EXPECT_EQ(a, 0.0f);
    tweens.Update(1.0f);
    EXPECT_EQ(a, 0.0f);
    s.Play();
    tweens.Update(0.2f);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

// The timeline has no length, so an update of 0 s is enough to finish it, but building it runs
// nothing.
TEST_F(TweenSequenceTest, SequenceOfCallbacksOnlyFinishesOnTheNextUpdate) {
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Note("one")).AppendCallback(Note("two")).OnComplete(Note("done"));
    EXPECT_TRUE(log.empty());
    tweens.Update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "done"}));
}

// The inner sequence counts with both of its rounds: 1 + 2 + 1 = 4 s. At 2.5 s it is 1.5 s in,
// halfway back down.
TEST_F(TweenSequenceTest, NestedSequencesPlayInsideTheirParent) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Linear(a, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Sequence outer = tweens.CreateSequence();
    outer.AppendInterval(1.0f).Append(inner).Append(Linear(b, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 4.0f);
    tweens.Update(2.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    tweens.Update(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenSequenceTest, RefusesWhatCannotBeNested) {
    Tween t = Linear(a, 1.0f, 1.0f);
    Sequence s = tweens.CreateSequence();
    Sequence other = tweens.CreateSequence();
    s.Append(t);
    other.Append(t); // already nested
    s.Append(s);     // itself
    Tween started = Linear(b, 1.0f, 1.0f);
    tweens.Update(0.1f);
    other.Append(started);           // already playing
    s.Append(Linear(b, 1.0f, 1.0f)); // s has started
    // Only the first Append was taken, so s is still 1 s long and the other sequence is empty.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    // Control calls on a nested tween are ignored; it lives and dies with its sequence.
    t.Kill();
    EXPECT_TRUE(t.IsActive());
    s.Kill();
    EXPECT_FALSE(t.IsActive());
}

} // namespace
