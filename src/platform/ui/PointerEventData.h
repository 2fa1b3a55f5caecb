#pragma once

#include "platform/core/Vector2.h"

namespace Platform {

class SceneObject;

// What a pointer handler is told. Positions are screen pixels, origin top-left.
struct PointerEventData {
    Vector2 position;               // where the pointer is now
    Vector2 pressPosition;          // where the press started
    Vector2 delta;                  // movement since the previous frame
    SceneObject* pressed = nullptr; // the object that received the press (null after a drag took it over)
    SceneObject* dragged = nullptr; // the object receiving the drag, if any
    SceneObject* current = nullptr; // the object under the pointer now (interface or world)
    bool dragging = false;
    bool overInterface = false; // `current` is an interface element rather than a world object
};

} // namespace Platform
