/*
 * Checks the conversion between quaternions and Euler angles in degrees, where x is pitch, y yaw
 * and z roll, along with look rotation, slerp and reflection. Most tests build a rotation from
 * known axis turns, decompose it and compare the angles, or compose it again and compare the
 * rotations. The second way also works where several angle triples describe one rotation.
 */
#include "platform/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::Quaternion;
using Platform::Vector3;

namespace {

// Shortest way round the circle, so that values on either side of the wrap count as close: 359 and
// 1 differ by 358, which becomes 2.
float AngleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

struct EulerCase {
    const char* name;
    Quaternion rotation;
    Vector3 expected;
};

} // namespace

TEST(EulerAngles, DecomposesRotationsIntoDegreesInRange) {
    const EulerCase cases[] = {
        {"identity", Quaternion::Identity(), {0, 0, 0}},
        {"yaw 90", Quaternion::AngleAxis(90, Vector3::Up()), {0, 90, 0}},
        {"yaw -90 reads 270", Quaternion::AngleAxis(-90, Vector3::Up()), {0, 270, 0}},
        {"pitch 30", Quaternion::AngleAxis(30, Vector3::Right()), {30, 0, 0}},
        {"backward tilt of 3 degrees reads just under 360",
         Quaternion::AngleAxis(-3, Vector3::Right()),
         {357, 0, 0}},
        {"roll 45", Quaternion::AngleAxis(45, Vector3::Forward()), {0, 0, 45}},
        {"roll -1 reads 359", Quaternion::AngleAxis(-1, Vector3::Forward()), {0, 0, 359}},
        {"composed roll, pitch, yaw", Quaternion::Euler(20, 130, 40), {20, 130, 40}},
        {"composed negative", Quaternion::Euler(-10, -30, -5), {350, 330, 355}},
    };
    for (const auto& c : cases) {
        Vector3 e = c.rotation.EulerAngles();
        SCOPED_TRACE(c.name);
        EXPECT_LT(AngleDiff(e.x, c.expected.x), 1e-3f) << e.x;
        EXPECT_LT(AngleDiff(e.y, c.expected.y), 1e-3f) << e.y;
        EXPECT_LT(AngleDiff(e.z, c.expected.z), 1e-3f) << e.z;
        // AngleDiff takes -3 and 357 as equal, so the range from 0 up to but not including 360
        // needs its own check.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(EulerAngles, SmallBackwardTiltIsAboveThreeFifty) {
    // The yaw stands on the left and is applied last, so it leaves the pitch alone: -4 reads as
    // 356 and the yaw stays 35.
    Vector3 e = (Quaternion::AngleAxis(35, Vector3::Up()) * Quaternion::AngleAxis(-4, Vector3::Right()))
                    .EulerAngles();
    EXPECT_GT(e.x, 350.0f);
    EXPECT_NEAR(e.y, 35.0f, 1e-3f);
}

TEST(EulerAngles, CompositionOrderIsRollThenPitchThenYaw) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // The rightmost factor acts on a vector first, hence roll, pitch, yaw, although Euler takes
    // its arguments as pitch, yaw, roll.
    Quaternion manual = Quaternion::AngleAxis(20, Vector3::Up()) *
                        Quaternion::AngleAxis(10, Vector3::Right()) *
                        Quaternion::AngleAxis(30, Vector3::Forward());
    EXPECT_TRUE(q == manual);
    // Round trip through the decomposition.
    EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q);
}

TEST(EulerAngles, GimbalLockStillRoundTrips) {
    Quaternion q = Quaternion::Euler(90, 40, 0);
    Vector3 e = q.EulerAngles();
    // At a pitch of 90 yaw and roll turn about the same axis, so their split is not unique. Only
    // the pitch and the recomposed rotation are checked, not y and z.
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    EXPECT_TRUE(Quaternion::Euler(e) == q);
}

TEST(QuaternionMath, LookRotationPointsForwardAlongTarget) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    Vector3 f = q * Vector3::Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    // Forward alone leaves the roll about it open; up must stay vertical as well.
    Vector3 up = q * Vector3::Up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    EXPECT_NEAR(q.EulerAngles().y, 90.0f, 1e-3f);
}

TEST(QuaternionMath, SlerpHalfwayAndReflect) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
    // The part along the normal flips: the dot product is -1, so (1,-1,0) + 2 * (0,1,0) = (1,1,0).
    Vector3 r = Vector3::Reflect({1, -1, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(r.x, 1.0f);
    EXPECT_FLOAT_EQ(r.y, 1.0f);
}
