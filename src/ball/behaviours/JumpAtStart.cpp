/*
 * Plays the hop as a tween sequence on the mesh's world position. Remember stores the resting
 * place, Entrance goes up from it and back, and Restore puts the mesh there again when the base
 * class resets.
 */
#include "ball/behaviours/JumpAtStart.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void JumpAtStart::Remember() {
    if (ball) _startpos = ball->Position();
}

void JumpAtStart::Entrance() {
    if (!ball) return;
    Platform::Transform* t = ball;
    auto get = [t] { return t->Position(); };
    auto set = [t](Platform::Vector3 p) { t->SetPosition(p); };
    // World positions: the stage a ball stands on may lie anywhere along the table's axis.
    const Platform::Vector3 top = _startpos + t->Up();
    _jumpSequence = Tweens().CreateSequence();
    // Two tweens of 0.5 s, run twice, take 2 s in all, a second longer than the colour fade.
    _jumpSequence
        .Append(Tweens().To<Platform::Vector3>(get, set, top, HOP_SECONDS).SetEase(Platform::Ease::InBounce))
        .Append(Tweens()
                    .To<Platform::Vector3>(get, set, _startpos, HOP_SECONDS)
                    .SetEase(Platform::Ease::OutBounce))
        .SetLoops(2)
        .SetTarget(Target());
}

void JumpAtStart::Restore() {
    if (ball) ball->SetPosition(_startpos);
}

} // namespace Ball::Behaviours
