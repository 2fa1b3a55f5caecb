#pragma once

#include <string>

namespace Ball {

// Payload of ClickBall::OnHit: what the ball first struck and how fast it was going.
struct HitArgs {
    std::string ColliderTag;
    float Velocity = 0.0f; // squared speed of the ball at the hit, (units/s)^2
};

} // namespace Ball
