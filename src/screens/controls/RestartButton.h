#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
}

namespace Screens {
struct ScreenServices;
} // namespace Screens

namespace Screens::Controls {

// The play screen's restart: the loaded level is built again from its first stage. Sits on a button
// and listens to it for as long as it lives.
class RestartButton : public Platform::Component {
public:
    explicit RestartButton(ScreenServices& services) : _services(services) {}

    void Awake() override;
    void OnDestroy() override;

    void Press();
    // After a restart, for the bars that show the stage and the balls (the level service tells no one).
    Platform::Event<> OnRestarted;

private:
    ScreenServices& _services;
    Platform::Button* _button = nullptr;
    Platform::Subscription _click = 0;
};

} // namespace Screens::Controls
