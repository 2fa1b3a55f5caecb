#include "ball/BallParticles.h"

#include "ball/ClickBall.h"
#include "platform/render/ParticleSystem.h"

namespace Ball {

void BallParticles::Awake() {
    if (!_ball || !_system) return;
    // The ball owns both this component and the system, so the subscriptions end with them.
    Platform::ParticleSystem* system = _system;
    _ball->OnFired.Subscribe([system](ClickBall&, const FireArgs&) { system->Play(); });
    _ball->OnHide.Subscribe([system](ClickBall&) { system->Stop(); });
}

} // namespace Ball
