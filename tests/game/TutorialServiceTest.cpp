/*
 * Loads small stages from JSON text built here and checks what the tutorial service reports once
 * each starts playing. One helper writes a guide path, the other puts the joined paths into a
 * whole stage, and the rig turns that text into a grid. StartPlaying must come before the checks,
 * since the service answers for the grid being played. One service and its two event counters
 * serve all the stages, so the order of the steps matters.
 */
#include "levels/TutorialService.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

namespace {

using Platform::Vector3;

std::string Path(std::initializer_list<Vector3> points) {
    std::string s = R"({"points":[)";
    // The comma goes before each point but the first, so an empty list still gives valid JSON:
    // {"points":[]}.
    bool first = true;
    for (Vector3 p : points) {
        s += (first ? "" : ",") + std::string(R"({"pos":{"x":)") + std::to_string(p.x) + R"(,"y":)" +
             std::to_string(p.y) + R"(,"z":)" + std::to_string(p.z) + "}}";
        first = false;
    }
    return s + "]}";
}

// The text lands inside the trajectories array as it is: the caller puts commas between paths, and
// an empty string means no paths.
std::string Doc(const std::string& trajectories) {
    return R"({"cells":[{"coords":{"x":0,"y":0,"z":0},"color":{"r":0.3,"g":0.6,"b":0.9,"a":1},)"
           R"("emission":{"r":0,"g":0,"b":0,"a":0},"angle":0,"colorAfterFall":false}],"obstacles":[],)"
           R"("crystals":[],"trajectories":[)" +
           trajectories + R"(],"tryCount":3,"tablePrefab":"TableMain"})";
}

} // namespace

TEST(TutorialService, ThePlayingStageTellsWhetherItHasGuidePathsAndWhereTheFirstLeads) {
    TestSupport::GameRig rig;
    Levels::TutorialService& tutorial = rig.Scene().Tutorial();
    std::size_t showed = 0;
    int hided = 0;
    tutorial.OnTrajectoryShowed.Subscribe(
        [&showed](const Levels::TutorialService::Trajectories& paths) { showed = paths.size(); });
    tutorial.OnTrajectoryHided.Subscribe([&hided] { ++hided; });

    Playfield::GameGrid& guided =
        rig.Load(Doc(Path({{9, 0, 0}, {4.5f, 0, 1.5f}, {0, 0, 0}}) + "," + Path({{3, 0, 0}, {-3, 0, 0}})));
    guided.StartPlaying();
    EXPECT_EQ(showed, 2u);
    EXPECT_TRUE(tutorial.IsTutorAvail());
    // The first point is pinned to the ball's start; the hint points from there to the second point.
    const Vector3 start = guided.Trajectories().front()->Points().front()->Pos();
    // OFFSET_Y raises the second point from its written height of 0; the flat direction expected
    // below holds only if the start lies equally high.
    const Vector3 expected =
        (Vector3{4.5f, Playfield::Trajectory::Trajectory::OFFSET_Y, 1.5f} - start).Normalized();
    const Vector3 direction = tutorial.GetDirection();
    EXPECT_NEAR(direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(direction.y, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.z, expected.z, 1e-5f);
    EXPECT_LT(direction.x, 0.0f) << "towards the dominoes";

    struct Case {
        const char* what;
        std::string trajectories;
        bool guided;
    } cases[] = {
        {"a single point", Path({{2, 0, 0}}), true},
        {"no points", Path({}), true},
        {"no guide path", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the load, so the counts leave out the previous stage and its destruction.
        showed = 0;
        hided = 0;
        Playfield::GameGrid& grid = rig.Load(Doc(c.trajectories));
        grid.StartPlaying();
        EXPECT_EQ(tutorial.IsTutorAvail(), c.guided);
        // A path with too few points for a direction still counts as one path shown.
        EXPECT_EQ(showed, c.guided ? 1u : 0u);
        EXPECT_EQ(hided, c.guided ? 0 : 1);
        EXPECT_EQ(tutorial.GetDirection(), Vector3{});
        rig.Engine().DestroyImmediate(grid.Object());
    }

    // Built without guide paths (after the catalogue wrapped), the same stage offers no hint.
    rig.Load(Doc(Path({{9, 0, 0}, {4, 0, 0}})), "", false).StartPlaying();
    EXPECT_FALSE(tutorial.IsTutorAvail());

    // Once the playing grid is gone its paths are not read.
    guided.StartPlaying();
    // Proves the hint was available again, so the false below comes from destroying the grid.
    ASSERT_TRUE(tutorial.IsTutorAvail());
    rig.Engine().DestroyImmediate(guided.Object());
    EXPECT_FALSE(tutorial.IsTutorAvail());
    EXPECT_EQ(tutorial.GetDirection(), Vector3{});
}
