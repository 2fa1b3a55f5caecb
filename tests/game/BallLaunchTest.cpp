/*
 * Plays scripted pulls against a real ball on small built stages and checks the launch, the hits,
 * the way off the table and the aiming preview. A pull runs through the session's script to the
 * ball, whose events Record counts, and the tests compare those counts with the state of the
 * ball's body. Listen has to be called before the pull, since events raised earlier are not
 * counted. Two of the hit tests also hand the ball a contact they fill in themselves, which fixes
 * exactly what a second contact looks like without waiting for physics to produce one.
 */
#include "app/StageSummary.h"
#include "ball/DirectionIndicator.h"
#include "ball/TrajectorySimulation.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Cell.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::Vector3;
using TestSupport::BallRig;
using TestSupport::StageText;

namespace {

// Comes to 27 units per second.
constexpr float LAUNCH_SPEED = 1.08f * 1.0f * 25.0f; // indicatorMaximum x curve(1) x ballSpeed

// Counts a ball's events. The handlers capture this, so a Record must not be copied or moved once
// Listen has been called.
struct Record {
    int fired = 0, hits = 0, outs = 0, hides = 0;
    std::vector<Ball::HitArgs> hitArgs;
    Vector3 positionAtHit;
    void Listen(Ball::ClickBall& ball) {
        ball.OnFired.Subscribe([this](Ball::ClickBall&, const Ball::FireArgs&) { ++fired; });
        ball.OnHit.Subscribe([this](Ball::ClickBall& b, const Ball::HitArgs& a) {
            ++hits;
            hitArgs.push_back(a);
            // Read inside the handler, because the ball may have moved on by the time the frame is
            // over and the test looks.
            positionAtHit = b.GetTransform().Position();
        });
        ball.OnOutTable.Subscribe([this](Ball::ClickBall&) { ++outs; });
        ball.OnHide.Subscribe([this](Ball::ClickBall&) { ++hides; });
    }
};

int Standing(Playfield::GameGrid& grid) {
    return App::StageSummary::Of(grid).standing;
}

} // namespace

TEST(BallLaunch, ADragAwayFromARowThrowsTheBallIntoItAndTheRowFalls) {
    BallRig rig(StageText{}.Row(6.0f, 0.0f, 10));
    Record r;
    r.Listen(rig.Ball());
    ASSERT_EQ(Standing(rig.Grid()), 10);
    rig.DragBy({0.8f, 0.0f, 0.0f}); // pull back towards the camera
    EXPECT_EQ(r.fired, 1);
    EXPECT_TRUE(rig.Ball().IsFired());
    // Eight seconds leave the chain time to run through all ten dominoes before they are counted.
    rig.Rig().Run(8.0f);
    EXPECT_TRUE(rig.Ball().HittedCell());
    // Ten dominoes fall but one hit is counted: dominoes knocking each other over are no hits of
    // the ball.
    EXPECT_EQ(r.hits, 1);
    EXPECT_EQ(Standing(rig.Grid()), 0) << "the whole row went down";
}

TEST(BallLaunch, DragLengthChoosesOnlyTheDirectionNotTheSpeed) {
    struct Case {
        Vector3 drag;
    };
    // The pulls are about 0.56 and 3.6 units long, more than six times apart, so a speed that grew
    // with the pull could not stay inside the tolerance below.
    const Case cases[] = {{{0.5f, 0.0f, 0.25f}}, {{3.0f, 0.0f, -2.0f}}};
    std::vector<Vector3> velocities;
    for (const Case& c : cases) {
        BallRig rig(StageText{});
        rig.DragBy(c.drag);
        ASSERT_TRUE(rig.Ball().IsFired());
        const Vector3 v = rig.Ball().Body()->Velocity();
        velocities.push_back(v);
        // Only the speed along the table is compared, within 5 percent: 25.65 to 28.35.
        EXPECT_NEAR(Vector3(v.x, 0, v.z).Magnitude(), LAUNCH_SPEED, 0.05f * LAUNCH_SPEED)
            << "drag " << c.drag.x;
        // Opposite to the drag on the table.
        const Vector3 away = Vector3(-c.drag.x, 0.0f, -c.drag.z).Normalized();
        EXPECT_GT(Vector3::Dot(Vector3(v.x, 0, v.z).Normalized(), away), 0.99f);
    }
    EXPECT_NEAR(velocities[0].Magnitude(), velocities[1].Magnitude(), 0.01f * LAUNCH_SPEED);
    // Makes sure the two throws really differ in direction. The expected directions are about
    // (-0.89, -0.45) and (-0.83, 0.55) in x and z, with a dot product near 0.5.
    EXPECT_LT(Vector3::Dot(velocities[0].Normalized(), velocities[1].Normalized()), 0.9f);
}

