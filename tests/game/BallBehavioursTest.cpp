/*
 * Puts one named ball at a time on a small stage and checks what its attached behaviour does to
 * the mesh, colour, trail, shine or moon from placing through drag, launch and hide. BehaviourRig
 * selects and places the ball, hands out its behaviour through Helper, and steps the session to a
 * moment where the expected state differs from the one before it. StartDrag calls the ball's
 * handler directly, so it shows what taking the ball does by itself; Throw plays a whole scripted
 * pull and is the way to the launch. Frame counts are sixtieths of a second, so 30 frames are half
 * a second.
 */
#include "ball/behaviours/JumpAtStart.h"
#include "ball/behaviours/JupiterHelper.h"
#include "ball/behaviours/LooseMoon.h"
#include "ball/behaviours/MysticHelper.h"
#include "ball/behaviours/PlaneController.h"
#include "ball/behaviours/Rubber.h"
#include "ball/behaviours/SunHelper.h"
#include "ball/behaviours/TennisRot.h"
#include "ball/behaviours/TrailTimeAtStart.h"
#include "ball/behaviours/VolleyJumper.h"
#include "economy/ShoppingService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::Vector3;
using TestSupport::StageText;

namespace {

// A ball of the collection on a stage of its own, ready to be dragged.
class BehaviourRig {
public:
    // The order of steps matters: PlaceBall takes no name, so the shop must hold the choice before
    // it runs, and the session must have adopted the grid by then. The default stage is one row of
    // eight dominoes for Throw to run into.
    explicit BehaviourRig(const std::string& ballName,
                          const StageText& stage = StageText{}.Row(3.0f, 0.0f, 8)) {
        Economy::ShoppingService& shop = _rig.Scene().Shopping();
        // SelectBall is the fallback and runs only when PresentBall returns false.
        if (!shop.PresentBall(ballName)) shop.SelectBall(ballName);
        _grid = &_rig.Load(stage.Json());
        _grid->Reset();
        _rig.Engine().Physics().Prewarm();
        _rig.Session().AdoptGrid(*_grid);
        _ball = _rig.Session().PlaceBall();
        // ADD_FAILURE records the failure and lets the constructor go on; gtest's ASSERT macros
        // cannot be used in a constructor.
        if (!_ball) ADD_FAILURE() << "no ball";
    }
    TestSupport::GameRig& Rig() { return _rig; }
    Ball::ClickBall& Ball() { return *_ball; }
    Playfield::GameGrid& Grid() { return *_grid; }
    Platform::Transform& Mesh() { return _ball->Object().FindChild("Mesh")->GetTransform(); }
    // Searches the ball's object and its children and throws when the component is not there, so
    // callers get a reference that needs no null check. gtest reports the exception as a failure
    // of the running test.
    template <class T>
    T& Helper() {
        T* t = _ball->Object().GetComponentInChildren<T>(true);
        if (!t) throw std::runtime_error("the ball has no such behaviour");
        return *t;
    }
    void Run(float seconds) { _rig.Run(seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _rig.Session().Frame();
    }
    // The player's finger takes the ball (the event system's call).
    void StartDrag() {
        Platform::PointerEventData data;
        data.position = App::BallDrag(*_rig.Scene().Camera()).ScreenOf(_ball->StartPoint());
        // Press and current position are the same, so the drag starts with no travel and nothing
        // but the taking of the ball can change its look.
        data.pressPosition = data.position;
        _ball->OnBeginDrag(data);
    }
    // Thrown along -x, at the row.
    void Throw() {
        // The splash must be gone before a finger reaches the ball.
        const App::BallDrag drag(*_rig.Scene().Camera());
        // Waits at most 900 frames, 15 seconds. If the point is still covered then, the pull is
        // played anyway and the check at the end reports the ball that was not launched.
        for (int i = 0; i < 900 && _rig.Session().InterfaceCovers(drag.ScreenOf(_ball->StartPoint())); ++i)
            _rig.Session().Frame();
        // The ball leaves opposite to the pull, so dragging 0.8 along +x sends it along -x.
        drag.Script(_rig.Session().Script(), _ball->StartPoint(), _ball->StartPoint() + Vector3{0.8f, 0, 0},
                    12);
        // Returns when the script is done, not when the ball has landed, so tests go on early in
        // the flight.
        while (!_rig.Session().Script().Done())
            _rig.Session().Frame();
        if (!_ball->IsFired()) ADD_FAILURE() << "the ball was not launched";
    }

private:
    // Owns the scene and session. The two pointers below are borrowed from it and are never
    // deleted here.
    TestSupport::GameRig _rig;
    Playfield::GameGrid* _grid = nullptr;
    Ball::ClickBall* _ball = nullptr;
};

// Degrees between two rotations. The dot product of unit quaternions is the cosine of half the
// angle: 0.7071 gives acos 0.7854, doubled 1.5708 radians, which is 90 degrees. fabs is needed
// because q and -q are the same rotation, and min keeps a dot product rounded just above 1 from
// turning acos into NaN.
float Angle(Platform::Quaternion a, Platform::Quaternion b) {
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, d)) * 57.29578f;
}

} // namespace

