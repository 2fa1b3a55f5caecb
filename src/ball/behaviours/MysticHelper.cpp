/*
 * Lets a hiding ball wait, burst into its splash and shrink to nothing. OnBallHide builds this as
 * a sequence of its own, so the base class's Reset, which stops the fade and the entrance, does
 * not end it.
 */
#include "ball/behaviours/MysticHelper.h"

#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"

namespace Ball::Behaviours {

void MysticHelper::Entrance() {
    // Keeps the splash quiet until OnBallHide plays it.
    if (splash) splash->Stop();
}

void MysticHelper::KillOwn() {
    // The splash of a hidden ball plays out: only the entrance is cut short here.
}

void MysticHelper::OnBallHide() {
    if (!ball) return;
    _startScale = ball->LocalScale();
    Platform::Transform* t = ball;
    Platform::ParticleSystem* particles = splash;
    _hideSequence = Tweens().CreateSequence();
    // The splash bursts at 1.5 s and the shrinking then takes 1 s, so the scale reaches zero after
    // 2.5 s.
    _hideSequence.AppendInterval(SPLASH_DELAY)
        .AppendCallback([particles] {
            if (!particles) return;
            particles->Restart();
            particles->Play();
        })
        .Append(Tweens().To<Platform::Vector3>([t] { return t->LocalScale(); },
                                               [t](Platform::Vector3 s) { t->SetLocalScale(s); },
                                               Platform::Vector3{}, SHRINK_SECONDS))
        .SetTarget(Target());
}

} // namespace Ball::Behaviours
