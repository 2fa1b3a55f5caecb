#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

#include <memory>

namespace Platform {
class Transform;
}

namespace Ball::Behaviours {

// A flat piece that keeps itself on the line between two points and turns its face to the camera
// about that line (a glow, a streak). Its plane's normal is kept in planeNormal.
class PlaneController : public Platform::Component {
public:
    // Points on other objects are followed while those objects live.
    void SetPoints(Platform::Transform* a, Platform::Transform* b);
    void SetPlaceOnAxis(bool on) { placeOnAxis = on; }
    void SetAxisPositionRatio(float ratio) { axisPositionRatio = ratio; }
    void SetAdditionalRotation(Platform::Vector3 degrees) { additionalRotation = degrees; }
    Platform::Vector3 PlaneNormal() const { return planeNormal; }

    void LateUpdate() override;

private:
    Platform::Transform* point1 = nullptr;
    Platform::Transform* point2 = nullptr;
    std::weak_ptr<const void> _life1, _life2;
    Platform::Vector3 additionalRotation{90.0f, 0.0f, 0.0f};
    bool placeOnAxis = true;
    float axisPositionRatio = 0.5f;
    Platform::Vector3 planeNormal{0.0f, 0.0f, -1.0f};
};

} // namespace Ball::Behaviours