// Taking a spinning tennis ball stops the spin and puts it back as it stood; the spin does not come back.
TEST(BallBehaviours, DraggingATennisBallDuringItsSpinSnapsItBack) {
    BehaviourRig rig("Tennis");
    auto& tennis = rig.Helper<Ball::Behaviours::TennisRot>();
    rig.Frames(20); // a third into the first turn
    ASSERT_TRUE(tennis.IsInEntrance());
    // Shows that the spin has really turned the mesh; on a ball that never moved, the snap-back
    // checks below would pass for nothing.
    EXPECT_GT(Angle(rig.Mesh().Rotation(), tennis.StartRotation()), 30.0f);
    rig.StartDrag();
    EXPECT_FALSE(tennis.IsInEntrance());
    EXPECT_LT(Angle(rig.Mesh().Rotation(), tennis.StartRotation()), 0.01f);
    EXPECT_LT((rig.Mesh().Position() - tennis.StartPosition()).Magnitude(), 1e-4f);
    // Half a second more gives a spin that was only paused time to show itself.
    rig.Frames(30);
    EXPECT_LT(Angle(rig.Mesh().Rotation(), tennis.StartRotation()), 0.01f);
}

// The members that stop on a drag and those that wait for the launch, on their own balls.
TEST(BallBehaviours, AnEntranceStopsOnADragOnlyWhereItShould) {
    struct Case {
        const char* ball;
        bool stopsOnDrag;
    };
    // Ten frames in, the fade is under way but less than half done, so stopping and carrying on
    // can be told apart. Jupiter and Bouncy must stop at the drag, Soccer and Mystic must still be
    // fading after it.
    for (const Case& c :
         {Case{"Soccer", false}, Case{"Jupiter", true}, Case{"Bouncy", true}, Case{"Mystic", false}}) {
        BehaviourRig rig(c.ball);
        rig.Frames(10);
        auto* fade = rig.Ball().Object().GetComponentInChildren<Ball::Behaviours::FadeInHelper>();
        ASSERT_NE(fade, nullptr) << c.ball;
        EXPECT_TRUE(fade->IsFading()) << c.ball << ": it fades in when placed";
        const float alpha = rig.Ball().Renderer()->material().GetColor().a;
        EXPECT_GT(alpha, 0.0f) << c.ball;
        EXPECT_LT(alpha, 0.5f) << c.ball;
        rig.StartDrag();
        EXPECT_EQ(!fade->IsFading(), c.stopsOnDrag) << c.ball;
        if (c.stopsOnDrag) {
            // A stopped fade has to jump to its full show colour; freezing at the alpha it had
            // reached would leave the ball half transparent in the player's hand.
            EXPECT_FLOAT_EQ(rig.Ball().Renderer()->material().GetColor().a, fade->ShowColor().a) << c.ball;
        }
    }
}

TEST(BallBehaviours, ASoccerBallHopsWhenPlacedAndLandsAtLaunch) {
    BehaviourRig rig("Soccer");
    const float rest = rig.Ball().StartPoint().y;
    float highest = rest;
    // Keeps the highest point over half a second, so the test does not depend on which frame the
    // hop peaks in.
    for (int i = 0; i < 30; ++i) {
        rig.Frames(1);
        highest = std::max(highest, rig.Mesh().Position().y);
    }
    EXPECT_GT(highest, rest + 0.5f) << "it hops up by its own up vector";
    rig.Throw();
    // At launch the mesh stands where the ball does (Reset), then flies with it.
    EXPECT_LT(std::fabs(rig.Mesh().Position().y - rig.Ball().GetTransform().Position().y), 0.05f);
}

