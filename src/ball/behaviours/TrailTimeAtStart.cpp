#include "ball/behaviours/TrailTimeAtStart.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void TrailTimeAtStart::OnEnable() {
    if (!trail) return;
    // A second switch-on, after a grow was cut short, grows to the authored length again.
    if (_trailTime < 0.0f) _trailTime = trail->Time();
    trail->SetTime(0.0f);
    trail->SetEnabled(false);
    Platform::TrailRenderer* t = trail;
    _grow.Kill();
    _grow = GetEngine()
                .Tweens()
                .Float(0.0f, _trailTime, GROW_SECONDS, [t](float seconds) { t->SetTime(seconds); })
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()})
                .OnComplete([t] { t->SetEnabled(true); });
}

void TrailTimeAtStart::OnDisable() {
    _grow.Kill();
}

} // namespace Ball::Behaviours
