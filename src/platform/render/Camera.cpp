/*
 * Holds the lens settings of a camera and derives its matrices, rays and point conversions from
 * them and the object's transform. Nothing is cached, so each call reflects the current transform,
 * settings and screen size. Screen conversions are the viewport ones scaled by the screen's pixel
 * size. Enabling puts the camera in the engine's render registry, which is where Main looks for
 * it.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"

#include <cmath>

namespace Platform {

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN fails it as well. NaN then becomes 60, while 200
    // is clamped to 179.
    if (!(degrees > 0.01f && degrees < 179.0f)) {
        Log::Warning("camera: field of view out of range; clamped");
        degrees = Mathf::Clamp(std::isnan(degrees) ? 60.0f : degrees, 0.01f, 179.0f);
    }
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is settled first because far is measured against it: (5, 2) is stored as 5 and 6. The
    // negated tests also replace NaN.
    if (!(nearPlane > 0.0f)) nearPlane = 0.01f;
    if (!(farPlane > nearPlane)) farPlane = nearPlane + 1.0f;
    _near = nearPlane;
    _far = farPlane;
}

float Camera::Aspect() const {
    return _aspect > 0.0f ? _aspect : GetEngine().Rendering().screen.Aspect();
}

// 0 stands for "follow the screen", so a zero, negative, NaN or infinite value has the same effect
// as ResetAspect.
void Camera::SetAspect(float aspect) {
    _aspect = aspect > 0.0f && std::isfinite(aspect) ? aspect : 0.0f;
}

int Camera::PixelWidth() const {
    return GetEngine().Rendering().screen.Width();
}
int Camera::PixelHeight() const {
    return GetEngine().Rendering().screen.Height();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::View(t.Position(), t.Rotation());
}

Vector3 Camera::Forward() const {
    return GetTransform().Forward();
}

Ray Camera::ScreenPointToRay(Vector2 p) const {
    const Vector3 origin = GetTransform().Position();
    // The depth of 1 is arbitrary; any positive depth lies on the same line. The ray starts at the
    // camera's position, not on the near plane.
    const Vector3 onFar = ScreenToWorldPoint({p.x, p.y, 1.0f});
    return {origin, (onFar - origin).Normalized()};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Matrix4x4 view = WorldToCameraMatrix();
    const Vector3 eye = view.MultiplyPoint3x4(world);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(eye);
    // Eye space looks down -z; depth in front of the camera is -eye.z.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

// The inverse of WorldToViewportPoint. Half the visible height at depth z is z * tan(fov / 2):
// with a 90 degree field of view and depth 10, the top edge (y = 1) is 10 units above the axis.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    // Eye-space point at depth z through the viewport position, then back to world space.
    const float tanHalf = std::tan(_fieldOfView * Mathf::DEG_TO_RAD * 0.5f);
    const float ex = (vp.x * 2.0f - 1.0f) * tanHalf * Aspect() * vp.z;
    const float ey = (vp.y * 2.0f - 1.0f) * tanHalf * vp.z;
    const Transform& t = GetTransform();
    // The offset uses +z as forward, as the transform does, unlike the -z of eye space. Only
    // position and rotation are applied, matching WorldToCameraMatrix, so the object's scale has
    // no effect.
    return t.Position() + t.Rotation() * Vector3{ex, ey, vp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(PixelWidth()), vp.y * static_cast<float>(PixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(
        {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z});
}

ViewData Camera::MakeView() const {
    ViewData v;
    v.view = WorldToCameraMatrix();
    v.projection = ProjectionMatrix();
    // The view is applied first, then the projection; swapping the factors would give a different
    // matrix.
    v.viewProjection = v.projection * v.view;
    v.position = GetTransform().Position();
    v.forward = Forward();
    v.clear = _clear;
    v.background = _background;
    return v;
}

Camera* Camera::Main(Engine& engine) {
    const auto& cams = engine.Rendering().registry.Cameras();
    for (Camera* c : cams)
        if (c->Object().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::OnEnable() {
    GetEngine().Rendering().registry.Add(this);
}
void Camera::OnDisable() {
    GetEngine().Rendering().registry.Remove(this);
}
// Removing the camera here as well keeps the registry from holding a dangling pointer if it is
// destroyed while still enabled. The engine must still be alive at this point.
Camera::~Camera() {
    GetEngine().Rendering().registry.Remove(this);
}

} // namespace Platform
