#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Graphic;

// An on/off control: a tap flips it. The checkmark graphic, if any, is shown only while on, the off
// graphic only while off; each with everything under its object (unless it sits on the toggle's own).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return _onValueChanged; }
    void SetCheckmark(Graphic* graphic);
    void SetOffGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void RefreshCheckmark();
    void Show(Graphic* graphic, bool shown);

    bool _isOn = false;
    Graphic* _checkmark = nullptr;
    Graphic* _offGraphic = nullptr;
    Event<bool> _onValueChanged;
};

} // namespace Platform
