#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

class Collider;
class Rigidbody;
class SceneObject;

// What a contact callback is told about the other side.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other body, if it has one
    SceneObject* object = nullptr;  // the other object
    Vector3 point;                  // a contact point in world space
    Vector3 normal;
    Vector3 relativeVelocity;
};

} // namespace Platform
