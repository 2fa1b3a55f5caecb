#pragma once

#include "platform/core/Vector2.h"

namespace Platform {

class SceneObject;

// The event system's way into the 3D scene: the object whose collider is first along the camera ray
// through a screen pixel (origin top-left), or null. Implemented with the camera and the physics
// world by the game; triggers must count, since the ball is grabbed by its enlarged trigger.
class IPhysicsRaycaster {
public:
    virtual ~IPhysicsRaycaster() = default;
    virtual SceneObject* RaycastFromScreen(Vector2 screenPixel) = 0;
};

} // namespace Platform
