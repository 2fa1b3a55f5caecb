/*
 * Each late update puts the object on the segment between two points, aims it from the second
 * point at the first and rolls it about that line towards the main camera.
 */
#include "ball/behaviours/PlaneController.h"

#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Ball::Behaviours {

using Platform::Vector3;

void PlaneController::SetPoints(Platform::Transform* a, Platform::Transform* b) {
    point1 = a;
    point2 = b;
    // These weak handles expire with the points' objects, so LateUpdate can test the raw pointers
    // before following them.
    _life1 = a ? a->Object().Lifetime() : std::weak_ptr<const void>();
    _life2 = b ? b->Object().Lifetime() : std::weak_ptr<const void>();
}

void PlaneController::LateUpdate() {
    Platform::Camera* camera = Platform::Camera::Main(GetEngine());
    if (!point1 || !point2 || !camera || _life1.expired() || _life2.expired()) return;
    const Vector3 a = point1->Position(), b = point2->Position();
    // Ratio 0 gives point1, 1 gives point2 and 0.5 the middle.
    const Vector3 p = a + (b - a) * axisPositionRatio;
    Platform::Transform& t = GetTransform();
    if (placeOnAxis) t.SetPosition(p);
    const Vector3 towards = a - b;
    // Points less than 1e-6 apart give no direction to normalize, so the last rotation and
    // planeNormal stay.
    if (towards.SqrMagnitude() < 1e-12f) return;
    const Vector3 forward = towards.Normalized();
    const Vector3 up = camera->GetTransform().Position() - p;
    const Platform::Quaternion rotation =
        Platform::Quaternion::LookRotation(forward, up) * Platform::Quaternion::Euler(additionalRotation);
    planeNormal = rotation * Vector3{0.0f, 0.0f, -1.0f};
    t.SetRotation(rotation);
}

} // namespace Ball::Behaviours
