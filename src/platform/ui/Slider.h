#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class RectTransform;

// A value between min and max set by pressing or dragging along the control. The fill rectangle is
// anchored from the start to the value, the handle is anchored at the value; both are usually
// children of an area inside the slider, and the pointer is measured along that area.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return _value; }
    // Clamped (and rounded with whole numbers); raises OnValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& data) override;
    void OnInitializePotentialDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& data) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vector2 screenPoint);
    void RefreshVisuals();
    bool Horizontal() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    RectTransform* _fill = nullptr;
    RectTransform* _handle = nullptr;
    Event<float> _onValueChanged;
};

} // namespace Platform
