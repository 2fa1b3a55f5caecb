/*
 * Reduces the interactable switch, the canvas groups and the press state to one tint. State
 * changes call RefreshLook at once, and LateUpdate repeats it to catch changes made elsewhere,
 * such as in a group or through SetTints.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Selectable::SetInteractable(bool v) {
    _interactable = v;
    if (!v) _pressed = false;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(Object());
}

Graphic* Selectable::TargetGraphic() const {
    if (!_targetSet) return Object().GetComponent<Graphic>();
    // The token expires with the graphic's object, so a destroyed target reads as null. An
    // explicit null target does too, since an empty weak_ptr counts as expired.
    return _targetLifetime.expired() ? nullptr : _target;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetTint(Color::White());
    _targetSet = true;
    _target = graphic;
    _targetLifetime = graphic ? graphic->Object().Lifetime() : std::weak_ptr<const void>{};
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    _pressed = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // An inactive control falls to the other branch, so it does not look faded.
    if (!IsInteractable() && IsActiveAndEnabled())
        g->SetTint(_tints.disabled);
    else
        g->SetTint(_pressed ? _tints.pressed : _tints.normal);
}

} // namespace Platform
