#pragma once

#include "platform/core/Component.h"

namespace Ball {

// The thrown ball. (Its drag, launch and hits come with the ball's own behaviour.)
class ClickBall : public Platform::Component {
public:
    // True once the ball has struck a standing domino.
    bool HittedCell() const { return _hittedCell; }
    // Fades the ball out and takes it out of play; once in its life.
    virtual void Hide() { _hiding = true; }
    bool IsHiding() const { return _hiding; }

protected:
    bool _hittedCell = false;
    bool _hiding = false;
};

} // namespace Ball
