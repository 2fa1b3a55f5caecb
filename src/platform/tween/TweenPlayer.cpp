/*
 * Turns elapsed time into written values for a tween or sequence, keeping the progress in the
 * TweenCore. Advance spends a time step on the delay and the rounds, then Render either hands
 * eased progress to the driver or moves a sequence's entries, which recurses into nested tweens
 * through GotoNested. Setters and callbacks along the way may kill or move the tween being played,
 * so a Guard taken at the start is tested after such calls and the work stops once it is broken.
 */
#include "platform/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform {
namespace {

bool Backward(const TweenCore& core, std::int64_t round) {
    return core.loopType == LoopType::Yoyo && (round & 1) != 0;
}

// A nested endless tween plays one round: a sequence needs a finite timeline.
std::int64_t NestedRounds(const TweenCore& core) {
    return core.Endless() ? 1 : core.loops;
}

} // namespace

// The root is watched rather than the core itself, since a nested tween lives and moves with its
// top-level sequence. The jump functions raise the epoch before taking the guard, or they would
// trip over their own change.
TweenPlayer::Guard TweenPlayer::GuardOf(TweenCore& core) {
    TweenCore* root = core.Root();
    return {root, root->epoch, root->generation};
}

void TweenPlayer::Capture(TweenCore& core) {
    // For a sequence only the flag is set; its nested tweens read their start values when the
    // timeline first reaches each of them.
    core.captured = true;
    if (core.driver) core.driver->Capture(core.from, core.relative);
}

float TweenPlayer::Progress(const TweenCore& core, std::int64_t round, float u) {
    // Mirroring comes before easing, so the way back retraces the same curve: u 0.25 in an odd
    // yoyo round evaluates the ease at 0.75. A custom curve is not asked at the ends, which pins
    // them to exactly 0 and 1.
    float t = Backward(core, round) ? 1.0f - u : u;
    if (core.customEase) return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : core.customEase(t));
    return EaseFunction(core.ease, t);
}

void TweenPlayer::Render(TweenCore& core, std::int64_t round, float u, const Guard& guard) {
    if (core.isSequence) {
        RenderSequence(core, round, u, guard);
    } else if (core.driver) {
        std::int64_t shift = core.loopType == LoopType::Incremental ? round : 0;
        core.driver->Apply(Progress(core, round, u), shift);
        core.renderedRound = round;
    }
    if (!guard.Broken() && core.onUpdate) core.onUpdate();
}

void TweenPlayer::RenderSequence(TweenCore& seq, std::int64_t round, float u, const Guard& guard) {
    float time = Progress(seq, round, u) * seq.duration;
    bool yoyo = seq.loopType == LoopType::Yoyo;
    // Crossing a round boundary first settles the round being left. With duration 2, going from
    // round 0 to round 1 at u 0.25 moves to 2, so outstanding callbacks fire. A restarting
    // sequence then rewinds and moves to 0.5, while a yoyo one runs back from 2 to 1.5.
    if (seq.sequenceTime >= 0.0f && round != seq.renderedRound) {
        bool wasBackward = Backward(seq, seq.renderedRound);
        if (round > seq.renderedRound) {
            // Finish the round that was playing, then start the next from the top unless it mirrors.
            MoveEntries(seq, wasBackward ? 0.0f : seq.duration, guard);
            if (guard.Broken()) return;
            if (!yoyo) RewindEntries(seq, guard);
        } else {
            // Played backwards across a round boundary (a mirrored parent): the mirror of the above.
            MoveEntries(seq, wasBackward ? seq.duration : 0.0f, guard);
            if (guard.Broken()) return;
            if (!yoyo) {
                // Puts the entries at their end so the earlier round can be played backwards from
                // there, with the sequence's own callbacks kept silent.
                seq.sequenceTime = -1.0f;
                MoveEntries(seq, seq.duration, guard, false);
            }
        }
        if (guard.Broken()) return;
    }
    seq.renderedRound = round;
    MoveEntries(seq, time, guard);
}

void TweenPlayer::MoveEntries(TweenCore& seq, float time, const Guard& guard, bool fireCallbacks) {
    float prev = seq.sequenceTime;
    if (time >= prev) {
        for (std::size_t i = 0; i < seq.entries.size(); ++i) {
            SequenceEntry& e = seq.entries[i];
            if (time < e.start) continue;
            if (!e.tween) {
                // Fires when the start lies after prev and not after time: a step from 0.5 to 1.2
                // fires one at 1.0, and the next step does not. The initial clock of -1 lets a
                // callback at 0 fire.
                if (fireCallbacks && prev < e.start && e.callback) {
                    e.callback();
                    if (guard.Broken()) return;
                }
                continue;
            }
            if (prev >= e.start + e.length) continue; // already at its end
            GotoNested(*e.tween, time - e.start, guard);
            if (guard.Broken()) return;
        }
    } else {
        // Backwards in reverse order, so where entries overlap the earliest one is written last.
        for (std::size_t i = seq.entries.size(); i-- > 0;) {
            SequenceEntry& e = seq.entries[i];
            // Skips tweens not reached yet and those still past their end at the new time.
            // Callbacks do not fire on the way back.
            if (!e.tween || prev < e.start || time >= e.start + e.length) continue;
            GotoNested(*e.tween, time - e.start, guard);
            if (guard.Broken()) return;
        }
    }
    // Reached only with the guard intact, so a jump made by a callback keeps the clock it has set.
    seq.sequenceTime = time;
}

