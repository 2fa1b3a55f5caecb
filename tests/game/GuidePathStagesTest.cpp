/*
 * Checks that a guide path belonging to the second stage of a level is drawn on that stage's table
 * and starts at its ball. The test writes a small catalogue into a temporary folder, with one
 * stage file given a path of three points, and starts a headless game on it. It then compares the
 * drawn line positions with the bounds of both tables, once after loading and again after the flow
 * has moved on to the second stage.
 */
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/GameGrid.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::Vector3;
using TestSupport::TempDataFolder;

// Reads in binary, so the text comes back byte for byte. A file that cannot be opened gives an
// empty string, which the search for the empty path list below would then report.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where a guide path's segments are drawn: every position of every point's line, in the world.
std::vector<Vector3> DrawnPoints(const Playfield::Trajectory::Trajectory& path) {
    std::vector<Vector3> out;
    for (const Playfield::Trajectory::TrajectoryPoint* point : path.Points()) {
        const Platform::LineRenderer* line = point->Line();
        // A point without a line, or with its line switched off, draws nothing and is left out.
        // Three points joined by two segments therefore give four positions, not six.
        if (!line || !line->Enabled()) continue;
        // Lines may hold local or world positions; local ones go through the line's transform so
        // that both kinds can be compared with the tables.
        for (const Vector3& p : line->Positions())
            out.push_back(line->UseWorldSpace() ? p : line->GetTransform().TransformPoint(p));
    }
    return out;
}

// Looks at x and z only, edges included, within the table's bounding box. Height is checked
// separately by the caller.
bool OnTable(const Vector3& p, const Platform::MeshRenderer& table) {
    const Platform::Bounds b = table.Bounds();
    return p.x >= b.Min().x && p.x <= b.Max().x && p.z >= b.Min().z && p.z <= b.Max().z;
}

// A level of two stages, the second with a guide path from the ball's end of the table over the row;
// the stages of a level stand side by side, so stage 2's table is not where the stage was loaded.
TEST(GuidePathStagesTest, AGuidePathOfTheSecondStageLiesOnItsOwnTable) {
    TempDataFolder folder;
    const std::string row = Read(Platform::AssetPaths::Resolve("levels/row30.json"));
    folder.Write("row30.json", row);
    const std::string path =
        R"([{"points":[{"pos":{"x":10.4,"y":0.0,"z":0.0}},{"pos":{"x":6.0,"y":0.0,"z":0.5}},)"
        R"({"pos":{"x":2.0,"y":0.0,"z":-0.5}}]}])";
    std::string guided = row;
    const std::size_t at = guided.find(R"("trajectories":[])");
    ASSERT_NE(at, std::string::npos) << "row30.json has no empty guide-path list to fill";
    // Swaps the empty list for the path while leaving the rest of the stage as it was, so both
    // stages have the same row and differ only in the guide path.
    guided.replace(at, std::string(R"("trajectories":[])").size(), R"("trajectories":)" + path);
    folder.Write("guided.json", guided);
    folder.Write("catalogue.json",
                 R"({"levels": [{"stages": ["row30.json", "guided.json"], "scheme": "Default"},
                                                  {"stages": ["row30.json"], "scheme": "Default"}]})");
    TempDataFolder data;
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    o.catalogue = (folder.Path() / "catalogue.json").string();
    App::GameSession session(o);
    ASSERT_TRUE(session.WaitForGameScene());
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    ASSERT_EQ(levels.StagesCount(), 2);
    ASSERT_TRUE(levels.Trajectories());
    const Playfield::GameGrid& first = *levels.Grids()[0];
    const Playfield::GameGrid& second = *levels.Grids()[1];
    ASSERT_NE(first.Table(), nullptr);
    ASSERT_NE(second.Table(), nullptr);
    // The second stage has to lie more than 10 units further along negative x. If the two stages
    // shared one place, the checks against the first table could not tell them apart.
    ASSERT_LT(second.GetTransform().Position().x, first.GetTransform().Position().x - 10.0f);
    ASSERT_EQ(second.Trajectories().size(), 1u);

    // Run on loading and again in play, because the path could be right at first and be moved when
    // its stage becomes the current one. The label says which run failed.
    auto checkOnSecondTable = [&](const char* when) {
        const std::vector<Vector3> drawn = DrawnPoints(*second.Trajectories().front());
        ASSERT_EQ(drawn.size(), 4u) << when << ": two segments of two ends each";
        for (const Vector3& p : drawn) {
            EXPECT_TRUE(OnTable(p, *second.Table())) << when << ": (" << p.x << ", " << p.z << ")";
            EXPECT_FALSE(OnTable(p, *first.Table())) << when << ": on stage 1's table";
            EXPECT_NEAR(p.y, second.GetTransform().Position().y + Playfield::Trajectory::Trajectory::OFFSET_Y,
                        1e-4f)
                << when;
        }
        // The segments' ends meet: each starts where the one before ended.
        EXPECT_NEAR(Vector3::Distance(drawn[1], drawn[2]), 0.0f, 1e-4f) << when;
    };
    checkOnSecondTable("loaded");

    // On the stage: the path starts at the ball, which stands on stage 2's table.
    Levels::GameFlowService& flow = scene.FlowService();
    flow.StartNextStage();
    // Waits up to three seconds for the second stage, index 1, to become current, then lets two
    // more seconds pass before anything is measured.
    for (int i = 0; i < 60 * 3 && levels.CurrentStage() != 1; ++i)
        session.Frame();
    for (int i = 0; i < 60 * 2; ++i)
        session.Frame();
    ASSERT_EQ(levels.CurrentStage(), 1);
    checkOnSecondTable("played");
    ASSERT_NE(levels.CurrentBall(), nullptr);
    const Vector3 ball = levels.CurrentBall()->StartPoint();
    // The first position drawn is the start of the path. Only x and z are compared with the ball,
    // as the path lies at its own height above the table.
    const Vector3 start = DrawnPoints(*second.Trajectories().front()).front();
    EXPECT_NEAR(start.x, ball.x, 1e-3f);
    EXPECT_NEAR(start.z, ball.z, 1e-3f);
}

} // namespace
