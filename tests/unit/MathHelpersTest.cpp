/*
 * Checks small numeric and text helpers: wrapping and clamping, ray and matrix geometry, seeded
 * random numbers, range mapping, bracket removal and shuffling. Each test stands alone, and the
 * random ones use fixed seeds, so a run gives the same result every time.
 */
#include "platform/core/Geometry.h"
#include "platform/core/IRandom.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "util/EnumerableExt.h"
#include "util/FloatExt.h"
#include "util/StringExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Platform;

TEST(Mathf, PingPongClampAndRepeat) {
    // With length 1 the value rises to 1 and falls back, repeating every 2: 1.5 gives 2 - 1.5 =
    // 0.5, and 2.75 is 0.75 into the second round.
    struct Case {
        float t, expected;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {2.75f, 0.75f}};
    for (auto c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.t, 1.0f), c.expected, 1e-6f) << c.t;
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_NEAR(Mathf::Repeat(-0.25f, 1.0f), 0.75f, 1e-6f);
    EXPECT_NEAR(Mathf::WrapDegrees(-0.0001f), 359.9999f, 1e-3f);
    EXPECT_EQ(Mathf::WrapDegrees(720.0f), 0.0f);
}

TEST(Geometry, RayMeetsHorizontalPlane) {
    Vector3 p;
    // From height 10 the slope of 1 across to 1 down meets y = 0 at x = 10. The parallel ray and
    // the one pointing away must both report no hit.
    Ray down{{0, 10, 0}, Vector3{1, -1, 0}.Normalized()};
    ASSERT_TRUE(RayHorizontalPlane(down, 0.0f, p));
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    Ray flat{{0, 1, 0}, {1, 0, 0}};
    EXPECT_FALSE(RayHorizontalPlane(flat, 0.0f, p));
    Ray away{{0, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(RayHorizontalPlane(away, 0.0f, p));
}

TEST(Geometry, MatrixInverseAndTrs) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p = m.MultiplyPoint3x4({1, 0, 0});
    Vector3 back = m.Inverse().MultiplyPoint3x4(p);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
}

TEST(RandomSource, SeededIsRepeatableAndInRange) {
    SeededRandom a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(3, 9);
        EXPECT_EQ(x, b.Range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
        Vector3 s = a.InsideUnitSphere();
        // Drawn only to keep b in step with a; without it the next Range values would differ.
        b.InsideUnitSphere();
        EXPECT_LE(s.SqrMagnitude(), 1.0f);
    }
    // The upper bound is exclusive, yet an empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(SharedHelpers, MapIsUnclamped) {
    EXPECT_FLOAT_EQ(Util::FloatExt::Map(0.0f, -3.33f, 3.33f, -1.0f, 1.0f), 0.0f);
    // (6.66 + 3.33) / 6.66 = 1.5 of the input range, so the output is -1 + 1.5 * 2 = 2, beyond the
    // upper end.
    EXPECT_FLOAT_EQ(Util::FloatExt::Map(6.66f, -3.33f, 3.33f, -1.0f, 1.0f), 2.0f);
}

TEST(SharedHelpers, RemoveBetweenDropsEveryShortestRun) {
    using Util::StringExt::RemoveBetween;
    // A run goes from an opening mark to the nearest closing one, so "((x))" loses "((x)" and
    // keeps the last ")".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Wall (3)", "Wall "},
                 {"Key(Clone)(1)", "Key"},
                 {"a(b)c(d)e", "ace"},
                 {"open (never closed", "open (never closed"},
                 {"", ""},
                 {"((x))", ")"}};
    for (auto c : cases)
        EXPECT_EQ(RemoveBetween(c.in, '(', ')'), c.out) << c.in;
}

TEST(SharedHelpers, ShuffleIsAPermutationAndRoughlyUniform) {
    SeededRandom rng(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        auto p = Util::EnumerableExt::Shuffle(std::vector<int>{1, 2, 3}, rng);
        auto sorted = p;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        ++seen[p];
    }
    EXPECT_EQ(seen.size(), 6u);
    // Six orders share 6000 shuffles, about 1000 each; a biased shuffle would push some counts
    // outside the margin of 150.
    for (auto& [perm, count] : seen)
        EXPECT_NEAR(count, 1000, 150);
    EXPECT_FALSE(Util::ExtentionMethods::GetRandom(std::vector<int>{}, rng).has_value());
}
