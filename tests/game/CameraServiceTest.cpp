/*
 * Checks where the camera is put: the view points worked out from a table's bounds and the
 * screen's aspect, the timed moves between them, the shake, and the mover that a fallen domino
 * sets off. The framing test sets up a CameraService of its own for each aspect on a plain
 * GameRig; the others use the service of a LevelRig, where a level is already loaded and the
 * camera fitted to it, and run frames until a move is over. The expected points are spelled out
 * from numbers in this file, so a change to the framing has to be made here as well.
 */
#include "levels/CameraService.h"
#include "LevelRig.h"
#include "levels/CameraMover.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Platform::Vector3;
using TestSupport::GameRig;
using TestSupport::LevelRig;

// Compares axis by axis, so a failure names the axis that is off. The tolerance holds for each
// axis, not for the distance.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(CameraServiceTest, FramingPointsBackTheCameraAwayForTheAspect) {
    struct Case {
        float aspect;
        float distance;
        bool tablet;
        bool wide;
    };
    // The four cases that are not tablets fit 13 + 12 / aspect: 0.5 gives 37, 0.45 gives 39.667.
    // At 0.75 that sum would be 29 but 36 is expected, so the neighbours 0.74 and 0.75 pin the
    // place where the tablet framing takes over.
    const Case cases[] = {{0.5f, 37.0f, false, false},
                          {0.5625f, 34.333f, false, false},
                          {0.74f, 29.216f, false, false},
                          {0.75f, 36.0f, true, false},
                          {0.45f, 39.667f, false, true}};
    GameRig rig;
    Playfield::GameGrid& grid = rig.Load(R"({"cells":[],"tryCount":3,"tablePrefab":"TableMain"})");
    // Moves the table off the origin, so a point worked out without the table's position would
    // miss.
    grid.GetTransform().SetPosition({-25.0f, 0.0f, 0.0f});
    const Platform::MeshRenderer& table = *grid.Table();
    Platform::Camera& camera = *rig.Scene().Camera();
    const Vector3 forward = camera.GetTransform().Forward();
    const Vector3 p = table.GetTransform().Position();
    // The ball waits near the edge with the largest x and the table ends at the smallest, so the
    // start view is measured from maxX and the end view from minX.
    const float maxX = table.Bounds().Max().x;
    const float minX = table.Bounds().Min().x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        camera.SetAspect(c.aspect);
        // A new service for each case, set up after the aspect is changed, so no case sees the
        // framing of the one before.
        Levels::CameraService service;
        service.Init(&camera);
        service.Initialize();
        EXPECT_EQ(service.IsTablet(), c.tablet);
        EXPECT_EQ(service.IsWide(), c.wide);
        const Vector3 offset = service.AspectOffset();
        EXPECT_NEAR(offset.Magnitude(), c.distance, 0.01f);
        ExpectNear(offset, -forward * c.distance, 0.01f, "straight back along the view");
        const Vector3 initial{-9.916f, -3.1f, 0.0f};
        const Vector3 end{19.04f, 0.0f, 0.0f};
        ExpectNear(service.TablePoint(table), Vector3{maxX, p.y, p.z} + initial + offset, 1e-3f,
                   "table point");
        // A spot on the table and not a camera position, so neither the initial shift nor the
        // aspect offset is added: 1.55561 in from the edge and 0.35 up.
        ExpectNear(service.BallTablePoint(table), Vector3{maxX - 1.55561f, p.y + 0.35f, p.z}, 1e-3f,
                   "ball point");
        ExpectNear(service.EndTablePoint(table), Vector3{minX, p.y, p.z} + initial + offset + end, 1e-3f,
                   "end point");
        // Measured from the table's own position, not from an edge, but it carries the same end
        // shift as the end view.
        ExpectNear(service.CenterTablePoint(table), p + initial + offset + end, 1e-3f, "centre point");
    }
    camera.ResetAspect();
}

TEST(CameraServiceTest, MovesReachTheirViewsAndANewMoveStopsTheOldOne) {
    LevelRig rig;
    Levels::CameraService& camera = rig.Camera();
    const Platform::MeshRenderer& table = *rig.Levels().CurrentGrid()->Table();
    const Vector3 forward = rig.Scene().Camera()->GetTransform().Forward();
    ExpectNear(rig.CameraPosition(), camera.TablePoint(table), 1e-3f, "a level load fits the camera");

    struct Case {
        void (Levels::CameraService::*move)(const Platform::RenderComponent&, float);
        Vector3 target;
    };
    const Vector3 centre = camera.CenterTablePoint(table);
    // The last three views start at the centre point and back away along the view by 25 or 45
    // units. The isle view differs from the plain zoom out only by 3 more units along -x.
    const Case cases[] = {
        {&Levels::CameraService::MoveToEndOfTable, camera.EndTablePoint(table)},
        {&Levels::CameraService::MoveToMediumTable, centre - forward * 25.0f + Vector3{-16.47f, 0, 0}},
        {&Levels::CameraService::MoveToCenterZoomOut, centre - forward * 45.0f + Vector3{-16.47f, 0, 0}},
        {&Levels::CameraService::MoveToCenterZoomOutIsle, centre - forward * 45.0f + Vector3{-19.47f, 0, 0}},
    };
    for (const Case& c : cases) {
        (camera.*c.move)(table, 0.5f);
        EXPECT_TRUE(camera.IsMoving());
        // A move of 0.5 seconds takes 30 frames; 40 leave a margin before the camera must stand
        // still.
        rig.Frames(40);
        EXPECT_FALSE(camera.IsMoving());
        ExpectNear(rig.CameraPosition(), c.target, 1e-3f, "arrived");
    }
    // A reset interrupted half way by another move never arrives at the table point.
    camera.ResetPos(table, 1.0f);
    // 30 of the reset's 60 frames, so the next move takes over half way.
    rig.Frames(30);
    camera.MoveToEndOfTable(table, 0.5f);
    rig.Frames(40);
    ExpectNear(rig.CameraPosition(), camera.EndTablePoint(table), 1e-3f, "the later move wins");
    // Arriving at another view does not set the flag; it turns true below, once a reset has run to
    // its end.
    EXPECT_FALSE(camera.CamMoved());
    camera.ResetPos(table, 1.0f);
    rig.Frames(70);
    ExpectNear(rig.CameraPosition(), camera.TablePoint(table), 1e-3f, "reset arrives");
    EXPECT_TRUE(camera.CamMoved());
}

