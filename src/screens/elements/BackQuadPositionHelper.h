#pragma once

#include "platform/core/Component.h"

namespace Platform {
class Camera;
class RectTransform;
} // namespace Platform

namespace Screens::Elements {

// Holds a quad of the 3D scene behind an interface picture: every frame it stands at the world point
// under the picture's centre, DEPTH in front of the camera, facing the camera with its back (a quad's
// drawn side faces its own -z). Without a camera it stays where it is.
class BackQuadPositionHelper : public Platform::Component {
public:
    static constexpr float DEPTH = 15.0f;

    explicit BackQuadPositionHelper(Platform::RectTransform& centerImage_, Platform::Camera* camera = nullptr)
        : centerImage(&centerImage_), _camera(camera) {}

    void LateUpdate() override;

private:
    Platform::RectTransform* centerImage;
    Platform::Camera* _camera;
};

} // namespace Screens::Elements
