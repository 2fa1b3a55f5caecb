/*
 * Plays small scenes through the engine and checks that scene objects and their physics bodies
 * stay in step. World supplies a floor, balls and a shared log; ContactLog components write a line
 * to that log for each callback they get, and the tests count exact lines after a number of
 * frames. Poses flow both ways: a dynamic body moves its object, while a kinematic one is moved by
 * its object's transform. Later tests change scale, activity, mass and layers, and destroy an
 * object from inside a callback.
 */
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Turns each callback into a line of the form "self verb other", so the two sides of one contact
// leave different lines and can be counted apart. The log is held by reference and shared by the
// loggers of a World.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& log) : _log(log) {}
    void OnCollisionEnter(const Collision& c) override {
        _log.push_back(Object().Name() + " enter " + c.object->Name());
    }
    void OnCollisionExit(const Collision& c) override {
        _log.push_back(Object().Name() + " exit " + c.object->Name());
    }
    void OnTriggerEnter(Collider& c) override {
        _log.push_back(Object().Name() + " trigger " + c.Object().Name());
    }
    void OnTriggerExit(Collider& c) override {
        _log.push_back(Object().Name() + " untrigger " + c.Object().Name());
    }

private:
    std::vector<std::string>& _log;
};

struct World {
    Engine engine;
    std::vector<std::string> log;

    SceneObject& Floor() {
        SceneObject& o = engine.CreateObject("floor");
        // The box is 1 high around y = -1, so its top lies at -0.5 and a ball of radius 0.5 rests
        // with its centre at y = 0.
        o.GetTransform().SetPosition({0, -1, 0});
        o.AddComponent<BoxCollider>(Vector3{20, 1, 20});
        o.AddComponent<ContactLog>(log);
        return o;
    }
    SceneObject& Ball(const std::string& name, Vector3 at, bool kinematic = false) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        o.AddComponent<SphereCollider>(0.5f);
        o.AddComponent<ContactLog>(log);
        return o;
    }
    void Run(float seconds) {
        // Time is cut to whole frames: 2 s is 120 frames and 0.05 s is 3.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            engine.RunFrame(1.0f / 60.0f);
    }
    int Count(const std::string& line) const {
        int n = 0;
        // Lines must match in full, and each match adds 1, so a count of 1 also proves that a
        // callback was not repeated.
        for (auto& l : log)
            n += l == line;
        return n;
    }
};

} // namespace

TEST(PhysicsComponents, ContactsReachBothObjectsOncePerTransition) {
    World w;
    w.Floor();
    SceneObject& ball = w.Ball("ball", {0, 1, 0});
    w.Run(2.0f);
    EXPECT_EQ(w.Count("ball enter floor"), 1);
    EXPECT_EQ(w.Count("floor enter ball"), 1);
    EXPECT_NEAR(ball.GetTransform().Position().y, -0.0f, 0.05f) << "the object follows its body";
    // At 8 units per second upwards the ball is still well clear of the floor after 0.3 s, so one
    // exit is due and no second enter.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    w.Run(0.3f);
    EXPECT_EQ(w.Count("ball exit floor"), 1);
    EXPECT_EQ(w.Count("floor exit ball"), 1);
}

TEST(PhysicsComponents, TriggersFireBetweenADynamicBodyAndAStaticVolume) {
    World w;
    w.Floor();
    SceneObject& zone = w.engine.CreateObject("zone");
    zone.GetTransform().SetPosition({0, 0, 0});
    // The zone has no Rigidbody, so it is a static volume. With radii 1 and 0.5 the pair overlaps
    // once the centres are within 1.5; the ball starts 3 away and comes to rest at the zone's
    // centre, so it enters once and stays inside.
    zone.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);
    zone.AddComponent<ContactLog>(w.log);
    w.Ball("ball", {0, 3, 0});
    w.Run(2.0f);
    EXPECT_EQ(w.Count("ball trigger zone"), 1);
    EXPECT_EQ(w.Count("zone trigger ball"), 1);
    EXPECT_EQ(w.Count("ball enter zone"), 0) << "a trigger is not a contact";
}

TEST(PhysicsComponents, KinematicBodyFollowsItsTransformAndFallsWhenReleased) {
    World w;
    w.Floor();
    SceneObject& ball = w.Ball("ball", {0, 5, 0}, true);
    w.Run(0.5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 5.0f, 1e-4f) << "kinematic bodies ignore gravity";
    // Here the flow of the pose is reversed: code moves the transform, and the kinematic body has
    // to take it over in the next frames.
    ball.GetTransform().SetPosition({3, 4, 0});
    w.Run(0.1f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Position().x, 3.0f, 1e-4f)
        << "moved by code, the body follows";
    ball.GetComponent<Rigidbody>()->SetKinematic(false);
    w.Run(0.3f);
    EXPECT_LT(ball.GetTransform().Position().y, 4.0f);
    // Releasing the body must start the fall from the moved place, with no sideways speed left
    // over from the jump from x = 0 to 3.
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-3f);
}

