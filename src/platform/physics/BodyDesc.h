#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidbodyConstraints.h"

#include <cstdint>

namespace Platform {

enum class BodyShape { Box, Sphere };

// Static: a collider without a rigid body, never moved by the simulation. Rigid: a dynamic body,
// or a kinematic one when `kinematic` is set.
enum class BodyType { Static, Rigid };

// Same order as the component layer's collision-detection modes. Bullet has one continuous scheme
// (a swept sphere); every continuous mode uses it.
enum class BodyDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Every constraint bit: position x/y/z = 2/4/8, rotation x/y/z = 16/32/64.
inline constexpr int CONSTRAINT_BITS = 2 | 4 | 8 | 16 | 32 | 64;

// Everything needed to create a PhysicsBody. The pose is the body's pivot; the shape sits at
// `center` in the body's frame.
struct BodyDesc {
    BodyShape shape = BodyShape::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    Vector3 center;

    BodyType type = BodyType::Rigid;
    bool kinematic = false;
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    BodyDetectionMode detectionMode = BodyDetectionMode::Discrete;
    bool detectCollisions = true;
    // When false the body never settles (see PhysicsSettings::settling).
    bool allowSettling = true;

    Vector3 position;
    Quaternion rotation;

    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    PhysicMaterial material;
    void* user = nullptr;
};

} // namespace Platform
