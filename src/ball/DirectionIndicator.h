#pragma once

#include "platform/core/Component.h"

namespace Ball {

class ClickBall;

// The aim indicator; it knows the ball now in play. (Its drawing comes with the ball's own behaviour.)
class DirectionIndicator : public Platform::Component {
public:
    void SetBall(ClickBall* ball) { _ball = ball; }
    ClickBall* CurrentBall() const { return _ball; }

private:
    ClickBall* _ball = nullptr;
};

} // namespace Ball
