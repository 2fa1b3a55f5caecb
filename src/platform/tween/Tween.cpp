/*
 * Implements the handle through which callers steer a tween. It holds a manager, a slot and a
 * generation, and looks the core up again on each call. When the lookup finds nothing, controls
 * and setters do nothing and queries return false or zero. Setters return the handle by value so
 * that calls chain. Controls over playback, delay and loops go through TopLevelCore, which refuses
 * nested tweens; the other options still reach them.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

#include <limits>
#include <string>
#include <utility>

namespace Platform {

Tween::Tween(TweenManager* manager, const TweenCore& core)
    : _manager(manager), _slot(core.slot), _generation(core.generation) {}

TweenCore* Tween::Core() const {
    return _manager ? _manager->Resolve(_slot, _generation) : nullptr;
}

// A dead handle gives null without a warning; only a nested tween is reported, with `what` naming
// the refused call.
TweenCore* Tween::TopLevelCore(const char* what) const {
    TweenCore* core = Core();
    if (core && core->parent) {
        Log::Warning(std::string("Tween::") + what + " ignored: the tween is nested in a sequence");
        return nullptr;
    }
    return core;
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

void Tween::Kill(bool complete) {
    if (TweenCore* core = TopLevelCore("Kill")) _manager->Kill(*core, complete);
}

void Tween::Complete() {
    if (TweenCore* core = TopLevelCore("Complete")) _manager->Complete(*core);
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* core = TopLevelCore("Restart")) _manager->Restart(*core, includeDelay);
}

void Tween::Rewind() {
    if (TweenCore* core = TopLevelCore("Rewind")) _manager->Rewind(*core);
}

void Tween::Pause() {
    if (TweenCore* core = TopLevelCore("Pause")) core->playing = false;
}

void Tween::Play() {
    if (TweenCore* core = TopLevelCore("Play")) core->playing = true;
}

bool Tween::IsPlaying() const {
    TweenCore* core = Core();
    if (!core) return false;
    // A nested tween cannot be paused by itself, so the outermost sequence's state answers for it.
    TweenCore* root = core->Root();
    return root->playing && !root->completed;
}

bool Tween::IsComplete() const {
    TweenCore* core = Core();
    return core && core->completed;
}

// With duration 2, two rounds done and position 0.5 this gives 4.5 with loops and 0.5 without. A
// nested tween reports 0.
float Tween::Elapsed(bool includeLoops) const {
    TweenCore* core = Core();
    if (!core || core->parent) return 0.0f;
    return includeLoops ? static_cast<float>(core->roundsDone) * core->duration + core->position
                        : core->position;
}

// The delay is not included. Without loops, an endless tween still gives the length of one round.
float Tween::Duration(bool includeLoops) const {
    TweenCore* core = Core();
    if (!core) return 0.0f;
    if (!includeLoops) return core->duration;
    return core->Endless() ? std::numeric_limits<float>::infinity()
                           : core->duration * static_cast<float>(core->loops);
}

int Tween::CompletedLoops() const {
    TweenCore* core = Core();
    if (!core) return 0;
    // The final round of a completed tween is added here: 3 loops with roundsDone at 2 report 3.
    // The 64-bit count is capped before it is narrowed to int.
    std::int64_t done = core->completed ? core->roundsDone + 1 : core->roundsDone;
    return done > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(done);
}

Tween Tween::SetEase(Ease ease) {
    if (TweenCore* core = Core()) {
        core->ease = ease;
        // Drops a curve set earlier, so the named ease does not stand beside it.
        core->customEase = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(EaseCurve curve) {
    if (TweenCore* core = Core()) core->customEase = std::move(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    // Refused once nested, because the sequence has already worked the delay into the entry's
    // stored length; the same holds for SetLoops. Written this way round, the comparison also
    // turns NaN into 0.
    if (TweenCore* core = TopLevelCore("SetDelay")) core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween Tween::From() {
    if (TweenCore* core = Core()) core->from = true;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* core = TopLevelCore("SetLoops")) {
        // The stored count is either endless or at least 1, so lengths computed from it never
        // cover zero rounds.
        core->loops = count < 0 ? INFINITE_LOOPS : (count == 0 ? 1 : count);
        core->loopType = type;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* core = Core()) core->onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* core = Core()) core->onKill = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* core = Core()) core->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::SetTarget(TweenTarget target) {
    if (TweenCore* core = Core()) {
        // Must be read before the next line moves the target away.
        core->hasLife = target.HasLife();
        core->target = std::move(target);
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    if (TweenCore* core = Core()) core->relative = relative;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* core = Core()) core->autoKill = autoKill;
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenCore* core = Core()) core->ignoreTimeScale = ignore;
    return *this;
}

} // namespace Platform
