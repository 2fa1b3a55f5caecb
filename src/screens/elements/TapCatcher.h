#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerHandlers.h"

#include <cstdint>

namespace Screens::Elements {

// A full-screen "tap anywhere" surface: remembers the last press that reached it (presses on buttons
// drawn above it never do) and the frame it came in, so a screen can ask once per frame.
class TapCatcher : public Platform::Component, public Platform::IPointerDownHandler {
public:
    void OnPointerDown(const Platform::PointerEventData& data) override;

    // A press reached the catcher during the current frame (before the frame's Update hooks ran).
    bool PressedThisFrame() const;
    Platform::Vector2 PressPosition() const { return _position; }

private:
    Platform::Vector2 _position;
    std::int64_t _frame = -1;
};

} // namespace Screens::Elements
