/*
 * Keeps one on/off value and makes two optional graphics follow it. A click goes through SetIsOn,
 * which stores the value, refreshes both graphics and only then raises the event, so listeners
 * find the display already up to date.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    // Stops a listener that writes the same value back from raising the event again.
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

void Toggle::SetOffGraphic(Graphic* graphic) {
    _offGraphic = graphic;
    RefreshCheckmark();
}

void Toggle::Show(Graphic* graphic, bool shown) {
    if (!graphic) return;
    graphic->SetEnabled(shown);
    // What is drawn over the graphic (a switch's knob) goes with it.
    if (&graphic->Object() != &Object()) graphic->Object().SetActive(shown);
}

void Toggle::RefreshCheckmark() {
    Show(_checkmark, _isOn);
    Show(_offGraphic, !_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace Platform
