#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <array>

namespace Platform {

// Column-major 4x4 matrix, as OpenGL takes it: m[column * 4 + row].
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of an eye at position looking along rotation's forward (+z), OpenGL style (-z is into the
    // screen).
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;    // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine only
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
};

} // namespace Platform