TEST(CameraServiceTest, ShakeHoldsAroundItsStartAndIgnoresASecondRequest) {
    LevelRig rig;
    Levels::CameraService& camera = rig.Camera();
    const Vector3 start = rig.CameraPosition();
    camera.Shake(0.3f, 0.5f, 1.0f);
    camera.Shake(5.0f, 10.0f, 1.0f); // stronger, but one is running
    int shakingFrames = 0;
    float farthest = 0.0f;
    // The cap of 200 frames keeps the test from hanging. A second request that got through would
    // show as more than 31 frames or as a distance above 0.3.
    while (camera.IsShaking() && shakingFrames < 200) {
        rig.Frames(1);
        ++shakingFrames;
        farthest = std::max(farthest, Vector3::Distance(rig.CameraPosition(), start));
    }
    // 0.5 s of frame time at 1/60 s, then one frame that ends it.
    EXPECT_EQ(shakingFrames, 31);
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, 0.3f + 1e-4f);
    ExpectNear(rig.CameraPosition(), start, 1e-5f, "back where it began");

    camera.ChromaKey();
    camera.Shake(0.3f, 0.5f, 1.0f);
    EXPECT_FALSE(camera.IsShaking()) << "green-screen mode takes no shakes";
    EXPECT_EQ(rig.Scene().Camera()->BackgroundColor().g, 1.0f);
    EXPECT_EQ(rig.Scene().Camera()->GetClearFlags(), Platform::Camera::ClearFlags::SolidColor);
}

// The first level that opens with an end-of-table mover: its long chain runs through the mover's box.
int LevelWithMover(Levels::LevelService& levels) {
    // Searches the raw text of each level's first stage, so the match needs exactly this spelling,
    // with no blank after the colon. Gives -1 when no level has one, which the caller must check
    // before using the index.
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].stages.front().find(
                R"("prefabName":"CameraMover")") != std::string::npos)
            return i;
    return -1;
}

// The first mover among the grid's obstacles, or null. The pointer is borrowed from the grid and
// is of no use once another level is loaded.
Levels::CameraMover* MoverOf(Playfield::GameGrid& grid) {
    for (Playfield::Obstacle* o : grid.Obstacles())
        if (auto* mover = dynamic_cast<Levels::CameraMover*>(o)) return mover;
    return nullptr;
}

TEST(CameraServiceTest, AFallenDominoInAMoverWidensTheViewOnce) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        LevelRig rig;
        const int level = LevelWithMover(rig.Levels());
        ASSERT_GE(level, 0);
        rig.Flow().GoToLevel(level);
        rig.Frames(70);
        // Fetched after GoToLevel, since the mover looked for belongs to the newly loaded level.
        Playfield::GameGrid& grid = *rig.Levels().CurrentGrid();
        Levels::CameraMover* mover = MoverOf(grid);
        ASSERT_NE(mover, nullptr);
        if (paused) rig.Flow().PauseGameFlow();
        rig.WaitForBallReachable();
        rig.ThrowAtFirstDomino();
        int frames = 0;
        // Up to ten seconds for the chain to get there. When paused, the loop is expected to run
        // all 600 frames, and that is the proof: the dominoes had the same time and the mover
        // stayed idle.
        while (!mover->IsActivated() && frames < 600) {
            rig.Frames(1);
            ++frames;
        }
        if (paused) {
            EXPECT_FALSE(mover->IsActivated());
            EXPECT_FALSE(rig.Camera().IsMoving());
            continue;
        }
        ASSERT_TRUE(mover->IsActivated()) << "the chain reached the mover";
        EXPECT_TRUE(rig.Camera().IsMoving());
        // Long enough for the move to finish, so that IsMoving below can only be true if a new one
        // has started.
        rig.Frames(200);
        ExpectNear(rig.CameraPosition(), rig.Camera().EndTablePoint(*grid.Table()), 1e-3f,
                   "end of the table");
        // Another fallen domino in the box starts nothing new.
        mover->Activate(Levels::CameraMover::FALLEN_TAG);
        EXPECT_FALSE(rig.Camera().IsMoving());
        // Reset arms the mover again. Without it the last check could not tell a refused tag from
        // a mover still activated by the chain.
        mover->Reset();
        EXPECT_FALSE(mover->IsActivated());
        mover->Activate("domino");
        EXPECT_FALSE(mover->IsActivated()) << "only fallen dominoes count";
    }
}

} // namespace
