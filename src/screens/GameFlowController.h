#pragma once

#include "platform/core/Component.h"

namespace Screens {

struct ScreenServices;

// Chooses which screens open as the game flow moves on: the first screens, the win sequence, the
// between-stages screen and the loss screen.
class GameFlowController : public Platform::Component {
public:
    explicit GameFlowController(ScreenServices& services) : _services(services) {}

    // The victory screen's continue: rating prompt when due, banner, next level.
    void Proceed();
    // The loss screen's restart: closes the tutorial hint and the loss screen.
    void TryAgain();
    // Moves on to the next stage (delayed call when the between-stages screen is hidden).
    void SwitchStage();

private:
    ScreenServices& _services;
};

} // namespace Screens
