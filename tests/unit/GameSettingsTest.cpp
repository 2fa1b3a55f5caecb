#include "startup/GameSettings.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// A value the game cannot go on with (a victory screen that never comes, a mass the physics cannot
// take, a grid out of its reach) is reported with its member path and keeps the default.
TEST(GameSettingsTest, ValuesOutOfRangeKeepTheDefault) {
    const Startup::GameSettings defaults;
    TestSupport::LogCapture log;
    const Startup::GameSettings s = Startup::GameSettings::FromJson(
        R"({"commonSettings":{"endLevelDelay":3e38,"ballMass":1e30,"dominoMass":3,"dominoMaxMass":-1},
            "gridSettings":{"YOffset":1e20}})",
        "settings.json");
    EXPECT_EQ(s.commonSettings.endLevelDelay, defaults.commonSettings.endLevelDelay);
    EXPECT_EQ(s.commonSettings.ballMass, defaults.commonSettings.ballMass);
    EXPECT_EQ(s.commonSettings.dominoMass, 3.0f) << "a value in range is taken";
    EXPECT_EQ(s.commonSettings.dominoMaxMass, defaults.commonSettings.dominoMaxMass);
    EXPECT_EQ(s.gridSettings.YOffset, defaults.gridSettings.YOffset);
    EXPECT_EQ(
        log.Warnings({"settings.json: commonSettings.endLevelDelay: must be a positive number up to 600"})
            .size(),
        1u);
    EXPECT_EQ(
        log.Warnings({"settings.json: commonSettings.ballMass: must be a positive number up to 1000"}).size(),
        1u);
    EXPECT_EQ(log.Warnings({"settings.json: commonSettings.dominoMaxMass"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"settings.json: gridSettings.YOffset: beyond 1000"}).size(), 1u);
    EXPECT_EQ(log.Warnings().size(), 4u);
}

} // namespace
