#pragma once

#include "platform/services/IHaptics.h"
#include "platform/services/desktop/GamepadRumble.h"

namespace Platform {

// Desktops have no vibration motor: each request becomes a developer log line, and a short rumble
// when a game controller is connected.
class DesktopHaptics final : public IHaptics {
protected:
    void Perform(HapticKind kind) override;

private:
    GamepadRumble _rumble;
};

} // namespace Platform
