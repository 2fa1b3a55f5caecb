/*
 * Checks haptic requests through two implementations: NullHaptics, which keeps a list of what it
 * played, and DesktopHaptics, whose log lines are caught by a sink. PlayAll sends the kinds in the
 * order of ALL_KINDS, so the results can be compared with a fixed list. The enabled switch is
 * tested on both, as a request made while it is off must leave no trace.
 */
#include "platform/core/Log.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/desktop/DesktopHaptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

void PlayAll(IHaptics& haptics) {
    haptics.Selection();
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.HeavyImpact();
    haptics.ErrorNotification();
}

// The order must match PlayAll and the names in KindsHaveTheirNames, as both are compared by
// position; a kind added here needs a name there too.
const std::vector<HapticKind> ALL_KINDS = {HapticKind::Selection, HapticKind::LightImpact,
                                           HapticKind::MediumImpact, HapticKind::HeavyImpact,
                                           HapticKind::ErrorNotification};

TEST(HapticsTest, EveryKindIsPlayedWhileEnabled) {
    NullHaptics haptics;
    EXPECT_TRUE(haptics.IsEnabled());
    PlayAll(haptics);
    haptics.Play(HapticKind::HeavyImpact);
    std::vector<HapticKind> expected = ALL_KINDS;
    expected.push_back(HapticKind::HeavyImpact);
    EXPECT_EQ(haptics.Played(), expected);
}

TEST(HapticsTest, SwitchedOffEveryRequestIsDropped) {
    NullHaptics haptics;
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.IsEnabled());
    PlayAll(haptics);
    EXPECT_TRUE(haptics.Played().empty());
    haptics.SetEnabled(true);
    // Only this request shows up: the five dropped ones are not kept back and played on switching
    // on.
    haptics.Selection();
    EXPECT_EQ(haptics.Played(), std::vector<HapticKind>{HapticKind::Selection});
}

TEST(HapticsTest, KindsHaveTheirNames) {
    const char* names[] = {"Selection", "LightImpact", "MediumImpact", "HeavyImpact", "ErrorNotification"};
    for (std::size_t i = 0; i < ALL_KINDS.size(); ++i)
        EXPECT_EQ(HapticKindName(ALL_KINDS[i]), names[i]);
}

// Headless: SDL is never started, so this is the log line alone.
TEST(HapticsTest, DesktopLogsEachRequestAndNothingWhenOff) {
    std::vector<std::string> lines;
    const bool devWas = Log::DevEnabled();
    Log::SetDevEnabled(true);
    Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Dev) lines.emplace_back(line);
    });
    {
        DesktopHaptics haptics;
        PlayAll(haptics);
        haptics.SetEnabled(false);
        haptics.HeavyImpact();
    }
    // The sink writes into a local, so it is removed before the test ends; the dev switch outlives
    // the test and goes back to what it was.
    Log::SetSink({});
    Log::SetDevEnabled(devWas);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"haptic: Selection", "haptic: LightImpact", "haptic: MediumImpact",
                                        "haptic: HeavyImpact", "haptic: ErrorNotification"}));
}

} // namespace
