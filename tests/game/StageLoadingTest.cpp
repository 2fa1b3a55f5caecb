/*
 * Checks how a level document becomes a playfield grid and how the grid is written back. Small
 * helpers assemble documents as JSON text, the rig loads them, and the tests read the table,
 * dominoes, obstacles and guide paths from the grid that comes back; the last test uses sample
 * levels from the assets instead. Where a test loads several documents on one rig, it finishes
 * with one grid before it loads the next.
 */
#include "app/StageSummary.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Cell.h"
#include "playfield/Crystal.h"
#include "playfield/LevelDocument.h"
#include "playfield/Obstacle.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

using Platform::Vector3;
using TestSupport::GameRig;

namespace {

// The second argument is the domino's z on the table, yet it is written as "y": the document's
// coords are flat, and the MinZ and MaxZ test reads these numbers back as z. std::to_string writes
// six decimals, so 0.8f goes in as 0.800000.
std::string Cell(float x, float z, float r = 0.2f, float g = 0.5f, float b = 0.9f) {
    return R"({"coords":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(z) +
           R"(,"z":0},"color":{"r":)" + std::to_string(r) + R"(,"g":)" + std::to_string(g) + R"(,"b":)" +
           std::to_string(b) +
           R"(,"a":1},"emission":{"r":0,"g":0,"b":0,"a":0},"angle":0,"colorAfterFall":false})";
}

// Cells, obstacles and trajectories are pasted in as ready JSON, so the caller puts the commas
// between elements; an empty string gives an empty array.
std::string Doc(const std::string& cells, const std::string& table = "", const std::string& obstacles = "",
                const std::string& trajectories = "") {
    return R"({"cells":[)" + cells + R"(],"obstacles":[)" + obstacles +
           R"(],"crystals":[],"trajectories":[)" + trajectories + R"(],"tryCount":3,"tablePrefab":")" +
           table + R"("})";
}

// One scale serves all three axes. The fixed x of -5 and time of 3 are what the obstacle scale
// test reads back.
std::string Obstacle(const std::string& name, float scale) {
    return R"({"position":{"x":-5,"y":0.1,"z":0},"scale":{"x":)" + std::to_string(scale) + R"(,"y":)" +
           std::to_string(scale) + R"(,"z":)" + std::to_string(scale) +
           R"(},"rotation":{"x":0,"y":0,"z":0,"w":1},"color":{"r":1,"g":0,"b":0,"a":1},"time":3,"prefabName":")" +
           name + R"("})";
}

} // namespace

TEST(StageLoading, TableNamesFallBackToTableMainIgnoringCloneAndBright) {
    GameRig rig;
    struct Case {
        const char* table;
        const char* postfix;
        const char* expected;
    } cases[] = {
        {"", "", "TableMain"},
        {"TableMain(Clone)", "", "TableMain"},
        {"", "Night", "TableMainNight"},
        {"", "Bright", "TableMain"}, // no bright table: the plain one
        {"tablemain", "NIGHT", "TableMainNight"},
    };
    // The table name and the postfix are matched without regard to case: "tablemain" with "NIGHT"
    // finds TableMainNight. A postfix with no table of its own falls back to the plain name.
    for (auto c : cases) {
        Playfield::GameGrid& grid = rig.Load(Doc(Cell(0, 0), c.table), c.postfix);
        ASSERT_NE(grid.TablePrefab(), nullptr) << c.table << "+" << c.postfix;
        EXPECT_EQ(grid.TablePrefab()->Name(), c.expected) << c.table << "+" << c.postfix;
        EXPECT_NE(grid.Table(), nullptr);
    }
    TestSupport::LogCapture log;
    Playfield::GameGrid& none = rig.Load(Doc(Cell(0, 0), "NoSuchTable"));
    EXPECT_EQ(none.TablePrefab(), nullptr) << "an unknown table leaves the stage without one";
    // The missing table does not stop the load: the one domino is still there.
    EXPECT_EQ(none.Cells().size(), 1u);
}

