#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

class PhysicsBody;

struct RaycastHit {
    PhysicsBody* body = nullptr;
    Vector3 point;
    Vector3 normal;        // faces back towards the ray or cast
    float distance = 0.0f; // along the direction, from the origin (for a sphere cast: the centre's travel)
};

} // namespace Platform