void TweenPlayer::RewindEntries(TweenCore& seq, const Guard& guard) {
    for (std::size_t i = seq.entries.size(); i-- > 0;) {
        TweenCore* child = seq.entries[i].tween;
        if (!child || !child->captured) continue;
        // Any negative time lies before the child's delay, which selects the rewinding branch of
        // GotoNested.
        GotoNested(*child, -1.0f, guard);
        if (guard.Broken()) return;
    }
    seq.sequenceTime = -1.0f;
    seq.renderedRound = 0;
}

void TweenPlayer::GotoNested(TweenCore& child, float time, const Guard& guard) {
    if (time < child.delay) {
        child.completed = false;
        if (!child.captured) return;
        if (child.isSequence)
            RewindEntries(child, guard);
        else
            Render(child, 0, 0.0f, guard);
        return;
    }
    if (!child.captured) {
        Capture(child);
        if (guard.Broken()) return;
    }
    float active = time - child.delay;
    std::int64_t rounds = NestedRounds(child);
    // A zero-length child ends up here once its delay has passed, so the divisions below do not
    // see a zero duration.
    if (active >= child.duration * static_cast<float>(rounds)) {
        Render(child, rounds - 1, 1.0f, guard);
        // The end value may be written repeatedly, but onComplete runs once until the child is
        // moved back before its end.
        if (guard.Broken() || child.completed) return;
        child.completed = true;
        if (child.onComplete) child.onComplete();
        return;
    }
    child.completed = false;
    // With delay 0.5, duration 1 and 3 rounds, time 2.75 gives active 2.25, so round 2 at u 0.25.
    // The limits absorb float rounding at the boundaries.
    auto round = static_cast<std::int64_t>(active / child.duration);
    round = std::min(round, rounds - 1);
    float u = std::min(1.0f, (active - static_cast<float>(round) * child.duration) / child.duration);
    Render(child, round, u, guard);
}

bool TweenPlayer::Advance(TweenCore& core, float dt) {
    Guard guard = GuardOf(core);
    if (core.delayElapsed < core.delay) {
        core.delayElapsed += dt;
        if (core.delayElapsed < core.delay) return false;
        // Time beyond the delay is not lost: 0.45 elapsed of 0.5 plus a step of 0.1 starts the
        // first round at 0.05.
        dt = core.delayElapsed - core.delay;
        core.delayElapsed = core.delay;
    }
    if (!core.captured) {
        Capture(core);
        if (guard.Broken()) return false;
    }
    core.position += dt;
    bool finished = false;
    std::int64_t round = core.roundsDone;
    float u = 0.0f;
    if (core.duration <= 0.0f) {
        // Zero-length rounds finish on the update that reaches them; endless ones one per update.
        if (core.Endless()) {
            round = core.roundsDone++;
            u = 1.0f;
        } else {
            finished = true;
        }
    } else if (core.position >= core.duration) {
        // One step may span several rounds. With duration 0.5 and position 1.3, n is 2: of 3
        // rounds, two are done and 0.3 remains (u 0.6), while a tween of 2 rounds is finished.
        double n = std::floor(static_cast<double>(core.position) / core.duration);
        double left = core.Endless() ? std::numeric_limits<double>::infinity()
                                     : static_cast<double>(core.loops - core.roundsDone);
        if (n >= left) {
            finished = true;
        } else {
            core.roundsDone += static_cast<std::int64_t>(n);
            core.position = static_cast<float>(core.position - n * core.duration);
            core.position = std::clamp(core.position, 0.0f, core.duration);
        }
    }
    if (finished) {
        // Parks on the end of the last round instead of the start of one that does not exist.
        core.roundsDone = core.loops - 1;
        core.position = core.duration;
        Render(core, core.roundsDone, 1.0f, guard);
        return !guard.Broken();
    }
    if (core.duration > 0.0f) {
        round = core.roundsDone;
        u = std::min(1.0f, core.position / core.duration);
    }
    Render(core, round, u, guard);
    return false;
}

void TweenPlayer::JumpToEnd(TweenCore& core) {
    ++core.epoch;
    Guard guard = GuardOf(core);
    core.delayElapsed = core.delay;
    if (!core.captured) {
        Capture(core);
        if (guard.Broken()) return;
    }
    // An endless tween has no last round, so it goes to the end of the current one.
    if (!core.Endless()) core.roundsDone = core.loops - 1;
    core.position = core.duration;
    Render(core, core.roundsDone, 1.0f, guard);
}

void TweenPlayer::JumpToStart(TweenCore& core, bool includeDelay) {
    ++core.epoch;
    Guard guard = GuardOf(core);
    core.completed = false;
    core.roundsDone = 0;
    core.position = 0.0f;
    core.delayElapsed = includeDelay ? 0.0f : core.delay;
    // Nothing has been written before the capture, so there is nothing to put back.
    if (!core.captured) return;
    if (core.isSequence) {
        RewindEntries(core, guard);
        if (!guard.Broken() && core.onUpdate) core.onUpdate();
    } else {
        Render(core, 0, 0.0f, guard);
    }
    core.renderedRound = 0;
}

} // namespace Platform
