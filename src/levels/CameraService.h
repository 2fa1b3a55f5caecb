#pragma once

#include "platform/core/Vector3.h"
#include "platform/services/IDeviceInfo.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "playfield/IStageCamera.h"
#include "util/IInitializable.h"

#include <functional>

namespace Platform {
class Camera;
class RenderComponent;
} // namespace Platform

namespace Levels {

// Owns the scene camera's placement: frames a stage's table, tells where the ball starts, moves the
// camera between stages and to the wider views the camera movers ask for, and shakes it on hits.
class CameraService : public Util::IInitializable, public Util::ITickable, public Playfield::IStageCamera {
public:
    void Init(Platform::Camera* camera);
    // Backs the camera away along its view for the screen's aspect.
    void Initialize() override;
    // Runs the shake.
    void Tick() override;

    // Framing points of a table (its long axis is x; the ball stands near its largest x).
    Platform::Vector3 TablePoint(const Platform::RenderComponent& table) const;
    Platform::Vector3 BallTablePoint(const Platform::RenderComponent& table) const override;
    Platform::Vector3 EndTablePoint(const Platform::RenderComponent& table) const;
    Platform::Vector3 CenterTablePoint(const Platform::RenderComponent& table) const;

    // The camera jumps to the table's framing point.
    void FitCamera(const Platform::RenderComponent& table);
    // Back to the table's framing point over `duration` seconds.
    void ResetPos(const Platform::RenderComponent& table, float duration);
    // The wider views of the camera movers.
    void MoveToEndOfTable(const Platform::RenderComponent& table, float duration);
    void MoveToMediumTable(const Platform::RenderComponent& table, float duration);
    void MoveToCenterZoomOut(const Platform::RenderComponent& table, float duration);
    void MoveToCenterZoomOutIsle(const Platform::RenderComponent& table, float duration);
    // A camera move to any point; stops the running one first. `done` runs when it arrives.
    void MoveTo(Platform::Vector3 target, float duration, Platform::Ease ease,
                std::function<void()> done = {});
    // Stops a running move where the camera is (its completion never runs).
    void StopMovement();
    bool IsMoving() const;

    // A camera shake request: how hard, how long and how fast it dies down.
    struct ShakeRequest {
        float intensity = 0.0f;
        float duration = 0.0f;
        float decrease = 0.0f;
    };
    // Ignored while a shake runs or in green-screen mode.
    void Shake(float intensity, float duration, float decrease) override;
    void EndShake();
    const ShakeRequest& LastShake() const { return _lastShake; }
    int ShakeCount() const { return _shakeCount; }
    bool IsShaking() const { return _isShaking; }

    // Green-screen mode: no shakes, the camera clears to pure green.
    void ChromaKey();

    bool IsTablet() const { return _isTablet; }
    bool IsWide() const { return _isWide; }
    bool CamMoved() const { return _camMoved; }
    Platform::Vector3 AspectOffset() const { return _aspectOffset; }
    Platform::Camera* Camera() const { return _camera; }

    // The device's tablet rule by shape, so the desktop window and the camera agree.
    static constexpr float TABLET_ASPECT = Platform::IDeviceInfo::TABLET_ASPECT;
    static constexpr float WIDE_ASPECT = 0.5f;
    static constexpr float MEDIUM_BACK = 25.0f;
    static constexpr float ZOOM_OUT_BACK = 45.0f;
    static constexpr float CENTER_SHIFT_X = -16.47f;
    static constexpr float ISLE_SHIFT_X = -19.47f;

private:
    Platform::Vector3 Forward() const;
    Platform::Vector3 CameraPosition() const;
    void SetCameraPosition(Platform::Vector3 p);
    void WiderView(Platform::Vector3 target, float duration);

    Platform::Camera* _camera = nullptr;
    Platform::Vector3 _shakeStartPos;
    float _shakeDuration = 0.0f;
    float _shakeAmount = 0.0f;
    float _shakeDecrease = 0.0f;
    bool _isShaking = false;
    bool _isTablet = false;
    bool _isWide = false;
    bool _camMoved = false;
    Platform::Vector3 _aspectOffset;
    Platform::Vector3 _tableInitialOffset{-9.916f, -3.1f, 0.0f};
    Platform::Vector3 _tableEndOffset{19.04f, 0.0f, 0.0f};
    Platform::Vector3 _ballTableOffset{-1.55561f, 0.35f, 0.0f};
    bool _preventShaking = false;
    ShakeRequest _lastShake;
    int _shakeCount = 0;
    Platform::Tween _move;
};

} // namespace Levels
