/*
 * Converts a picture's screen centre to a world point and turns the quad to the camera, looking up
 * the main camera each frame when none was given.
 */
#include "screens/elements/BackQuadPositionHelper.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Screens::Elements {

void BackQuadPositionHelper::LateUpdate() {
    Platform::Camera* camera = _camera ? _camera : Platform::Camera::Main(GetEngine());
    if (!camera) return;
    // The interface's screen is top-left based, the camera's bottom-left.
    const Platform::UiRect rect = centerImage->ScreenRect();
    const float x = rect.x + rect.width * 0.5f;
    // On a screen 1920 high, a picture at y 100 and 200 tall has its centre at 200, which becomes
    // 1720.
    const float y = static_cast<float>(camera->PixelHeight()) - (rect.y + rect.height * 0.5f);
    Platform::Transform& t = GetTransform();
    const Platform::Transform& eye = camera->GetTransform();
    t.SetPosition(camera->ScreenToWorldPoint({x, y, DEPTH}));
    // Needs the position just set; the half turn points -z at the eye.
    t.SetRotation(Platform::Quaternion::LookRotation(eye.Position() - t.Position(), eye.Up()) *
                  Platform::Quaternion::AngleAxis(180.0f, Platform::Vector3::Up()));
}

} // namespace Screens::Elements