// A pickup shrinking to nothing keeps its last shape quietly, and takes its size again when it grows.
TEST(PhysicsComponents, AnObjectScaledToNothingKeepsItsShapeUntilItHasASizeAgain) {
    TestSupport::LogCapture log;
    World w;
    SceneObject& ball = w.Ball("ball", {0, 5, 0}, true);
    w.Run(0.05f);
    // The radius is read back from the body, not the component's setting, because it is the shape
    // in the world that must survive the zero scale.
    const float radius = ball.GetComponent<SphereCollider>()->Body()->Radius();
    ball.GetTransform().SetLocalScale({0, 0, 0});
    w.Run(0.05f);
    EXPECT_FLOAT_EQ(ball.GetComponent<SphereCollider>()->Body()->Radius(), radius);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    ball.GetTransform().SetLocalScale({2, 2, 2});
    w.Run(0.05f);
    EXPECT_FLOAT_EQ(ball.GetComponent<SphereCollider>()->Body()->Radius(), 2 * radius);
}

TEST(PhysicsComponents, InactiveObjectsLeaveTheWorldAndComeBackWithTheirPose) {
    World w;
    w.Floor();
    SceneObject& ball = w.Ball("ball", {0, 3, 0});
    ball.SetActive(false);
    w.Run(1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 3.0f, 1e-5f) << "an inactive object does not fall";
    ball.GetTransform().SetPosition({2, 6, 0});
    ball.SetActive(true);
    w.Run(0.05f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_LT(ball.GetTransform().Position().y, 6.0f);
    // Three frames of falling cost about a hundredth of a unit. A result between 5.5 and 6
    // therefore shows that the body restarted from the pose set while inactive, not from its old
    // height of 3.
    EXPECT_GT(ball.GetTransform().Position().y, 5.5f);
}

TEST(PhysicsComponents, MassZeroIsAcceptedAndDestroyInsideAHandlerIsSafe) {
    World w;
    SceneObject& floor = w.Floor();
    SceneObject& ball = w.Ball("ball", {0, 1, 0});
    ball.GetComponent<Rigidbody>()->SetMass(0.0f);
    // Zero is replaced by some positive mass on the body.
    EXPECT_GT(ball.GetComponent<Rigidbody>()->Body()->Mass(), 0.0f);
    // A component that destroys the floor on contact: the other side's delivery must not crash.
    struct Breaker : Component {
        Engine* e;
        SceneObject* target;
        Breaker(Engine* engine, SceneObject* t) : e(engine), target(t) {}
        void OnCollisionEnter(const Collision&) override {
            // The floor goes away while its own contact is still being delivered. Clearing target
            // afterwards keeps a later contact from destroying the same object twice through a
            // dangling pointer.
            if (target) e->DestroyImmediate(*target);
            target = nullptr;
        }
    };
    ball.AddComponent<Breaker>(&w.engine, &floor);
    w.Run(2.0f);
    EXPECT_EQ(w.engine.FindObject("floor"), nullptr);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f) << "with the floor gone the ball falls on";
}

TEST(PhysicsComponents, SphereOverlapFindsOnlyTheMaskedLayer) {
    World w;
    int dominoLayer = 8, crystalLayer = 9;
    w.engine.Physics().Layers().Register("Domino", dominoLayer);
    w.engine.Physics().Layers().Register("Crystal", crystalLayer);
    SceneObject& d = w.engine.CreateObject("domino");
    d.SetLayer(dominoLayer);
    d.AddComponent<BoxCollider>(Vector3{0.15f, 1, 0.5f});
    SceneObject& c = w.engine.CreateObject("crystal");
    c.SetLayer(crystalLayer);
    c.GetTransform().SetPosition({0.3f, 0, 0});
    c.AddComponent<SphereCollider>(0.3f).SetIsTrigger(true);
    std::vector<Collider*> found;
    // Both shapes reach into the query sphere, the crystal from only 0.3 away, so nothing but the
    // mask can keep it out of the result.
    w.engine.Physics().OverlapSphere({0, 0, 0}, 1.0f, w.engine.Physics().Layers().LayerMask("Domino"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->Object(), &d);
    found.clear();
    w.engine.Physics().OverlapSphere({0, 0, 0}, 1.0f, PhysicsLayers::ALL_LAYERS, found);
    EXPECT_EQ(found.size(), 2u) << "triggers are found unless masked out";
}