TEST(BallLaunch, AReleaseBelowTheMinimumDragLaunchesNothingAndTheBallCanBeDraggedAgain) {
    BallRig rig(StageText{}.Row(6.0f, 0.0f, 3));
    Record r;
    r.Listen(rig.Ball());
    const Platform::Vector2 ball = rig.Drag().ScreenOf(rig.Ball().StartPoint());
    // Past the event system's drag threshold, short of indicatorMinimum 20 units in front of the camera.
    App::BallDrag::Script(rig.Session().Script(), ball, ball + Platform::Vector2{0.0f, 12.0f}, 4);
    rig.PlayScript();
    auto& indicator = rig.Rig().Scene().Indicator();
    const float minimum = rig.Session().Composition().RemoteSettings().IndicatorMinimum();
    EXPECT_GT(indicator.GetDistance(), 0.0f) << "the drag reached the ball";
    EXPECT_LT(indicator.GetDistance(), minimum);
    EXPECT_FALSE(rig.Ball().IsFired());
    EXPECT_FALSE(indicator.Showed());
    EXPECT_EQ(r.fired, 0);
    // The ball must be back in its waiting state, kinematic and with a trigger collider, or it
    // would roll off or could not be taken again.
    EXPECT_TRUE(rig.Ball().Body()->IsKinematic());
    EXPECT_TRUE(rig.Ball().Collider()->IsTrigger()) << "still the enlarged drag collider";
    // A second of physics would show a ball that had been let go by mistake.
    rig.Rig().Run(1.0f);
    EXPECT_LT(Vector3::Distance(rig.Ball().GetTransform().Position(), rig.Ball().StartPoint()), 1e-4f);

    rig.DragBy({0.8f, 0.0f, 0.0f});
    // One event in all: the short pull raised none, and this full one raises the first.
    EXPECT_EQ(r.fired, 1);
    EXPECT_TRUE(rig.Ball().IsFired());
}

TEST(BallLaunch, AReleaseWhereTheCameraRayMissesTheTableFiresABallThatDoesNotMove) {
    BallRig rig(StageText{});
    Record r;
    r.Listen(rig.Ball());
    const Platform::Camera& camera = *rig.Rig().Scene().Camera();
    const Platform::Vector2 ball = rig.Drag().ScreenOf(rig.Ball().StartPoint());
    // Far above the screen's top edge the ray points at the sky.
    Platform::Vector2 sky{ball.x, 0.0f};
    // Script positions count y down from the top edge, the camera counts up from the bottom, hence
    // the subtraction. Starting at the top edge, the point climbs 200 pixels at a time until the
    // ray no longer points down; after two steps y is -400, which the camera sees as its height
    // plus 400. Such a ray cannot come down to the table.
    while (camera.ScreenPointToRay(Platform::Vector2{sky.x, camera.PixelHeight() - sky.y}).direction.y < 0.0f)
        sky.y -= 200.0f;
    App::BallDrag::Script(rig.Session().Script(), ball, sky, 8);
    rig.PlayScript();
    // Fired does not mean moving: the event is raised and the ball counts as thrown even though
    // the pull gave it no direction.
    EXPECT_EQ(r.fired, 1);
    EXPECT_TRUE(rig.Ball().IsFired());
    rig.Rig().Run(1.0f);
    EXPECT_LT(rig.Ball().Body()->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(Vector3::Distance(rig.Ball().GetTransform().Position(), rig.Ball().StartPoint()), 0.05f);
}

TEST(BallHits, TheFirstDominoStopsTheBallAndPushesItsNeighboursOnlyOnce) {
    BallRig rig(StageText{}.Row(6.0f, 0.0f, 6));
    Record r;
    r.Listen(rig.Ball());
    rig.DragBy({0.8f, 0.0f, 0.0f});
    // Steps one frame at a time, for at most two seconds, so the checks see the ball right after
    // its hit and not after it has rolled on.
    for (int i = 0; i < 120 && r.hits == 0; ++i)
        rig.Session().Frame();
    ASSERT_EQ(r.hits, 1);
    EXPECT_EQ(r.hitArgs[0].ColliderTag, "domino");
    EXPECT_FLOAT_EQ(r.hitArgs[0].Velocity, 0.0f) << "the ball was stopped before the hit was counted";
    EXPECT_TRUE(rig.Ball().HittedCell());
    EXPECT_LT(rig.Ball().Body()->Velocity().Magnitude(), 1.0f);

    // Another domino meets the ball: nothing pushes it.
    Playfield::Cell& other = *rig.Grid().Cells()[3];
    Platform::Rigidbody& body = *other.GetRigidbody();
    // A known velocity replaces whatever the falling row gave this domino. No physics step runs
    // before the check, so any change comes from OnCollisionEnter.
    body.SetVelocity({0.0f, 0.0f, 1.25f});
    Platform::Collision contact;
    contact.object = &other.Object();
    contact.collider = other.Object().GetComponent<Platform::Collider>();
    contact.rigidbody = &body;
    // Called directly. HittedCell is already true here, and that is the case in which a domino
    // must be left alone.
    rig.Ball().OnCollisionEnter(contact);
    EXPECT_NEAR(body.Velocity().z, 1.25f, 1e-4f);
    EXPECT_EQ(r.hits, 1);
}

TEST(BallHits, AWallFirstAndThenADominoGiveOneHitAndTheDominoIsStillPushed) {
    StageText stage;
    stage.Row(6.0f, 2.0f, 2);
    stage.obstacles.push_back({"Wall", {8.0f, 0.25f, 0.0f}});
    BallRig rig(stage);
    Record r;
    r.Listen(rig.Ball());
    rig.DragBy({0.8f, 0.0f, 0.0f});
    for (int i = 0; i < 120 && r.hits == 0; ++i)
        rig.Session().Frame();
    ASSERT_EQ(r.hits, 1);
    EXPECT_EQ(r.hitArgs[0].ColliderTag, "wall");
    // Contacts are told after the step that resolved them: the speed is the rebound's.
    EXPECT_GT(r.hitArgs[0].Velocity, 0.0f);
    // The ceiling is the launch speed squared, 27 x 27 = 729, so the argument is compared as a
    // squared speed: a rebound at 20 would read 400.
    EXPECT_LT(r.hitArgs[0].Velocity, LAUNCH_SPEED * LAUNCH_SPEED);
    // A wall raises the hit but is no domino, so the push for the first domino is still to come.
    EXPECT_FALSE(rig.Ball().HittedCell());

    // The domino contact that follows still pushes, and raises no second hit.
    Playfield::Cell& domino = *rig.Grid().Cells()[0];
    // Standing the ball 0.6 along +x from the domino makes the push point along -x, which the sign
    // of the velocity check relies on.
    rig.Ball().GetTransform().SetPosition(domino.GetTransform().Position() + Vector3{0.6f, 0.0f, 0.0f});
    Platform::Collision contact;
    contact.object = &domino.Object();
    contact.collider = domino.Object().GetComponent<Platform::Collider>();
    contact.rigidbody = domino.GetRigidbody();
    rig.Ball().OnCollisionEnter(contact);
    EXPECT_TRUE(rig.Ball().HittedCell());
    EXPECT_LT(domino.GetRigidbody()->Velocity().x, -1.0f) << "pushed away from the ball";
    // The push and the hit event are counted apart: the wall used up the one hit, the domino still
    // got its push.
    EXPECT_EQ(r.hits, 1);
}

TEST(BallHits, RollingOverTheFloorNeverCountsAndLeavingTheTableHidesTheBallOnce) {
    BallRig rig(StageText{});
    Record r;
    r.Listen(rig.Ball());
    // With no dominoes or obstacles on the stage, the ball can only roll over the floor and off
    // the edge.
    rig.DragBy({0.8f, 0.0f, 0.3f});
    rig.Rig().Run(6.0f);
    EXPECT_EQ(r.hits, 0) << "the floor is not a hit";
    EXPECT_EQ(r.outs, 1);
    EXPECT_EQ(r.hides, 1);
    EXPECT_TRUE(rig.Ball().IsOutTable());
    EXPECT_TRUE(rig.Ball().IsHiding());
    auto* renderer = rig.Ball().Object().GetComponentInChildren<Platform::MeshRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->Enabled()) << "faded out and switched off";
    EXPECT_FALSE(rig.Ball().Collider()->Enabled());
    // The ball stays off the table for two more seconds, so an event raised on each frame out
    // there would push the count past 1.
    rig.Rig().Run(2.0f);
    EXPECT_EQ(r.outs, 1);
}

