#pragma once

#include "platform/core/IRandom.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenValue.h"
#include "platform/tween/ValueDriver.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Platform {

// Owns and plays every tween of the engine; Update(dt) advances them all, once per frame. Tweens
// live in a pool of reusable slots, so a running tween costs no allocation per update.
//
// Callbacks may create, kill, complete or restart any tween, their own included, at any time; a
// tween killed is never written again. A tween created during an update starts with the next one.
class TweenManager {
public:
    // random: the source for shakes, so a seeded source repeats them exactly. Without one the manager
    // uses its own generator with a fixed seed.
    TweenManager();
    explicit TweenManager(IRandom& random);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float dt) { Update(dt, dt); }
    // dt: the game's delta, after the engine's time scale; unscaledDt: the frame's own, for the tweens
    // that ignore the scale. While the scale stands the game still (dt 0, unscaledDt not) the others
    // are not touched at all: no value written, no callback.
    void Update(float dt, float unscaledDt);

    // Kill every tween; with complete, each first jumps to its end and runs its completion step.
    // Returns how many were killed.
    int KillAll(bool complete = false);
    // Kill every tween whose target is id, and every sequence holding such a tween.
    int KillTweensOf(const void* id, bool complete = false);

    // Live top-level tweens and sequences (a sequence counts once, whatever it holds).
    int ActiveCount() const;
    int PlayingCount() const;
    // Prepares storage for this many tweens, so creating them later does not grow the pool.
    void Reserve(std::size_t count);
    // Later shakes draw from this source; it must outlive the manager.
    void SetRandom(IRandom& random) { _random = &random; }

    // Tweens a value from its current value (read when the delay ends) to endValue.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Create(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), endValue),
                      duration);
    }
    // A plain number from `from` to `to`, handed to onUpdate at every step.
    Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

    // Oscillates around the start value along `punch` and settles back on it (position or scale).
    Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);
    // The same for a rotation; punch is in Euler degrees.
    Tween PunchRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                        Vector3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1.0f);
    // Random jolts around the start value, ending on it. strength is per axis (pass z = 0 for a flat
    // shake); randomness in degrees, 0 to 180, is how far each jolt may turn from straight back.
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                float strength = 1.0f, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        return Shake(std::move(getter), std::move(setter), duration, Vector3{strength, strength, strength},
                     vibrato, randomness, fadeOut);
    }
    // A rotation shake; strength is in Euler degrees.
    Tween ShakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                        float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true);
    // Moves to endValue in a straight line (along the eased progress) while y hops `jumps` times.
    Tween Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
               float jumpHeight, int jumps, float duration);

    // An empty sequence; it plays with linear easing unless told otherwise.
    Sequence CreateSequence();

private:
    friend class Tween;
    friend class Sequence;

    // Keeps dead tweens' storage until no update or control call is running, so a callback that
    // kills its own tween never pulls the memory from under the code that called it.
    class BusyScope {
    public:
        explicit BusyScope(TweenManager& m) : _m(m) { ++_m._busy; }
        ~BusyScope() {
            if (--_m._busy == 0) _m.Recycle();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& _m;
    };

    Tween Create(std::unique_ptr<TweenDriver> driver, float duration);
    TweenCore& Allocate();
    TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation) const;

    void Kill(TweenCore& core, bool complete);
    void Complete(TweenCore& core);
    // True when the tween still stands at its end afterwards, ready for its completion step.
    bool JumpToEnd(TweenCore& core);
    void Restart(TweenCore& core, bool includeDelay);
    void Rewind(TweenCore& core);
    void Nest(TweenCore& child, TweenCore& parent);

    void Finish(TweenCore& core);
    void MarkDead(TweenCore& core);
    void Recycle();
    static bool LifeExpired(const TweenCore& core);
    static bool Targets(const TweenCore& core, const void* id);

    SeededRandom _ownRandom;
    IRandom* _random;
    std::vector<std::unique_ptr<TweenCore>> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<TweenCore*> _running; // top-level tweens in creation order
    std::vector<TweenCore*> _dead;    // waiting for Recycle
    int _busy = 0;
    bool _updating = false;
    bool _runningDirty = false;
};

} // namespace Platform
