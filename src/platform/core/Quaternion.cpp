/*
 * Builds, blends and measures rotations held as x, y, z, w, with angles in degrees at the
 * interface. EulerAngles takes apart the same yaw, pitch, roll order that Euler composes, so the
 * two must change together. Blending and measuring treat q and -q as the same rotation, which is
 * why they look at the sign of the dot product or drop it.
 */
#include "platform/core/Quaternion.h"

#include "platform/core/Mathf.h"

#include <cmath>

namespace Platform {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::DEG_TO_RAD * 0.5f;
    float s = std::sin(half);
    // Half the angle goes in: 90 degrees about y gives (0, 0.707, 0, 0.707).
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float pitchX, float yawY, float rollZ) {
    return AngleAxis(yawY, Vector3::Up()) * AngleAxis(pitchX, Vector3::Right()) *
           AngleAxis(rollZ, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion with almost no length has no direction to keep, so it becomes the identity
    // instead of dividing by zero.
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz, in double so that angles near the poles stay stable.
    const double qx = x, qy = y, qz = z, qw = w;
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    // cos(pitch) from the bottom-left pair keeps the pitch well conditioned near +-90 degrees.
    const double cx = std::sqrt(m10 * m10 + m11 * m11);
    // m12 is -sin(pitch) and cx is never negative, so the pitch lies within -90..90 before
    // wrapping; -30 is returned as 330.
    double ex = std::atan2(-m12, cx);
    double ey, ez;
    if (cx > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: the roll folds into the yaw.
        ez = 0.0;
        // With the roll set to 0, -m20 and m00 are the sine and cosine of the yaw. Pitch 90, yaw
        // 30, roll 10 comes back as 90, 20, 0.
        ey = std::atan2(-m20, m00);
    }
    const double r2d = 180.0 / 3.14159265358979323846;
    return {Mathf::WrapDegrees(static_cast<float>(ex * r2d)),
            Mathf::WrapDegrees(static_cast<float>(ey * r2d)),
            Mathf::WrapDegrees(static_cast<float>(ez * r2d))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f);
    }
    // The cross product of unit vectors that are not perpendicular is shorter than 1, so r is
    // normalized; u then has unit length by itself. As u is derived from f and r, the given up
    // only steers the roll.
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known not to be small: w when the trace is
    // positive, otherwise the one with the largest diagonal entry. A half turn about y has
    // diagonal -1, 1, -1, so the trace is -1, the m11 branch gets s = 4, and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // Opposite directions have no unique axis and their cross product vanishes, so a perpendicular
    // one is chosen for a half turn. Crossing with right fails when a lies along x, hence the
    // second try with up.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The parts are sin and 1 + cos of the full angle, which normalize to the half-angle form: for
    // 90 degrees, 1 and 1 become 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to d = 1 the sine below nears zero and the weights lose precision, so nearly equal
    // rotations are blended linearly.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    d = d > 1.0f ? 1.0f : d;
    // Angles under about 0.16 degrees read as exactly 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::RAD_TO_DEG;
}

} // namespace Platform
