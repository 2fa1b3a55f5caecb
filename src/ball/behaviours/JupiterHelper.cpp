/*
 * Shrinks the planet and its atmosphere from a large size to the planet's own scale, in one
 * sequence that runs beside the base class's fade. Remember stores that scale before Entrance
 * enlarges the mesh, and Restore returns both to it.
 */
#include "ball/behaviours/JupiterHelper.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

namespace {
Platform::Tween ScaleTo(Platform::TweenManager& tweens, Platform::Transform* t, Platform::Vector3 to,
                        float seconds) {
    return tweens.To<Platform::Vector3>([t] { return t->LocalScale(); },
                                        [t](Platform::Vector3 s) { t->SetLocalScale(s); }, to, seconds);
}
} // namespace

void JupiterHelper::Remember() {
    if (ball) _startScale = ball->LocalScale();
}

void JupiterHelper::Entrance() {
    if (!ball) return;
    // A fixed scale of 3, not three times the start: from a start of 0.5 it is six times as large.
    ball->SetLocalScale(_bigScale);
    if (atmosphere) atmosphere->SetLocalScale(_bigScale);
    _scaleSequence = Tweens().CreateSequence();
    _scaleSequence.Append(ScaleTo(Tweens(), ball, _startScale, SHRINK_SECONDS));
    if (atmosphere) _scaleSequence.Join(ScaleTo(Tweens(), atmosphere, _startScale, SHRINK_SECONDS));
    _scaleSequence.SetTarget(Target());
}

void JupiterHelper::Restore() {
    if (ball) ball->SetLocalScale(_startScale);
    if (atmosphere) atmosphere->SetLocalScale(_startScale);
}

} // namespace Ball::Behaviours
