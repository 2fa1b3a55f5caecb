#pragma once

#include "ball/behaviours/FadeInHelper.h"

namespace Platform {
class ParticleSystem;
}

namespace Ball::Behaviours {

// A ball that leaves in a splash: 1.5 s after it starts to hide its splash bursts and the ball shrinks
// away over a second.
class MysticHelper : public FadeInHelper {
public:
    static constexpr float SPLASH_DELAY = 1.5f;
    static constexpr float SHRINK_SECONDS = 1.0f;

    void SetSplash(Platform::ParticleSystem* splash_) { splash = splash_; }
    Platform::ParticleSystem* Splash() const { return splash; }

protected:
    void Entrance() override;
    void KillOwn() override;
    void OnBallHide() override;

private:
    Platform::ParticleSystem* splash = nullptr;
    Platform::Vector3 _startScale{1, 1, 1};
    Platform::Sequence _hideSequence;
};

} // namespace Ball::Behaviours
