/*
 * Builds one endless sequence that moves the object's local scale up and back, and keeps its
 * handle so that starting again while it is active changes nothing.
 */
#include "screens/elements/TapPulse.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Screens::Elements {

void TapPulse::Start(Platform::Engine& engine, Platform::SceneObject& object) {
    if (_sequence.IsActive()) return;
    Platform::Transform* t = &object.GetTransform();
    // The lambdas hold this raw pointer, so the sequence's target carries the object's lifetime.
    auto scaleTo = [&engine, t](float s) {
        return engine.Tweens().To<Platform::Vector3>([t] { return t->LocalScale(); },
                                                     [t](Platform::Vector3 v) { t->SetLocalScale(v); },
                                                     Platform::Vector3(s, s, 1.0f), HALF_PERIOD);
    };
    _sequence = engine.Tweens()
                    .CreateSequence()
                    .Append(scaleTo(SCALE))
                    .Append(scaleTo(1.0f))
                    .SetLoops(-1)
                    .SetTarget(Platform::TweenTarget{&object, object.Lifetime()});
}

} // namespace Screens::Elements
