/*
 * Sends pointer taps and clicks from code through one interactable check before the listeners are
 * raised.
 */
#include "platform/ui/Button.h"

namespace Platform {

Subscription Button::SetListener(std::function<void()> listener) {
    _onClick.Clear();
    return _onClick.Subscribe(std::move(listener));
}

void Button::Click() {
    if (IsInteractable()) _onClick.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace Platform