TEST(BallBehaviours, JupiterStartsThreeTimesItsSizeAndShrinksWithItsAtmosphere) {
    BehaviourRig rig("Jupiter");
    auto& jupiter = rig.Helper<Ball::Behaviours::JupiterHelper>();
    Platform::Transform& atmosphere = rig.Ball().Object().FindChild("Atmosphere")->GetTransform();
    // Read before the first frame runs, because by the second frame the atmosphere is already
    // enlarged and would spoil the reference.
    const float start = atmosphere.LocalScale().x;
    rig.Frames(2);
    EXPECT_GT(rig.Mesh().LocalScale().x, 2.5f);
    EXPECT_GT(atmosphere.LocalScale().x, 2.5f * start);
    // With the two frames above this outlasts the shrink. Mesh and atmosphere are both held
    // against the one StartScale, so they must end at the same size.
    rig.Run(2.2f);
    EXPECT_NEAR(rig.Mesh().LocalScale().x, jupiter.StartScale().x, 1e-3f);
    EXPECT_NEAR(atmosphere.LocalScale().x, jupiter.StartScale().x, 1e-3f);
    // Shown a little darker than its material, once faded in.
    EXPECT_NEAR(rig.Ball().Renderer()->material().GetColor().r, 0.57f, 1e-3f);
}

// The ball raises its hit once per launch, so the wobble is made once, however many dominoes it meets.
TEST(BallBehaviours, ARubberBallWobblesOnceAtItsHit) {
    // The second row of eight gives the ball more dominoes to meet, so a wobble made per contact
    // would show as a count above 1.
    BehaviourRig rig("Bouncy", StageText{}.Row(3.0f, 0.0f, 8).Row(3.0f, 0.5f, 8));
    auto& rubber = rig.Helper<Ball::Behaviours::Rubber>();
    int hits = 0;
    // Counts the hit event itself, so wobbles are compared with hits raised and not with contacts.
    rig.Ball().OnHit.Subscribe([&hits](Ball::ClickBall&, const Ball::HitArgs&) { ++hits; });
    rig.Throw();
    EXPECT_EQ(rubber.HitWobblesMade(), 0) << "launched, not hit yet";
    EXPECT_FALSE(rubber.HitWobble().IsActive());
    rig.Run(3.0f);
    EXPECT_TRUE(rig.Ball().HittedCell());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(rubber.HitWobblesMade(), 1);
}

TEST(BallBehaviours, AMysticBallHiddenAtLaunchSplashesOneAndAHalfSecondsLater) {
    BehaviourRig rig("Mystic");
    auto& mystic = rig.Helper<Ball::Behaviours::MysticHelper>();
    Platform::ParticleSystem& splash = *mystic.Splash();
    rig.Throw();
    rig.Ball().Hide();
    // Taken after the launch and the hide: the ball must keep this size through the whole wait and
    // shrink only after the splash.
    const Vector3 scale = rig.Mesh().LocalScale();
    // The two frame counts bracket the 1.5 second delay: 83 / 60 = 1.38 must show no particles
    // yet, 93 / 60 = 1.55 must show some. A changed delay needs both counts changed.
    rig.Frames(83); // 1.38 s
    EXPECT_EQ(splash.ParticleCount(), 0);
    EXPECT_NEAR(rig.Mesh().LocalScale().x, scale.x, 1e-4f);
    rig.Frames(10); // 1.55 s
    EXPECT_GT(splash.ParticleCount(), 0) << "the splash has burst";
    rig.Run(1.2f);
    EXPECT_LT(rig.Mesh().LocalScale().x, 0.01f) << "and the ball shrank away";
}

