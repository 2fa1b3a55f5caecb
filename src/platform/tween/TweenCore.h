#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Platform {

struct TweenCore;

// One slot on a sequence's timeline: a nested tween, or a callback when `tween` is null.
struct SequenceEntry {
    float start = 0.0f;
    float length = 0.0f; // the nested tween's delay plus all its rounds
    TweenCore* tween = nullptr;
    std::function<void()> callback;
};

// The state of one tween or sequence, kept in the manager's pool and reused after it dies. Handles
// reach it through its slot index and generation; the generation changes when the tween dies.
struct TweenCore {
    enum class State : std::uint8_t { Free, Alive, Dead };

    // Identity and place.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    // Bumped by every outside jump (complete, restart, rewind); a running update that sees it change
    // stops, because the tween was moved under it by one of its own callbacks.
    std::uint32_t epoch = 0;
    State state = State::Free;
    TweenCore* parent = nullptr;

    // Settings.
    float duration = 0.0f; // one round, without the delay
    float delay = 0.0f;
    std::int64_t loops = 1; // INFINITE_LOOPS for endless
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    EaseCurve customEase;
    bool from = false;
    bool relative = false;
    bool autoKill = true;
    bool ignoreTimeScale = false; // plays on the frames' own delta (a pause menu's animations)
    TweenTarget target;
    bool hasLife = false;

    // Progress.
    bool playing = true;
    bool captured = false; // the start value has been read
    bool completed = false;
    bool killNotified = false;
    float delayElapsed = 0.0f;
    std::int64_t roundsDone = 0; // finished rounds (top level)
    float position = 0.0f;       // time into the current round (top level)
    std::int64_t renderedRound = 0;

    // Callbacks.
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onUpdate;

    // A value tween has a driver; a sequence has entries instead.
    std::unique_ptr<TweenDriver> driver;
    bool isSequence = false;
    std::vector<SequenceEntry> entries;
    float lastTweenStart = 0.0f; // where Join places the next tween
    float sequenceTime = -1.0f;  // last time the entries were moved to; -1 before the first

    bool Alive() const { return state == State::Alive; }
    bool Endless() const { return loops < 0; }
    // Delay plus every round; infinite for endless loops.
    float FullLength() const {
        return Endless() ? std::numeric_limits<float>::infinity()
                         : delay + duration * static_cast<float>(loops);
    }
    TweenCore* Root() {
        TweenCore* c = this;
        while (c->parent)
            c = c->parent;
        return c;
    }
};

} // namespace Platform
