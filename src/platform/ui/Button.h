#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

#include <functional>

namespace Platform {

// A tappable control: a tap (press and release on it, no drag) raises OnClick while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }
    Subscription AddListener(std::function<void()> listener) {
        return _onClick.Subscribe(std::move(listener));
    }
    void RemoveListener(Subscription id) { _onClick.Unsubscribe(id); }
    void RemoveAllListeners() { _onClick.Clear(); }
    // Replaces every listener with this one.
    Subscription SetListener(std::function<void()> listener);

    // A click from code; ignored, like a tap, when not interactable.
    void Click();
    void OnPointerClick(const PointerEventData& data) override;

private:
    Event<> _onClick;
};

} // namespace Platform
