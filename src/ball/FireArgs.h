#pragma once

namespace Ball {

// Payload of ClickBall::OnFired; a new one per launch.
struct FireArgs {};

} // namespace Ball
