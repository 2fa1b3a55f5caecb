#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenTarget.h"

#include <cstdint>
#include <functional>

namespace Platform {

class TweenManager;
struct TweenCore;

// A small value handle to a tween or sequence. Copies refer to the same tween. Once the tween has
// died (killed, completed with auto-kill, or its target gone) every call is a harmless no-op and
// IsActive() is false, even after the manager reused its storage. Handles must not outlive the manager.
//
// Options return the handle, so they chain: manager.To(...).SetEase(Ease::InQuad).SetDelay(1).
// Timing options (delay, loops) are meant for before the tween starts, and are ignored on a tween
// already placed in a sequence; control calls on such a nested tween are ignored too.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // complete: first jump to the end value and run the completion step, then the kill callback.
    void Kill(bool complete = false);
    // Jumps to the end value and runs the completion step (an endless tween ends its current round).
    void Complete();
    // Back to the recorded start value (not read again) and playing; waits the delay again if asked.
    void Restart(bool includeDelay = true);
    // Back to the start value, paused.
    void Rewind();
    void Pause();
    void Play();
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time played after the delay, across finished rounds unless includeLoops is false.
    float Elapsed(bool includeLoops = true) const;
    // One round, or all rounds (infinite when endless); the delay is not included.
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;

    Tween SetEase(Ease ease);
    Tween SetEase(EaseCurve curve);
    Tween SetDelay(float seconds);
    // Start from the given value and end at the current one (both read when the delay ends).
    Tween From();
    // count: rounds in all, InfiniteLoops (-1) for endless; 0 counts as 1.
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    Tween OnComplete(std::function<void()> fn);
    // Runs when the tween dies: killed, target gone, or completed while auto-kill is on (the default).
    Tween OnKill(std::function<void()> fn);
    // Runs after every step that wrote a value.
    Tween OnUpdate(std::function<void()> fn);
    Tween SetTarget(TweenTarget target);
    Tween SetTarget(const void* id) { return SetTarget(TweenTarget{id}); }
    // The given end value is an offset from the start value (for rotations: applied after it).
    Tween SetRelative(bool relative = true);
    // With auto-kill off a finished tween stays alive, paused at its end, until killed or restarted.
    Tween SetAutoKill(bool autoKill);
    // Plays on the frames' own time, so it goes on while the engine's time scale stands the game still
    // (the pause menu's own animations). Only a top-level tween's setting counts; nested ones follow it.
    Tween SetIgnoreTimeScale(bool ignore = true);

    bool operator==(const Tween& o) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, const TweenCore& core);
    TweenCore* Core() const;
    // The core, unless it is nested in a sequence (then it warns and returns null).
    TweenCore* TopLevelCore(const char* what) const;

    TweenManager* _manager = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace Platform
