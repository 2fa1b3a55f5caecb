/*
 * Loads one-obstacle stages through the game's own loader and checks the time that the camera
 * mover ends up with. The table of cases pairs a JSON fragment with the expected time, so a
 * missing, valid, zero, negative or huge value runs down one path.
 */
#include "levels/CameraMover.h"
#include "playfield/Obstacle.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The fragment brings its own trailing comma, so an empty one still leaves valid JSON before
// "prefabName".
std::string StageWithMover(const std::string& timeMember) {
    return R"({"cells":[],"obstacles":[{"position":{"x":-5,"y":0.1,"z":0},"scale":{"x":4,"y":1,"z":4},)"
           R"("rotation":{"x":0,"y":0,"z":0,"w":1},"color":{"r":1,"g":0,"b":0,"a":1},)" +
           timeMember + R"("prefabName":"CameraMover"}],"crystals":[],"trajectories":[],"tryCount":3})";
}

// A camera mover's time is the length of its camera move.
TEST(ObstacleTimeTest, AMoverWithoutATimeTakesTheDefaultTime) {
    TestSupport::GameRig rig;
    // Zero is kept as a real time, while -1 and 3e38 fall back to the same 3 as a missing member.
    const struct {
        std::string member;
        float expected;
    } cases[] = {{"", 3.0f},
                 {R"("time":1.5,)", 1.5f},
                 {R"("time":0,)", 0.0f},
                 {R"("time":-1,)", 3.0f},
                 {R"("time":3e38,)", 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Playfield::GameGrid& grid = rig.Load(StageWithMover(c.member));
        ASSERT_EQ(grid.Obstacles().size(), 1u);
        ASSERT_NE(dynamic_cast<Levels::CameraMover*>(grid.Obstacles().front()), nullptr);
        EXPECT_EQ(grid.Obstacles().front()->Time(), c.expected);
    }
}

} // namespace