TEST(BallPreview, ThePreviewEndsWhereTheBallFirstTouches) {
    const Vector3 drags[] = {{0.9f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.3f}, {0.9f, 0.0f, -0.45f}};
    for (const Vector3& drag : drags) {
        // The fence spans -4 to 4, wide enough for the slanted pulls to end on a domino as well.
        BallRig rig(StageText{}.Fence(6.0f, -4.0f, 4.0f));
        Record r;
        r.Listen(rig.Ball());
        auto& preview = *rig.Rig().Scene().Indicator().Trajectory();
        rig.Drag().Script(rig.Session().Script(), rig.Ball().StartPoint(), rig.Ball().StartPoint() + drag,
                          12);
        // Stops with the pull still held, while the preview is on screen. PlayScript further down
        // plays the rest, with the release.
        rig.PlayUntilRelease();
        ASSERT_TRUE(preview.FirstLine()->Enabled());
        // Copied before the release, so that the end point aimed at can be compared with the throw
        // that follows.
        const Vector3 previewEnd = preview.FirstLine()->GetPosition(1);
        ASSERT_NE(preview.hitObject(), nullptr);
        EXPECT_EQ(preview.hitObject()->Object().Tag(), "domino");
        EXPECT_FALSE(preview.BounceShown()) << "no bounce off a domino";
        rig.PlayScript();
        for (int i = 0; i < 120 && r.hits == 0; ++i)
            rig.Session().Frame();
        ASSERT_EQ(r.hits, 1) << "drag z " << drag.z;
        Vector3 flat = r.positionAtHit - previewEnd;
        // Height is dropped: the preview is judged by where on the table it ends, within half a
        // unit of the ball's centre at its first touch.
        flat.y = 0.0f;
        EXPECT_LT(flat.Magnitude(), 0.5f)
            << "drag z " << drag.z << ": preview ends at " << previewEnd.x << "," << previewEnd.z
            << ", the ball touched at " << r.positionAtHit.x << "," << r.positionAtHit.z;
    }
}
