/*
 * Creates, steps and kills tweens whose cores sit in a pool of reusable slots. The factory methods
 * wrap getters, setters and curves in a driver for Create; Update then moves the top-level cores
 * through TweenPlayer and runs Finish on one that reached its end. Death has two stages: MarkDead
 * cuts off the handles and notifies at once, while Recycle clears the storage only when the busy
 * count falls back to zero. Code that may run callbacks on a core therefore needs a BusyScope
 * around it, or the core could be reset while in use.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Log.h"
#include "platform/tween/JumpDriver.h"
#include "platform/tween/OffsetDriver.h"
#include "platform/tween/PunchCurve.h"
#include "platform/tween/ShakeCurve.h"
#include "platform/tween/TweenPlayer.h"

#include <algorithm>
#include <utility>

namespace Platform {

TweenManager::TweenManager() : _random(&_ownRandom) {}

// The source is borrowed, not owned, so the caller keeps it alive while shakes may draw from it.
TweenManager::TweenManager(IRandom& random) : _random(&random) {}

// Dying with the manager runs no callbacks: whatever they would touch may already be gone.
TweenManager::~TweenManager() = default;

void TweenManager::Reserve(std::size_t count) {
    _running.reserve(count);
    _dead.reserve(count);
    _free.reserve(count);
    while (_slots.size() < count) {
        auto core = std::make_unique<TweenCore>();
        core->slot = static_cast<std::uint32_t>(_slots.size());
        _free.push_back(core->slot);
        _slots.push_back(std::move(core));
    }
}

// When no slot is free the pool grows by one. The generation is left as it stands, because
// MarkDead already raised it past the value old handles carry. Appending to _running keeps Update
// in creation order.
TweenCore& TweenManager::Allocate() {
    if (_free.empty()) {
        auto core = std::make_unique<TweenCore>();
        core->slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back(std::move(core));
        _free.push_back(_slots.back()->slot);
    }
    TweenCore& core = *_slots[_free.back()];
    _free.pop_back();
    core.state = TweenCore::State::Alive;
    _running.push_back(&core);
    return core;
}

// The slot index alone is not enough, since the slot may hold a later tween. A handle with
// generation 4 fails as soon as its tween dies (state Dead), and still fails after reuse, when the
// core carries at least 5.
TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= _slots.size()) return nullptr;
    TweenCore* core = _slots[slot].get();
    return core->Alive() && core->generation == generation ? core : nullptr;
}

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration) {
    TweenCore& core = Allocate();
    core.driver = std::move(driver);
    // Negative and NaN lengths both fail this test and become 0, which TweenPlayer::Advance
    // finishes on the first step after the delay.
    core.duration = duration > 0.0f ? duration : 0.0f;
    return Tween(this, core);
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The getter returns the fixed `from`, so the usual capture step reads it like any live start
    // value.
    return Create(std::make_unique<ValueDriver<float>>([from] { return from; }, std::move(onUpdate), to),
                  duration);
}

Tween TweenManager::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                          float duration, int vibrato, float elasticity) {
    using Driver = OffsetDriver<PunchCurve, Vector3>;
    return Create(std::make_unique<Driver>(std::move(getter), std::move(setter),
                                           PunchCurve(punch, duration, vibrato, elasticity)),
                  duration);
}

Tween TweenManager::PunchRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                  Vector3 punchDegrees, float duration, int vibrato, float elasticity) {
    using Driver = OffsetDriver<PunchCurve, Quaternion>;
    return Create(std::make_unique<Driver>(std::move(getter), std::move(setter),
                                           PunchCurve(punchDegrees, duration, vibrato, elasticity)),
                  duration);
}

Tween TweenManager::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    using Driver = OffsetDriver<ShakeCurve, Vector3>;
    return Create(
        std::make_unique<Driver>(std::move(getter), std::move(setter),
                                 ShakeCurve(*_random, duration, strength, vibrato, randomness, fadeOut)),
        duration);
}

Tween TweenManager::ShakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                  float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    using Driver = OffsetDriver<ShakeCurve, Quaternion>;
    return Create(
        std::make_unique<Driver>(std::move(getter), std::move(setter),
                                 ShakeCurve(*_random, duration, strength, vibrato, randomness, fadeOut)),
        duration);
}

Tween TweenManager::Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         Vector3 endValue, float jumpHeight, int jumps, float duration) {
    return Create(
        std::make_unique<JumpDriver>(std::move(getter), std::move(setter), endValue, jumpHeight, jumps),
        duration);
}

Sequence TweenManager::CreateSequence() {
    TweenCore& core = Allocate();
    core.isSequence = true;
    // A sequence's ease bends its whole timeline, on top of the easing of the tweens inside;
    // linear leaves their timing as placed.
    core.ease = Ease::Linear;
    return Sequence(this, core);
}

void TweenManager::Update(float dt, float unscaledDt) {
    if (_updating) {
        Log::Warning("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    BusyScope busy(*this);
    _updating = true;
    dt = dt > 0.0f ? dt : 0.0f;
    unscaledDt = unscaledDt > 0.0f ? unscaledDt : 0.0f;
    // With dt 0 and unscaledDt 0.016 the scaled tweens are skipped. With both at 0 nothing counts
    // as stopped: playing tweens advance by 0 and write their value again.
    const bool stopped = dt == 0.0f && unscaledDt > 0.0f;
    // Tweens created by callbacks land past `count` and wait for the next update.
    const std::size_t count = _running.size();
    // Callbacks may append to _running and make it reallocate, hence the index. The cores
    // themselves stay put behind their own pointers, and nothing is erased while the busy mark is
    // held.
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *_running[i];
        if (!core.Alive() || core.parent) continue;
        // Tested before advancing, so no setter runs for a target that is already gone.
        if (LifeExpired(core)) {
            MarkDead(core);
            continue;
        }
        if (!core.playing || core.completed) continue;
        if (!core.ignoreTimeScale && stopped) continue;
        if (TweenPlayer::Advance(core, core.ignoreTimeScale ? unscaledDt : dt) && core.Alive()) Finish(core);
    }
    _updating = false;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int killed = 0;
    // The size is read afresh each round, so tweens created by callbacks during this loop are
    // killed and counted too.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenCore& core = *_running[i];
        if (!core.Alive() || core.parent) continue;
        Kill(core, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillTweensOf(const void* id, bool complete) {
    // A null id would otherwise match tweens whose target id is null.
    if (!id) return 0;
    BusyScope busy(*this);
    int killed = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenCore& core = *_running[i];
        if (!core.Alive() || core.parent || !Targets(core, id)) continue;
        Kill(core, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::ActiveCount() const {
    // Dead and nested cores stay in _running until the next Recycle, so they have to be filtered
    // out here.
    return static_cast<int>(std::count_if(_running.begin(), _running.end(),
                                          [](const TweenCore* c) { return c->Alive() && !c->parent; }));
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(_running.begin(), _running.end(), [](const TweenCore* c) {
        return c->Alive() && !c->parent && c->playing && !c->completed;
    }));
}

void TweenManager::Kill(TweenCore& core, bool complete) {
    if (!core.Alive()) return;
    BusyScope busy(*this);
    // Finish may already have marked the tween dead, which makes the MarkDead below a no-op. If
    // the completion callback restarted it instead, it is still killed.
    if (complete && !core.completed && JumpToEnd(core)) Finish(core);
    MarkDead(core);
}

void TweenManager::Complete(TweenCore& core) {
    if (!core.Alive() || core.completed) return;
    BusyScope busy(*this);
    if (JumpToEnd(core)) Finish(core);
}

bool TweenManager::JumpToEnd(TweenCore& core) {
    // Marked complete first, so a callback run by the jump cannot start a second, nested completion.
    core.completed = true;
    std::uint32_t epoch = core.epoch;
    TweenPlayer::JumpToEnd(core);
    // The jump bumps the epoch once; another change means a callback restarted or rewound it.
    return core.Alive() && core.epoch == epoch + 1;
}

void TweenManager::Restart(TweenCore& core, bool includeDelay) {
    BusyScope busy(*this);
    TweenPlayer::JumpToStart(core, includeDelay);
    // Rewinding runs setters and callbacks, which may have killed the tween.
    if (core.Alive()) core.playing = true;
}

void TweenManager::Rewind(TweenCore& core) {
    BusyScope busy(*this);
    TweenPlayer::JumpToStart(core, true);
    if (core.Alive()) core.playing = false;
}

void TweenManager::Finish(TweenCore& core) {
    // The flags are set before the callback, so a restart from inside onComplete has the last word
    // on them.
    core.completed = true;
    core.playing = false;
    std::uint32_t epoch = core.epoch;
    if (core.onComplete) core.onComplete();
    // Unless the completion callback restarted or otherwise moved it.
    if (core.Alive() && core.autoKill && core.epoch == epoch) MarkDead(core);
}

void TweenManager::MarkDead(TweenCore& core) {
    if (!core.Alive()) return;
    // State and generation change before any callback runs, so handles used inside onKill already
    // find the tween inactive and a repeated kill returns at the top.
    core.state = TweenCore::State::Dead;
    ++core.generation;
    _dead.push_back(&core);
    _runningDirty = true;
    // Nested tweens die first, so their onKill callbacks run before the sequence's own.
    for (SequenceEntry& e : core.entries)
        if (e.tween) MarkDead(*e.tween);
    if (!core.killNotified) {
        core.killNotified = true;
        if (core.onKill) core.onKill();
    }
}

void TweenManager::Nest(TweenCore& child, TweenCore& parent) {
    // The child stays listed in _running for now; Update and the kill loops pass over it because
    // it has a parent, and the next Recycle removes it.
    child.parent = &parent;
    _runningDirty = true;
}

void TweenManager::Recycle() {
    // Resetting a slot destroys captured state whose destructors may create or kill tweens; the busy
    // mark keeps those calls from recycling again underneath, and the loop picks up what they leave.
    ++_busy;
    while (_runningDirty || !_dead.empty()) {
        // Stale pointers must leave _running before their slots are freed. Otherwise a reused slot
        // would look alive through the old pointer and be advanced twice per update.
        if (_runningDirty) {
            _running.erase(std::remove_if(_running.begin(), _running.end(),
                                          [](const TweenCore* c) { return !c->Alive() || c->parent; }),
                           _running.end());
            _runningDirty = false;
            continue;
        }
        TweenCore* core = _dead.back();
        _dead.pop_back();
        std::uint32_t slot = core->slot;
        std::uint32_t generation = core->generation;
        std::vector<SequenceEntry> entries = std::move(core->entries);
        // The old contents are moved out and destroyed at the end of this pass, when the slot is
        // already reset and back on the free list, so a destructor that creates a tween may take
        // this very slot.
        TweenCore old = std::move(*core);
        *core = TweenCore{};
        core->slot = slot;
        core->generation = generation;
        entries.clear();
        core->entries = std::move(entries); // keeps its capacity for the next sequence
        _free.push_back(slot);
    }
    --_busy;
}

bool TweenManager::LifeExpired(const TweenCore& core) {
    // hasLife is asked first because an empty weak pointer reports itself expired as well. One
    // lost target anywhere inside a sequence ends the whole sequence.
    if (core.hasLife && core.target.life.expired()) return true;
    for (const SequenceEntry& e : core.entries)
        if (e.tween && LifeExpired(*e.tween)) return true;
    return false;
}

bool TweenManager::Targets(const TweenCore& core, const void* id) {
    if (core.target.id == id) return true;
    for (const SequenceEntry& e : core.entries)
        if (e.tween && Targets(*e.tween, id)) return true;
    return false;
}

} // namespace Platform
