/*
 * Starts one endless scale tween on the image in Awake and shows or hides the marker by switching
 * its whole object. The two are independent: changing the status neither restarts nor kills the
 * tween.
 */
#include "screens/elements/NotifyFlash.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Screens::Elements {

void NotifyFlash::Awake() {
    // The lambdas hold the image's transform, but the tween is tied to this object's lifetime, so
    // the transform must live at least as long as this object.
    Platform::Transform* t = imageTransform;
    // After the half-second delay, Yoyo takes one second to grow and one to shrink back. The 1.5
    // is an end scale, so it means one and a half times the size only for an image that starts at
    // scale 1.
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // One endless tween (a sequence would play an endless tween once).
    _sequence = tweens
                    .To<Platform::Vector3>([t] { return t->LocalScale(); },
                                           [t](Platform::Vector3 s) { t->SetLocalScale(s); },
                                           Platform::Vector3{1.5f, 1.5f, 1.0f}, 1.0f)
                    .SetEase(Platform::Ease::InOutElastic)
                    .SetDelay(delayBefore)
                    .SetLoops(Platform::INFINITE_LOOPS, Platform::LoopType::Yoyo)
                    .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void NotifyFlash::SetStatus(bool isOn) {
    Object().SetActive(isOn);
}

bool NotifyFlash::IsOn() const {
    // Reads the object's own flag, the one SetStatus writes, not whether its parents are active.
    return Object().ActiveSelf();
}

} // namespace Screens::Elements
