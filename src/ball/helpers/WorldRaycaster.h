#pragma once

#include "platform/ui/IPhysicsRaycaster.h"

#include <vector>

namespace Platform {
class Camera;
class Collider;
class PhysicsScene;
} // namespace Platform

namespace Ball::Helpers {

// The event system's ray into the 3D scene: the first collider, triggers included, along the main
// camera's ray through a screen pixel. A collider the camera stands inside (the ball's enlarged drag
// collider can reach that far) counts as hit first.
class WorldRaycaster : public Platform::IPhysicsRaycaster {
public:
    static constexpr float MAX_DISTANCE = 1000.0f;

    WorldRaycaster(Platform::PhysicsScene& physics, Platform::Camera* camera)
        : _physics(physics), _camera(camera) {}
    void SetCamera(Platform::Camera* camera) { _camera = camera; }
    Platform::SceneObject* RaycastFromScreen(Platform::Vector2 screenPixel) override;

private:
    Platform::PhysicsScene& _physics;
    Platform::Camera* _camera;
    std::vector<Platform::Collider*> _inside;
};

} // namespace Ball::Helpers
