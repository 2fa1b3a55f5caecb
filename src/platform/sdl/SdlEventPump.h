#pragma once

#include "platform/sdl/WindowEvents.h"

#include <cstdint>
#include <functional>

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

    // Sees every SDL event (an `SDL_Event*`) before the game does: the developer menu. It answers
    // whether it takes the event; a taken press, move or key never reaches the game, but the release of
    // a press the game has does, so a drag of the ball is never left hanging.
    using EventHook = std::function<bool(const void* sdlEvent)>;
    void SetEventHook(EventHook hook) { _hook = std::move(hook); }

private:
    void Pointer(WindowEvents& out, PointerEvent::Kind kind, float x, float y, bool touch);

    SdlWindow* _window;
    EventHook _hook;
    std::int64_t _finger = -1;
    bool _mouseDown = false;
    bool _background = false;
};

} // namespace Platform