TEST(StageLoading, MinAndMaxZAlwaysIncludeZero) {
    GameRig rig;
    Playfield::GameGrid& positive = rig.Load(Doc(Cell(0, 1.5f) + "," + Cell(1, 2.5f)));
    // Dominoes at 1.5 and 2.5 give a range of 0 to 2.5, not 1.5 to 2.5; the negative pair below
    // mirrors this at the upper end.
    EXPECT_EQ(positive.MinZ(), 0.0f);
    EXPECT_EQ(positive.MaxZ(), 2.5f);
    Playfield::GameGrid& negative = rig.Load(Doc(Cell(0, -1.5f) + "," + Cell(1, -0.5f)));
    EXPECT_EQ(negative.MinZ(), -1.5f);
    EXPECT_EQ(negative.MaxZ(), 0.0f);
}

TEST(StageLoading, RedsAreCorrectedAndDuplicatesBothLoad) {
    GameRig rig;
    // 0.8 as a 32-bit float is just above 0.8 in double precision: corrected too.
    Playfield::GameGrid& grid =
        rig.Load(Doc(Cell(0, 0, 0.9f, 0.05f, 0.05f) + "," + Cell(0, 0, 0.8f, 0.0f, 0.0f) + "," +
                     Cell(1, 0, 0.8f, 0.1f, 0.0f)));
    ASSERT_EQ(grid.Cells().size(), 3u) << "two dominoes on the same spot both load";
    // The correction replaces all three channels, not red alone: 0.9, 0.05, 0.05 becomes 0.7, 0,
    // 0.
    EXPECT_EQ(grid.Cells()[0]->Color(), Platform::Color(0.7f, 0, 0, 1));
    EXPECT_EQ(grid.Cells()[1]->Color(), Platform::Color(0.7f, 0, 0, 1));
    // Red and blue equal those of the domino before, so green alone decides here: at exactly 0.1
    // the colour is kept.
    EXPECT_EQ(grid.Cells()[2]->Color(), Platform::Color(0.8f, 0.1f, 0, 1)) << "green must be below 0.1";
}