// The shine follows the flying ball one unit in front of it towards the camera, facing the camera.
TEST(BallBehaviours, TheSunsShineStaysOneUnitTowardsTheCameraWhileTheBallFlies) {
    BehaviourRig rig("Sun");
    auto& sun = rig.Helper<Ball::Behaviours::SunHelper>();
    ASSERT_NE(sun.Shine(), nullptr);
    EXPECT_EQ(sun.Shine()->Object().Parent(), &rig.Grid().Object()) << "handed to the stage when placed";
    rig.Throw();
    // Read once for the whole loop, which holds as long as the camera stands still during these 24
    // frames.
    const Vector3 camera = rig.Rig().Scene().Camera()->GetTransform().Position();
    auto* plane = sun.Shine()->Object().GetComponent<Ball::Behaviours::PlaneController>();
    ASSERT_NE(plane, nullptr);
    for (int i = 0; i < 12; ++i) {
        rig.Frames(2);
        const Vector3 ball = rig.Ball().GetTransform().Position();
        const Vector3 offset = sun.Shine()->Position() - ball;
        EXPECT_NEAR(offset.Magnitude(), 1.0f, 2e-3f);
        // A dot product above 0.999 allows about 2.6 degrees off the line to the camera. The
        // plane's facing is held less tightly: 0.9 allows about 26 degrees.
        EXPECT_GT(Vector3::Dot(offset.Normalized(), (camera - ball).Normalized()), 0.999f);
        EXPECT_GT(Vector3::Dot(plane->PlaneNormal(), (camera - sun.Shine()->Position()).Normalized()), 0.9f);
    }
    // It fades when the ball hides and goes.
    rig.Ball().Hide();
    // Shine() turns null once the fade is over, so it is asked for again here, and the plane
    // pointer from above is not used past this point.
    rig.Run(2.3f);
    EXPECT_EQ(sun.Shine(), nullptr);
}

TEST(BallBehaviours, EarthsMoonIsSetLooseOnTheTableAtLaunchAndFades) {
    BehaviourRig rig("Earth");
    auto& loose = rig.Helper<Ball::Behaviours::LooseMoon>();
    // Taken while the moon still belongs to the ball. The launch moves this object under the grid,
    // and the same pointer is used to follow it there.
    Platform::Transform* center = loose.MoonCenter();
    const Platform::Quaternion before = center->Rotation();
    rig.Frames(20);
    EXPECT_GT(Angle(center->Rotation(), before), 10.0f) << "it circles the ball";
    auto* body = center->Object().GetComponentInChildren<Platform::Rigidbody>();
    auto* collider = center->Object().GetComponentInChildren<Platform::SphereCollider>(true);
    ASSERT_TRUE(body && collider);
    // While it circles, the moon is moved by the behaviour and must not touch anything: kinematic
    // body, collider off. Both have to flip at the launch for physics to take over.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(collider->Enabled());
    rig.Throw();
    EXPECT_TRUE(loose.IsLoose());
    EXPECT_EQ(center->Object().Parent(), &rig.Grid().Object());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(collider->Enabled());
    rig.Run(1.2f);
    EXPECT_FALSE(center->Object().ActiveSelf()) << "faded, then switched off";
}

// The lava ball's flame trail grows in when the ball is placed, off meanwhile, and is whole for the
// throw.
TEST(BallBehaviours, TheLavaBallsOwnTrailGrowsInWhenPlaced) {
    BehaviourRig rig("Lava");
    auto& grow = rig.Helper<Ball::Behaviours::TrailTimeAtStart>();
    Platform::TrailRenderer& trail = *grow.Object().GetComponent<Platform::TrailRenderer>();
    // 12 frames, 0.2 seconds, fall inside the growth, so the time must lie strictly between zero
    // and full.
    rig.Frames(12);
    EXPECT_FALSE(trail.Enabled());
    EXPECT_GT(trail.Time(), 0.0f);
    EXPECT_LT(trail.Time(), grow.FullTime());
    rig.Run(0.5f);
    EXPECT_TRUE(trail.Enabled());
    // The growth has to end on the full time itself, not merely close to it, or the trail would
    // stay short for the throw.
    EXPECT_FLOAT_EQ(trail.Time(), grow.FullTime());
    rig.Throw();
    EXPECT_TRUE(trail.Enabled());
    rig.Frames(6);
    // A trail needs at least two points before there is a line to draw.
    EXPECT_GT(trail.PositionCount(), 1) << "it draws behind the flying ball";
}

TEST(BallBehaviours, AVolleyballComesBackToItsRestAndColourAtLaunch) {
    BehaviourRig rig("Volleyball");
    auto& volley = rig.Helper<Ball::Behaviours::VolleyJumper>();
    EXPECT_FALSE(volley.IsFading()) << "no first-frame step of its own";
    // Lifts the mesh by 0.3 and drops the alpha to 0.2 by hand, so the launch has something to
    // undo. On an undisturbed ball the two checks after the throw would prove nothing.
    rig.Mesh().SetLocalPosition({0.0f, 0.3f, 0.0f});
    rig.Ball().Renderer()->material().SetColor({1, 1, 1, 0.2f});
    rig.Throw();
    EXPECT_LT(rig.Mesh().LocalPosition().Magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(rig.Ball().Renderer()->material().GetColor().a, 1.0f);
}
