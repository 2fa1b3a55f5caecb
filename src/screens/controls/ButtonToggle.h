#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
}

namespace Screens::Controls {

// A button that flips an on/off state on every click while it is enabled, and tells the new state.
class ButtonToggle : public Platform::Component {
public:
    // Takes the button of its own object.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsOn() const { return isOn; }
    bool Interactable() const;
    Platform::Button* GetButton() const { return button; }
    // Only the state: no event.
    virtual void SetState(bool on) { isOn = on; }
    // Flips the state and raises OnToggled with the new one.
    virtual void Toggle();

    Platform::Event<bool> OnToggled;

protected:
    Platform::Button* button = nullptr;
    bool isOn = false;

private:
    Platform::Subscription _click = 0;
};

} // namespace Screens::Controls
