/*
 * Finds the object under a screen pixel, trying triggers around the ray's origin before the ray
 * itself. The answer is null without an active camera or a hit.
 */
#include "ball/helpers/WorldRaycaster.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"

namespace Ball::Helpers {

Platform::SceneObject* WorldRaycaster::RaycastFromScreen(Platform::Vector2 screenPixel) {
    if (!_camera || !_camera->IsActiveAndEnabled()) return nullptr;
    // The pixel's y runs down from the top and is flipped for the camera: with a height of 1080, y
    // = 100 becomes 980.
    const float bottomUp = static_cast<float>(_camera->PixelHeight()) - screenPixel.y;
    const Platform::Ray ray = _camera->ScreenPointToRay(Platform::Vector2{screenPixel.x, bottomUp});
    // A ray that starts inside a collider does not see it; the camera may stand in the drag collider.
    _inside.clear();
    _physics.OverlapSphere(ray.origin, 1e-3f, Platform::PhysicsLayers::ALL_LAYERS, _inside);
    // Only active triggers count here; a solid collider around the camera is passed over and the
    // ray is cast.
    for (Platform::Collider* c : _inside)
        if (c->IsTrigger() && c->IsActiveAndEnabled()) return &c->Object();
    Platform::PhysicsHit hit;
    if (!_physics.Raycast(ray.origin, ray.direction, MAX_DISTANCE, Platform::PhysicsLayers::ALL_LAYERS, hit))
        return nullptr;
    return hit.collider ? &hit.collider->Object() : nullptr;
}

} // namespace Ball::Helpers
