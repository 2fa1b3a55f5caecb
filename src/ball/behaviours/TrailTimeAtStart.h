#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class TrailRenderer;
}

namespace Ball::Behaviours {

// A trail that grows in: each time it is switched on its length in time tweens from 0 to its own over
// half a second, the renderer off meanwhile and on when the length is whole.
class TrailTimeAtStart : public Platform::Component {
public:
    static constexpr float GROW_SECONDS = 0.5f;

    explicit TrailTimeAtStart(Platform::TrailRenderer* trail_ = nullptr) : trail(trail_) {}

    float FullTime() const { return _trailTime; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::TrailRenderer* trail;
    float _trailTime = -1.0f; // the authored length, taken the first time
    Platform::Tween _grow;
};

} // namespace Ball::Behaviours
