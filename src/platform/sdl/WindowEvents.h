#pragma once

#include "platform/core/Vector2.h"

#include <vector>

namespace Platform {

// One pointer made of the mouse and the first touch. Positions are in drawable pixels.
struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Move;
    // Origin at the bottom-left, y up (the cameras' screen space).
    Vector2 position;
    // The same point with the origin at the top-left, y down (the interface's space).
    Vector2 positionTopLeft;
    bool fromTouch = false;
};

// What happened since the last poll, for the app loop. Buffers are reused between polls.
struct WindowEvents {
    std::vector<PointerEvent> pointer; // in arrival order
    bool pointerHeld = false;          // state after the last event
    Vector2 pointerPosition;           // bottom-left origin, last known
    bool resized = false;
    int drawableWidth = 0; // current drawable size
    int drawableHeight = 0;
    bool focusLost = false;
    bool focusGained = false;
    bool enteredBackground = false; // minimised or hidden
    bool enteredForeground = false;
    bool quit = false;
    int backPresses = 0;    // the back key: Escape on a keyboard, the system's back button on a phone
    int devMenuPresses = 0; // F1: the developer menu

    void ClearFrame() {
        pointer.clear();
        backPresses = devMenuPresses = 0;
        resized = focusLost = focusGained = enteredBackground = enteredForeground = false;
    }
};

} // namespace Platform
