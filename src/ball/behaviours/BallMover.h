#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Ball::Behaviours {

// A mover for balls that would steer themselves in flight. The ball that carries it flies as every
// other ball does: its throw and its step do nothing.
class BallMover : public Platform::Component {
public:
    void Throw(Platform::Vector3 /*dir*/) {}
    void Update() override {}
};

} // namespace Ball::Behaviours
