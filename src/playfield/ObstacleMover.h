#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"

namespace Platform {
class Rigidbody;
class Transform;
} // namespace Platform

namespace Playfield {

// Moves an obstacle's body back and forth between two marks, along a curve, on the application clock
// (so that the motion does not restart with a stage).
class ObstacleMover : public Platform::Component {
public:
    // curve maps 0..1 to how far along from the left mark to the right one (clamped to 0..1).
    void Setup(Platform::Rigidbody* body, Platform::Transform* left, Platform::Transform* right,
               Platform::EaseCurve curve = {}, float frequency = 1.0f, float offset = 0.0f);

    // Where the body is sent at application time `now`.
    Platform::Vector3 TargetAt(float now) const;
    float StartTime() const { return _startTime; }
    // Sets the phase: the body stands where it would had it started moving at application time `t`.
    void SetStartTime(float t) { _startTime = t; }

    void Awake() override;
    void FixedUpdate() override;

private:
    Platform::EaseCurve _animationCurve;
    Platform::Rigidbody* _rigidbody = nullptr;
    Platform::Transform* _targetLeft = nullptr;
    Platform::Transform* _targetRight = nullptr;
    float _frequency = 1.0f;
    float _offset = 0.0f;
    float _startTime = 0.0f;
};

} // namespace Playfield
