/*
 * Remember stores the ball's position and rotation, Entrance spins the ball from that rotation and
 * Restore writes both back, so Remember has to run first.
 */
#include "ball/behaviours/TennisRot.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void TennisRot::Remember() {
    if (!ball) return;
    _startpos = ball->Position();
    _startRot = ball->Rotation();
}

void TennisRot::Entrance() {
    if (!ball) return;
    Platform::Transform* t = ball;
    const Platform::Quaternion start = _startRot;
    // An angle, not a rotation, is tweened: a whole turn ends where it began.
    _jumpSequence = Tweens().CreateSequence();
    _jumpSequence
        .Append(Tweens()
                    .Float(0.0f, 360.0f, TURN_SECONDS,
                           [t, start](float degrees) {
                               // The turn stands to the left of the start rotation, so it goes
                               // about the world's vertical however the ball is tilted. Each step
                               // starts from the stored rotation, so rounding errors do not add
                               // up.
                               t->SetRotation(
                                   Platform::Quaternion::AngleAxis(degrees, Platform::Vector3::Up()) * start);
                           })
                    .SetEase(Platform::Ease::Linear))
        .SetLoops(2)
        .SetTarget(Target());
}

void TennisRot::Restore() {
    if (!ball) return;
    ball->SetPosition(_startpos);
    ball->SetRotation(_startRot);
}

} // namespace Ball::Behaviours
