/*
 * Places and moves the stage camera and shakes it. Init has to hand over the camera before
 * Initialize works out the distance that suits the screen's aspect, which the table points then
 * include. FitCamera jumps to its point, while the other table views go through MoveTo, which
 * keeps a single movement running. Tick drives the shake separately, by setting positions around a
 * remembered start. Without a camera, the movements do nothing.
 */
#include "levels/CameraService.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponent.h"
#include "platform/tween/TweenManager.h"

namespace Levels {

using Platform::Vector3;

void CameraService::Init(Platform::Camera* camera) {
    _camera = camera;
    if (!camera) return;
    // The aspect as the camera holds it: a screen of exactly 0.74 is not a tablet.
    const float aspect = camera->Aspect();
    _isTablet = aspect > TABLET_ASPECT;
    _isWide = aspect < WIDE_ASPECT;
}

void CameraService::Initialize() {
    if (!_camera) return;
    const float aspect = _camera->Aspect();
    const Vector3 forward = Forward();
    // The camera backs away along its view, further on narrow screens: an aspect of 0.5 gives 12 /
    // 0.5 + 13 = 37. A tablet aspect of 0.8 gives 28 plus the extra 7, so 35. The direction is
    // read once here, so turning the camera later does not change the offset.
    _aspectOffset = -forward * (12.0f / aspect + 13.0f);
    if (aspect > TABLET_ASPECT) _aspectOffset = _aspectOffset + (-forward * 7.0f);
}

void CameraService::Tick() {
    if (!_isShaking || !_camera) return;
    if (_shakeDuration <= 0.0f) {
        EndShake();
        return;
    }
    Platform::Engine& engine = _camera->GetEngine();
    // Each offset starts from the remembered position, not the current one, so the shake cannot
    // drift away.
    SetCameraPosition(_shakeStartPos + engine.Random().InsideUnitSphere() * _shakeAmount);
    // The decrease scales how fast time runs out: a duration of 1 with a decrease of 2 lasts about
    // half a second.
    _shakeDuration -= engine.GetTime().deltaTime * _shakeDecrease;
}

Vector3 CameraService::TablePoint(const Platform::RenderComponent& table) const {
    const Vector3 p = table.GetTransform().Position();
    return Vector3{table.Bounds().Max().x, p.y, p.z} + _tableInitialOffset + _aspectOffset;
}

Vector3 CameraService::BallTablePoint(const Platform::RenderComponent& table) const {
    const Vector3 p = table.GetTransform().Position();
    return Vector3{table.Bounds().Max().x, p.y, p.z} + _ballTableOffset;
}

Vector3 CameraService::EndTablePoint(const Platform::RenderComponent& table) const {
    // The near view takes the table's largest x and this one its smallest; y and z come from the
    // table's transform in both.
    const Vector3 p = table.GetTransform().Position();
    return Vector3{table.Bounds().Min().x, p.y, p.z} + _tableInitialOffset + _aspectOffset + _tableEndOffset;
}

Vector3 CameraService::CenterTablePoint(const Platform::RenderComponent& table) const {
    return table.GetTransform().Position() + _tableInitialOffset + _aspectOffset + _tableEndOffset;
}

void CameraService::FitCamera(const Platform::RenderComponent& table) {
    // A running tween would overwrite the new position on its next step, so it is stopped first.
    StopMovement();
    SetCameraPosition(TablePoint(table));
}

void CameraService::ResetPos(const Platform::RenderComponent& table, float duration) {
    MoveTo(TablePoint(table), duration, Platform::Ease::InOutCubic, [this] { _camMoved = true; });
}

void CameraService::MoveToEndOfTable(const Platform::RenderComponent& table, float duration) {
    WiderView(EndTablePoint(table), duration);
}

void CameraService::MoveToMediumTable(const Platform::RenderComponent& table, float duration) {
    WiderView(CenterTablePoint(table) - Forward() * MEDIUM_BACK + Vector3{CENTER_SHIFT_X, 0.0f, 0.0f},
              duration);
}

void CameraService::MoveToCenterZoomOut(const Platform::RenderComponent& table, float duration) {
    WiderView(CenterTablePoint(table) - Forward() * ZOOM_OUT_BACK + Vector3{CENTER_SHIFT_X, 0.0f, 0.0f},
              duration);
}

void CameraService::MoveToCenterZoomOutIsle(const Platform::RenderComponent& table, float duration) {
    WiderView(CenterTablePoint(table) - Forward() * ZOOM_OUT_BACK + Vector3{ISLE_SHIFT_X, 0.0f, 0.0f},
              duration);
}

void CameraService::WiderView(Vector3 target, float duration) {
    // A shake still running would keep setting positions around its old start and fight the move.
    // Ending it also puts the camera back on that start, so the move sets off from an unshaken
    // position.
    EndShake();
    MoveTo(target, duration, Platform::Ease::InOutQuad);
}

void CameraService::MoveTo(Vector3 target, float duration, Platform::Ease ease, std::function<void()> done) {
    if (!_camera) return;
    StopMovement();
    Platform::SceneObject& object = _camera->Object();
    Platform::Transform* transform = &_camera->GetTransform();
    _move = _camera->GetEngine().Tweens().To<Vector3>([transform] { return transform->Position(); },
                                                      [transform](Vector3 p) { transform->SetPosition(p); },
                                                      target, duration);
    // The tween's functions hold a bare transform pointer; the target ties the tween to the
    // object's lifetime and lets StopMovement find it by transform.
    _move.SetEase(ease).SetTarget(Platform::TweenTarget{transform, object.Lifetime()});
    if (done) _move.OnComplete(std::move(done));
}

void CameraService::StopMovement() {
    if (_move.IsActive()) _move.Kill();
    // This also ends tweens on the camera's transform that were not started through _move.
    if (_camera) _camera->GetEngine().Tweens().KillTweensOf(&_camera->GetTransform());
}

bool CameraService::IsMoving() const {
    return _move.IsActive();
}

void CameraService::Shake(float intensity, float duration, float decrease) {
    // The request is recorded and counted even when the next check turns it down.
    _lastShake = {intensity, duration, decrease};
    ++_shakeCount;
    // A second shake does not restart a running one: its start would be taken from a displaced
    // camera, and EndShake would leave the camera there.
    if (_preventShaking || _isShaking || !_camera) return;
    _shakeStartPos = CameraPosition();
    _shakeAmount = intensity;
    _shakeDuration = duration;
    _shakeDecrease = decrease;
    _isShaking = true;
}

void CameraService::EndShake() {
    // Without a shake the remembered start is out of date, and restoring it would make the camera
    // jump.
    if (!_isShaking) return;
    _shakeDuration = 0.0f;
    SetCameraPosition(_shakeStartPos);
    _isShaking = false;
}

void CameraService::ChromaKey() {
    // Set before the camera check, so later shakes are refused even when there is no camera yet. A
    // shake already running is not ended here.
    _preventShaking = true;
    if (!_camera) return;
    _camera->SetClearFlags(Platform::Camera::ClearFlags::SolidColor);
    _camera->SetBackgroundColor(Platform::Color{0.0f, 1.0f, 0.0f, 1.0f});
}

Vector3 CameraService::Forward() const {
    return _camera ? _camera->GetTransform().Forward() : Vector3{0, 0, 1};
}

Vector3 CameraService::CameraPosition() const {
    return _camera ? _camera->GetTransform().Position() : Vector3{};
}

void CameraService::SetCameraPosition(Vector3 p) {
    if (_camera) _camera->GetTransform().SetPosition(p);
}

} // namespace Levels
