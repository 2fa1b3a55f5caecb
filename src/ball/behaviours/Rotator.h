#pragma once

#include "platform/core/Component.h"

namespace Ball::Behaviours {

// Spins its object about its own up axis at rotateSpeed degrees a second, from a random start angle.
class Rotator : public Platform::Component {
public:
    explicit Rotator(float rotateSpeed_ = 0.0f, bool randomStart_ = true)
        : rotateSpeed(rotateSpeed_), randomStart(randomStart_) {}

    float RotateSpeed() const { return rotateSpeed; }
    void SetRotateSpeed(float degreesPerSecond) { rotateSpeed = degreesPerSecond; }

    void Update() override;

private:
    float rotateSpeed;
    bool randomStart;
    bool isFirst = true;
};

} // namespace Ball::Behaviours
