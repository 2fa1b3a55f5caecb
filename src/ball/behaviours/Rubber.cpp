/*
 * Plays scale punches on the ball, one sequence as the entrance and another for hits. Remember
 * must run before Restore, which writes back the stored position and scale.
 */
#include "ball/behaviours/Rubber.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

Platform::Tween Rubber::Punch(Platform::Vector3 punch, float seconds) {
    Platform::Transform* t = ball;
    return Tweens().Punch([t] { return t->LocalScale(); }, [t](Platform::Vector3 s) { t->SetLocalScale(s); },
                          punch, seconds, 10, 1.0f);
}

void Rubber::Remember() {
    if (!ball) return;
    _startpos = ball->Position();
    _startScale = ball->LocalScale();
}

void Rubber::Entrance() {
    if (!ball) return;
    _jumpSequence = Tweens().CreateSequence();
    _jumpSequence.Append(Punch({0.0f, -0.5f, 1.0f}, WAIT_PUNCH_SECONDS)).SetLoops(2).SetTarget(Target());
}

void Rubber::Restore() {
    if (!ball) return;
    ball->SetPosition(_startpos);
    ball->SetLocalScale(_startScale);
}

void Rubber::KillOwn() {
    // The flag is cleared with the kill, so the next hit builds a new sequence instead of
    // restarting a dead one.
    _rubberSequence.Kill();
    _hasRubberSequence = false;
}

void Rubber::OnBallHit() {
    if (!ball) return;
    // A hit during or after the wobble rewinds the same sequence, so punches do not pile up on the
    // scale.
    if (_hasRubberSequence && _rubberSequence.IsActive()) {
        _rubberSequence.Restart(true);
        return;
    }
    _rubberSequence = Tweens().CreateSequence();
    // Kept when done, so a later hit can play it again from its start.
    _rubberSequence.Append(Punch({-1.5f, 1.0f, 1.0f}, HIT_PUNCH_SECONDS))
        .SetAutoKill(false)
        .SetTarget(Target());
    _hasRubberSequence = true;
    // Counts sequences built, not hits: three hits on one live sequence add 1.
    ++_hitWobblesMade;
}

} // namespace Ball::Behaviours
