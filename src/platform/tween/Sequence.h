#pragma once

#include "platform/tween/Tween.h"

#include <functional>
#include <utility>

namespace Platform {

// A timeline of tweens, intervals and callbacks that plays as one tween. Build it before it starts:
// entries added once it has begun are refused. A nested tween must not have started and must not
// already be in a sequence; its settings are read when it is added. Nested endless tweens play one
// round. Callbacks fire when playback passes their time going forwards.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence Append(Tween tween);
    // Together with the tween added last (at its start time).
    Sequence Join(Tween tween);
    // At a fixed time; what comes later is not moved.
    Sequence Insert(float time, Tween tween);
    // At the start, moving everything else later by its length.
    Sequence Prepend(Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> fn);
    Sequence InsertCallback(float time, std::function<void()> fn);

    // The common options again, so they chain with the builders above.
    Sequence SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(count, type));
    }
    Sequence OnComplete(std::function<void()> fn) { return Chain(Tween::OnComplete(std::move(fn))); }
    Sequence OnKill(std::function<void()> fn) { return Chain(Tween::OnKill(std::move(fn))); }
    Sequence OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
    Sequence SetTarget(TweenTarget target) { return Chain(Tween::SetTarget(std::move(target))); }
    Sequence SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
    Sequence SetIgnoreTimeScale(bool ignore = true) { return Chain(Tween::SetIgnoreTimeScale(ignore)); }

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, const TweenCore& core) : Tween(manager, core) {}
    Sequence Chain(const Tween&) const { return *this; }
    // The sequence's core when entries may still be added.
    TweenCore* Building(const char* what) const;
    // The nested tween's core when it may be added to this sequence.
    TweenCore* Nestable(TweenCore& seq, const Tween& tween) const;
    void Place(TweenCore& seq, TweenCore& child, float start);
};

} // namespace Platform
