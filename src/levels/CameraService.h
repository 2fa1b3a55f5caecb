#pragma once

#include "platform/core/Vector3.h"

namespace Platform {
class Camera;
class RenderComponent;
} // namespace Platform

namespace Levels {

// Owns the scene camera's placement: frames a stage's table and tells where the ball starts.
// (Moves between stages, shakes and the wider views join with the camera behaviour.)
class CameraService {
public:
    void Init(Platform::Camera* camera);

    // Where the ball starts on a table: near the table's largest x.
    Platform::Vector3 BallTablePoint(const Platform::RenderComponent& table) const;

    // A camera shake request: how hard, how long and how fast it dies down. The latest request is kept
    // for the camera's own movement to play.
    struct ShakeRequest {
        float intensity = 0.0f;
        float duration = 0.0f;
        float decrease = 0.0f;
    };
    void Shake(float intensity, float duration, float decrease);
    const ShakeRequest& LastShake() const { return _lastShake; }
    int ShakeCount() const { return _shakeCount; }

    bool IsTablet() const { return _isTablet; }
    bool IsWide() const { return _isWide; }
    Platform::Camera* Camera() const { return _camera; }

private:
    Platform::Camera* _camera = nullptr;
    bool _isTablet = false;
    bool _isWide = false;
    Platform::Vector3 _tableInitialOffset{-9.916f, -3.1f, 0.0f};
    Platform::Vector3 _tableEndOffset{19.04f, 0.0f, 0.0f};
    Platform::Vector3 _ballTableOffset{-1.55561f, 0.35f, 0.0f};
    ShakeRequest _lastShake;
    int _shakeCount = 0;
};

} // namespace Levels
