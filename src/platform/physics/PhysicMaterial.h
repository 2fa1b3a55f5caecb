#pragma once

#include <string>

namespace Platform {

// Surface values of a collider. Two touching surfaces use the mean of their frictions and the mean
// of their bouncinesses.
struct PhysicMaterial {
    std::string name;
    float friction = 0.6f;
    float bounciness = 0.0f;
};

} // namespace Platform
