#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

#include <memory>

namespace Platform {

class Graphic;

// Base of the controls (buttons, toggles, sliders): the interactable switch, the graphic that shows
// the control's state, and the state looks as tints of that graphic (darker while pressed, faded
// while not interactable). A control that is not interactable still catches the pointer, so a tap on
// a disabled button does not fall through to what lies below it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct Tints {
        Color normal = Color::White();
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Own switch, the canvas groups above, and active-and-enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // The graphic tinted for the state; the first graphic on the object unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const Tints& GetTints() const { return _tints; }
    void SetTints(const Tints& t) { _tints = t; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void LateUpdate() override { RefreshLook(); }
    void OnDisable() override;

protected:
    void RefreshLook();

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _targetSet = false;
    Graphic* _target = nullptr;
    std::weak_ptr<const void> _targetLifetime;
    Tints _tints;
};

} // namespace Platform
