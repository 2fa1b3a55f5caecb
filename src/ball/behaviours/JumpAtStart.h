#pragma once

#include "ball/behaviours/FadeInHelper.h"

namespace Ball::Behaviours {

// A ball that hops on the spot when it is placed: up along its own up vector and back, with bouncing
// ease, twice. Only the launch stops it.
class JumpAtStart : public FadeInHelper {
public:
    static constexpr float HOP_SECONDS = 0.5f;

protected:
    void Remember() override;
    void Entrance() override;
    void Restore() override;
};

} // namespace Ball::Behaviours
