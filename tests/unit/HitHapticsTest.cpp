/*
 * Checks which haptic kind a first hit gives for its squared speed, from none up to HeavyImpact.
 */
#include "ball/HitHaptics.h"

#include <gtest/gtest.h>

using Platform::HapticKind;

TEST(HitHaptics, FeedbackByTheSquaredSpeedOfTheFirstHit) {
    struct Case {
        float v;
        std::optional<HapticKind> expected;
    };
    // Each upper bound belongs to the weaker step: 8 gives nothing and 8.01 Selection, 50 gives
    // MediumImpact and 50.01 HeavyImpact.
    const Case cases[] = {
        {0.0f, std::nullopt},
        {8.0f, std::nullopt},
        {8.01f, HapticKind::Selection},
        {10.0f, HapticKind::Selection},
        {10.01f, HapticKind::LightImpact},
        {20.0f, HapticKind::LightImpact},
        {20.5f, HapticKind::MediumImpact},
        {50.0f, HapticKind::MediumImpact},
        {50.01f, HapticKind::HeavyImpact},
        {729.0f, HapticKind::HeavyImpact},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ball::Helpers::HitHaptic(c.v), c.expected) << "v = " << c.v;
}
