#pragma once

#include "platform/core/Component.h"

namespace Platform {
class ParticleSystem;
}

namespace Ball {

class ClickBall;

// Sparks that stream from the ball while it flies: they start at launch and stop when it hides.
class BallParticles : public Platform::Component {
public:
    void SetParts(ClickBall* ball, Platform::ParticleSystem* system) {
        _ball = ball;
        _system = system;
    }
    void Awake() override;

private:
    ClickBall* _ball = nullptr;
    Platform::ParticleSystem* _system = nullptr;
};

} // namespace Ball
