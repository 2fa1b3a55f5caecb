/*
 * Keeps a value within a range and mirrors it into the anchors of the fill and the handle. Pointer
 * input becomes a fraction of the area's length, then a value through SetNormalizedValue and
 * SetValue, where Clamp, the visuals and the change event follow in that order.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = _min;
    // Relies on _min not exceeding _max, which SetRange keeps true.
    v = std::clamp(v, _min, _max);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float old = _value;
    SetValueWithoutNotify(v);
    if (_value != old) _onValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Clamp(v);
    RefreshVisuals();
}

float Slider::NormalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(_min + (_max - _min) * (std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f)));
}

void Slider::SetRange(float min, float max) {
    // The negated test also catches NaN, which then returns below with the old range intact.
    if (!(min <= max)) {
        Log::Warning("Slider: range minimum above maximum; swapping them");
        std::swap(min, max);
    }
    if (std::isnan(min) || std::isnan(max)) return;
    _min = min;
    _max = max;
    // Applies the new limits to the current value: 0.8 under a range of 2 to 5 becomes 2 and
    // raises the event. Even an unchanged value needs its visuals moved.
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    SetValue(_value);
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    RefreshVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    RefreshVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    RefreshVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vector2 p) {
    // Measured along the area that holds the handle (or the fill), else the slider itself.
    RectTransform* area = nullptr;
    // The handle's parent is preferred; the fill's parent counts only if the handle yields no
    // area.
    for (RectTransform* part : {_handle, _fill})
        if (!area && part && part->Object().Parent())
            area = part->Object().Parent()->GetComponent<RectTransform>();
    if (!area) area = Object().GetComponent<RectTransform>();
    if (!area) return;
    UiRect r = area->ScreenRect();
    float t = 0;
    if (Horizontal())
        t = r.width > 0 ? (p.x - r.x) / r.width : 0;
    else
        t = r.height > 0 ? (r.YMax() - p.y) / r.height : 0; // screen y grows downwards
    t = std::clamp(t, 0.0f, 1.0f);
    // With an area from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed.
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    // Replaces only the coordinate along the slider, so the anchors across it keep their layout.
    auto set = [axis](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (_fill) {
        Vector2 lo = _fill->AnchorMin(), hi = _fill->AnchorMax();
        if (Reversed())
            _fill->SetAnchors(set(lo, 1 - t), set(hi, 1));
        else
            _fill->SetAnchors(set(lo, 0), set(hi, t));
    }
    if (_handle) {
        float at = Reversed() ? 1 - t : t;
        _handle->SetAnchors(set(_handle->AnchorMin(), at), set(_handle->AnchorMax(), at));
    }
}

} // namespace Platform
