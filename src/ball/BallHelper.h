#pragma once

#include "platform/core/Component.h"

namespace Ball {

// A special ball's own piece of behaviour; the ball calls Reset on every one of them at launch.
class BallHelper : public Platform::Component {
public:
    virtual void Reset() = 0;
};

} // namespace Ball
