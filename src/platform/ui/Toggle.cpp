#include "platform/ui/Toggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    _onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    RefreshCheckmark();
}

void Toggle::SetCheckmark(Graphic* graphic) {
    _checkmark = graphic;
    RefreshCheckmark();
}

void Toggle::RefreshCheckmark() {
    if (!_checkmark) return;
    _checkmark->SetEnabled(_isOn);
    // What is drawn over the checkmark (a switch's knob) goes with it.
    if (&_checkmark->Object() != &Object()) _checkmark->Object().SetActive(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace Platform
