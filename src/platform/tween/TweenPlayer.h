#pragma once

#include "platform/tween/TweenCore.h"

#include <cstdint>

namespace Platform {

// The time logic of tweens and sequences: how a step of time becomes rounds, progress and values.
// It runs user callbacks, so after each one it checks whether the tween it was moving died or was
// moved elsewhere by that callback, and then stops.
class TweenPlayer {
public:
    // Advances a top-level tween by dt; true when it finished its last round in this step.
    static bool Advance(TweenCore& core, float dt);
    // Puts a top-level tween at the end of its last round (of the current round when endless).
    static void JumpToEnd(TweenCore& core);
    // Puts a top-level tween back at its start value; the recorded start is kept.
    static void JumpToStart(TweenCore& core, bool includeDelay);

private:
    struct Guard {
        TweenCore* root;
        std::uint32_t epoch;
        std::uint32_t generation;
        bool Broken() const { return root->generation != generation || root->epoch != epoch; }
    };
    static Guard GuardOf(TweenCore& core);

    static void Capture(TweenCore& core);
    static float Progress(const TweenCore& core, std::int64_t round, float u);
    static void Render(TweenCore& core, std::int64_t round, float u, const Guard& guard);
    static void RenderSequence(TweenCore& seq, std::int64_t round, float u, const Guard& guard);
    static void MoveEntries(TweenCore& seq, float time, const Guard& guard, bool fireCallbacks = true);
    static void RewindEntries(TweenCore& seq, const Guard& guard);
    static void GotoNested(TweenCore& child, float time, const Guard& guard);
};

} // namespace Platform
