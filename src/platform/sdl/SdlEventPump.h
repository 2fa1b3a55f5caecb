#pragma once

#include "platform/sdl/WindowEvents.h"

#include <cstdint>

namespace Platform {

class SdlWindow;

// Turns the SDL event queue into WindowEvents. Mouse and touch make one pointer: the first finger down
// owns it until it lifts, and mouse events SDL synthesises from touches are dropped.
class SdlEventPump {
public:
    // The window may be null (events still pumped; pointer positions then stay in window units).
    explicit SdlEventPump(SdlWindow* window);

    // Clears the per-frame parts of out and fills them; quit stays set once seen.
    void Poll(WindowEvents& out);

private:
    void Pointer(WindowEvents& out, PointerEvent::Kind kind, float x, float y, bool touch);

    SdlWindow* _window;
    std::int64_t _finger = -1;
    bool _mouseDown = false;
    bool _background = false;
};

} // namespace Platform
