#include "levels/CameraService.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponent.h"

namespace Levels {

void CameraService::Init(Platform::Camera* camera) {
    _camera = camera;
    if (!camera) return;
    const double aspect = camera->Aspect();
    _isTablet = aspect > 0.74;
    _isWide = aspect < 0.5;
}

Platform::Vector3 CameraService::BallTablePoint(const Platform::RenderComponent& table) const {
    const Platform::Vector3 p = table.GetTransform().Position();
    return Platform::Vector3{table.Bounds().Max().x, p.y, p.z} + _ballTableOffset;
}

void CameraService::Shake(float intensity, float duration, float decrease) {
    _lastShake = {intensity, duration, decrease};
    ++_shakeCount;
}

} // namespace Levels
