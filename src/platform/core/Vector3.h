/*
 * Three-float value type for positions, directions and per-axis scales, with its arithmetic and
 * geometry helpers. Operators and helpers take their vectors by value and return new ones; the
 * compound assignments and the non-const index operator are the ways a member changes a vector in
 * place. Lengths come from Magnitude or, without the square root, SqrMagnitude, and the other
 * helpers build on these two. Equality is approximate, so two vectors can each equal a third and
 * still differ from one another.
 */
#pragma once

#include <cmath>

namespace Platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // There is no range check: an index other than 0 or 1 reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A length of 1e-5 or less gives the zero vector, which avoids dividing by almost nothing;
        // callers must expect a result that is not of unit length.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // The order of arguments sets the sign: Cross(Right, Up) is (0, 0, 1), which is Forward,
        // and swapping them gives Back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // Clamping t keeps the result between a and b; LerpUnclamped skips this, so there t = 1.5
        // lands half the distance beyond b.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Mirror of direction about the plane with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        // With direction (1, -1, 0) and normal (0, 1, 0) the dot product is -1, so twice the
        // normal is added and the result is (1, 1, 0).
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning the target itself prevents overshoot and rounding error on arrival. The zero
        // test still matters when maxDistance is negative, as the division below would otherwise
        // be by zero.
        if (m <= maxDistance || m == 0.0f) return target;
        return current + d / m * maxDistance;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.Magnitude();
        // (3, 4, 0) has length 5, so a limit of 2.5 scales it by 0.5 to (1.5, 2, 0); shorter
        // vectors pass through unchanged.
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b);
    static Vector3 Min(Vector3 a, Vector3 b) {
        // Works per axis, so the result may equal neither input; fmin returns the other operand
        // when one is NaN.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    // Positions count as equal when their squared distance is below 1e-10.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

inline float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A zero or tiny vector has no usable direction, so the angle reads as 0 instead of dividing
    // by zero.
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(a, b) / denom;
    // Rounding can push the cosine of nearly parallel vectors just past 1 or -1, where acos
    // returns NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29577951308232f;
}

} // namespace Platform
