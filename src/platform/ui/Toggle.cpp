#include "platform/ui/Toggle.h"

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
    if (_checkmark) _checkmark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace Platform
