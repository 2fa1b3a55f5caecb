#pragma once

#include "platform/core/Component.h"

namespace Screens {

struct ScreenServices;

// Chooses which screens open as the game flow moves on: the first screens, the win sequence, the
// between-stages screen and the loss screen.
class GameFlowController : public Platform::Component {
public:
    explicit GameFlowController(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
