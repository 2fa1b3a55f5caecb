#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderFrame.h"

namespace Platform {

// Perspective camera looking along its object's forward (+z). Works headless: the screen is whatever
// its engine's Screen says (540 x 960 by default).
//
// Screen points are in pixels with the origin at the BOTTOM-LEFT of the screen, y up. A screen point's z
// is depth: world units in front of the camera, measured along its forward axis.
class Camera : public Component {
public:
    using ClearFlags = CameraClear;

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    // far is kept beyond near.
    void SetClipPlanes(float nearPlane, float farPlane);
    ClearFlags GetClearFlags() const { return _clear; }
    void SetClearFlags(ClearFlags flags) { _clear = flags; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    // Cameras draw in ascending depth.
    float Depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }

    // Width over height: the screen's unless set.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspect = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Vector3 Forward() const;

    Ray ScreenPointToRay(Vector2 screenPixel) const;
    Ray ScreenPointToRay(Vector3 screenPixel) const {
        return ScreenPointToRay(Vector2{screenPixel.x, screenPixel.y});
    }
    // x, y in pixels from the bottom-left; z = depth in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPixelAndDepth) const;
    // Viewport points: (0, 0) bottom-left to (1, 1) top-right, z = depth.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportAndDepth) const;

    ViewData MakeView() const;

    // The engine's first enabled camera tagged "MainCamera", or else its first enabled camera; null when
    // none.
    static Camera* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _aspect = 0.0f;
    float _depth = 0.0f;
    ClearFlags _clear = ClearFlags::Skybox;
    Color _background{0.19f, 0.3f, 0.47f, 1.0f};
};

} // namespace Platform
