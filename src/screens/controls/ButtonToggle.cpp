/*
 * Turns clicks on its object's button into state flips, listening only between OnEnable and
 * OnDisable.
 */
#include "screens/controls/ButtonToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace Screens::Controls {

void ButtonToggle::Awake() {
    button = Object().GetComponent<Platform::Button>();
}

void ButtonToggle::OnEnable() {
    // A nonzero _click means the listener is already there; a second one would flip the state
    // twice per click.
    if (button && !_click) _click = button->AddListener([this] { Toggle(); });
}

void ButtonToggle::OnDisable() {
    if (button && _click) button->RemoveListener(_click);
    _click = 0;
}

bool ButtonToggle::Interactable() const {
    return button && button->Interactable();
}

void ButtonToggle::Toggle() {
    isOn = !isOn;
    OnToggled.Raise(isOn);
}

} // namespace Screens::Controls