TEST(StageLoading, ObstacleScaleAtOrBelowOneHundredthKeepsTheTemplates) {
    GameRig rig;
    Playfield::GameGrid& grid = rig.Load(
        Doc(Cell(0, 0), "",
            Obstacle("Wall(Clone)", 0.0f) + "," + Obstacle("Wall", 0.005f) + "," + Obstacle("Wall", 2.0f)));
    ASSERT_EQ(grid.Obstacles().size(), 3u);
    // Scales of 0 and 0.005 both leave the template's own scale of one, while 2.0 is applied. The
    // first name also shows that "(Clone)" is ignored for obstacles.
    EXPECT_EQ(grid.Obstacles()[0]->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(grid.Obstacles()[1]->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(grid.Obstacles()[2]->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(grid.Obstacles()[2]->GetTransform().Position().x, -5.0f);
    EXPECT_FLOAT_EQ(grid.Obstacles()[2]->time, 3.0f);
}

TEST(StageLoading, BrokenInputIsReportedAndTheRestLoads) {
    GameRig rig;
    TestSupport::LogCapture log;
    Playfield::GameGrid& grid = rig.Load(
        Doc(Cell(0, 0) + "," + Cell(1, 0), "", Obstacle("NoSuchThing", 1) + "," + Obstacle("Wall", 1)));
    EXPECT_EQ(grid.Cells().size(), 2u);
    EXPECT_EQ(grid.Obstacles().size(), 1u) << "the unknown obstacle is skipped";
    // The warning has to name both the document and the unknown prefab, so that a broken level can
    // be found from the log.
    EXPECT_EQ(log.Warnings({"test-stage.json", "NoSuchThing"}).size(), 1u);

    Playfield::GameGrid& other = rig.Load(Doc(Cell(2, 0)));
    // This text is valid JSON with a number where coords should be an object; the one further down
    // is not JSON at all. Both end in the same exception type, so a caller needs only one handler.
    EXPECT_THROW(other.Deserialize("{\"cells\": [ {\"coords\": 5} ]}", "", "", false, false, "broken.json"),
                 Playfield::LevelDocumentError);
    EXPECT_EQ(other.Cells().size(), 1u) << "a document that cannot be read changes nothing";
    EXPECT_THROW(other.Deserialize("not json at all", "", "", false, false, "garbage.json"),
                 Playfield::LevelDocumentError);
}

TEST(StageLoading, GuidePathsOnlyWhenAskedWithTheFirstPinnedToTheBall) {
    GameRig rig;
    const std::string paths = R"({"points":[{"pos":{"x":5,"y":3,"z":1}},{"pos":{"x":0,"y":3,"z":1}}]},)"
                              R"({"points":[{"pos":{"x":4,"y":0,"z":-1}},{"pos":{"x":1,"y":0,"z":-1}}]})";
    Playfield::GameGrid& without = rig.Load(Doc(Cell(0, 0), "", "", paths), "", false);
    EXPECT_TRUE(without.Trajectories().empty());
    Playfield::GameGrid& with = rig.Load(Doc(Cell(0, 0), "", "", paths), "", true);
    ASSERT_EQ(with.Trajectories().size(), 2u);
    // The ball's point is worked out from the table, so the document must yield one; its empty
    // table name gives TableMain.
    const Vector3 ball = rig.Scene().CameraService().BallTablePoint(*with.Table());
    const auto* first = with.Trajectories()[0]->Points()[0];
    // The document starts this path at x 5, z 1; loading moves that point to the ball.
    EXPECT_NEAR(first->Pos().x, ball.x, 1e-4f);
    EXPECT_NEAR(first->Pos().z, ball.z, 1e-4f);
    // The heights in the document, 3 on one path and 0 on the other, are both replaced by the
    // fixed offset.
    for (const auto* path : with.Trajectories())
        for (const auto* p : path->Points())
            EXPECT_FLOAT_EQ(p->Pos().y, Playfield::Trajectory::Trajectory::OFFSET_Y);
    EXPECT_FLOAT_EQ(with.Trajectories()[1]->Points()[0]->Pos().x, 4.0f) << "only the first path is pinned";
}

TEST(StageLoading, WritingALoadedSampleGivesTheSameDocument) {
    GameRig rig;
    for (const char* name : {"row30.json", "curve.json", "block.json"}) {
        auto text =
            Platform::AssetPaths::ReadText(Platform::AssetPaths::Resolve(std::string("levels/") + name));
        ASSERT_TRUE(text) << name;
        std::string doc = *text;
        while (!doc.empty() && (doc.back() == '\n' || doc.back() == '\r'))
            doc.pop_back();
        Playfield::GameGrid& grid = rig.Load(doc, "", false);
        grid.Reset();
        // Guide paths were not built for play; writing back is the editing tool's part.
        rig.Engine().SetPlaying(false);
        // Both sides pass through the same parser, so spacing or number formatting in the sample
        // file cannot count as a difference.
        Playfield::SerializedGrid expected = Playfield::ParseLevelDocument(doc, name);
        Playfield::SerializedGrid written = Playfield::ParseLevelDocument(grid.Serialize(), name);
        // Play mode goes back on before the next sample, which loads on the same rig.
        rig.Engine().SetPlaying(true);
        // The grid was loaded without guide paths and so has none to write; the expected side
        // drops its own to match.
        expected.trajectories.clear();
        // A heading read back from a rotation may differ from the written one in its last bit; everything
        // else comes back exactly.
        ASSERT_EQ(written.cells.size(), expected.cells.size()) << name;
        for (size_t i = 0; i < expected.cells.size(); ++i) {
            // DeltaAngle takes the shorter way round the circle, so headings just under 360 and at
            // 0 count as close.
            EXPECT_NEAR(Platform::Mathf::DeltaAngle(written.cells[i].angle, expected.cells[i].angle), 0.0f,
                        1e-4f)
                << name << " domino " << i;
            // With the heading already checked, copying it over lets the text comparison below be
            // exact for the rest.
            written.cells[i].angle = expected.cells[i].angle;
        }
        EXPECT_EQ(Playfield::WriteLevelDocument(written), Playfield::WriteLevelDocument(expected)) << name;
    }
}
