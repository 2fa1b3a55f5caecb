#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

// Unit quaternion. The Euler convention of the whole engine: angles in degrees, each read back in
// [0, 360); the rotation is composed as roll (z), then pitch (x), then yaw (y): R = Ry * Rx * Rz.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float pitchX, float yawY, float rollZ);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose forward (+z) points along forward and whose up is as close to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w (q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

} // namespace Platform
