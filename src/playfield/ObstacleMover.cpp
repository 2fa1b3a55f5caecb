/*
 * Works out the target from the clock at each physics step instead of adding up small moves, so
 * errors don't build up. Until Setup has given a body, FixedUpdate does nothing.
 */
#include "playfield/ObstacleMover.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace Playfield {

void ObstacleMover::Awake() {
    _startTime = GetEngine().GetTime().AppTime();
}

void ObstacleMover::Setup(Platform::Rigidbody* body, Platform::Transform* left, Platform::Transform* right,
                          Platform::EaseCurve curve, float frequency, float offset) {
    _rigidbody = body;
    _targetLeft = left;
    _targetRight = right;
    _animationCurve = std::move(curve);
    _frequency = frequency;
    _offset = offset;
}

Platform::Vector3 ObstacleMover::TargetAt(float now) const {
    const Platform::Vector3 a = _targetLeft ? _targetLeft->Position() : GetTransform().Position();
    const Platform::Vector3 b = _targetRight ? _targetRight->Position() : a;
    // The phase runs from 0 to 1 and back. Started at 10 with frequency 0.5 and offset 0.25, time
    // 11 gives 0.75, and time 13 gives 1.75, which folds back to 0.25.
    const float t = Platform::Mathf::PingPong((now - _startTime) * _frequency + _offset, 1.0f);
    const float along = _animationCurve ? _animationCurve(t) : t;
    return Platform::Vector3::Lerp(a, b, Platform::Mathf::Clamp01(along));
}

void ObstacleMover::FixedUpdate() {
    if (!_rigidbody) return;
    _rigidbody->MovePosition(TargetAt(GetEngine().GetTime().AppTime()));
}

} // namespace Playfield
