/*
 * Exercises the physics world directly, without an engine or scene objects: bodies are created
 * from descriptions, the world is stepped by hand at 0.02 s, and poses, velocities and the events
 * of each step are read back. The fixture supplies a world with named layers, a table and simple
 * bodies, and it collects log lines so that tests can tell quiet acceptance from a reported
 * refusal. Contact and trigger rules come first, followed by queries, mass and constraints, id
 * lifetime, layers and bad input. A seeded random mix of changes between steps closes it.
 */
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// 50 steps make one second; the fall distances expected below rest on this.
constexpr float STEP = 0.02f;

// Shares one world and one list of captured log lines per test. The world is a member and so is
// built before SetUp installs the sink, which means that anything logged during its construction
// is not in the list.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](Log::Level level, std::string_view line) {
            // Whatever is not at the Dev level counts as a warning here, so tests that expect an
            // empty list also fail on more serious lines.
            if (level != Log::Level::Dev) warnings.emplace_back(line);
        });
        // The engine names only "Default"; the layers the tests mask by are named as an application would.
        world.Layers().Register("Domino", 8);
        world.Layers().Register("Crystal", 9);
        world.Layers().Register("Ball", 10);
    }
    // The sink captures this fixture. Left in place, it would write into a destroyed list as soon
    // as a later test logged something.
    void TearDown() override { Log::SetSink({}); }

    PhysicsBody* Table() {
        BodyDesc d;
        d.type = BodyType::Static;
        d.halfExtents = {12.0f, 0.5f, 4.0f};
        // The top of the table is at y = -0.5, so a default Box rests with its centre at y = 0.
        d.position = {0.0f, -1.0f, 0.0f};
        d.material = {"GroundPlane", 1.0f, 0.0f};
        return world.CreateBody(d);
    }
    PhysicsBody* Box(Vector3 at, Vector3 half = {0.5f, 0.5f, 0.5f}) {
        BodyDesc d;
        d.halfExtents = half;
        d.position = at;
        d.mass = 2.0f;
        return world.CreateBody(d);
    }
    PhysicsBody* Sphere(Vector3 at, float radius, BodyType type = BodyType::Rigid, bool trigger = false) {
        BodyDesc d;
        d.shape = BodyShape::Sphere;
        d.radius = radius;
        d.position = at;
        d.type = type;
        d.isTrigger = trigger;
        return world.CreateBody(d);
    }
    // Steps and keeps every event raised for the pair (a, b).
    void Run(int steps, PhysicsBody* a, PhysicsBody* b, std::vector<ContactEventType>& seen) {
        for (int i = 0; i < steps; ++i) {
            // The events are those of the latest step alone, so they have to be collected after
            // each one. The pair is accepted in either order, which frees callers from knowing
            // which body comes first.
            world.Step(STEP);
            for (const ContactEvent& e : world.Events())
                if ((e.a == a->Id() && e.b == b->Id()) || (e.a == b->Id() && e.b == a->Id()))
                    seen.push_back(e.type);
        }
    }

    PhysicsWorld world;
    std::vector<std::string> warnings;
};

using T = ContactEventType;

TEST_F(PhysicsWorldTest, ContactBeginsOnceWhenLandingAndEndsOnceWhenLifted) {
    PhysicsBody* table = Table();
    PhysicsBody* box = Box({0.0f, 1.0f, 0.0f});
    std::vector<T> seen;
    Run(150, table, box, seen); // lands, rests, falls asleep or settles
    // Three seconds cover the landing and the long rest after it. A body that falls asleep on the
    // table must not be reported as leaving it.
    ASSERT_EQ(seen, (std::vector<T>{T::ContactBegin}));
    box->SetPosition({0.0f, 5.0f, 0.0f});
    // The list keeps growing across calls, so the second check sees the whole history. In five
    // steps the box falls only a few hundredths from y = 5, which leaves no chance of a second
    // landing.
    Run(5, table, box, seen);
    EXPECT_EQ(seen, (std::vector<T>{T::ContactBegin, T::ContactEnd}));
}

TEST_F(PhysicsWorldTest, BeginEventCarriesPointNormalAndOrderedBodies) {
    PhysicsBody* table = Table();
    PhysicsBody* box = Box({0.0f, 0.0f, 0.0f}); // bottom face 0.5 above the table top
    bool found = false;
    // The loop ends at the first begin event; the limit of 60 steps turns a missing event into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 60 && !found; ++i) {
        world.Step(STEP);
        for (const ContactEvent& e : world.Events()) {
            if (e.type != T::ContactBegin) continue;
            found = true;
            // Within an event the body created earlier comes first, and the normal points from b
            // towards a, so its sign depends on this order.
            EXPECT_EQ(e.a, table->Id()); // created first
            EXPECT_EQ(e.b, box->Id());
            EXPECT_NEAR(e.point.y, -0.5f, 0.05f);
            EXPECT_NEAR(e.normal.y, -1.0f, 0.01f); // from the box towards the table
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(PhysicsWorldTest, DynamicBodyEntersAndLeavesStaticTriggerOnce) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.isTrigger = true;
    d.halfExtents = {1.0f, 0.2f, 1.0f};
    PhysicsBody* volume = world.CreateBody(d);
    PhysicsBody* ball = Sphere({0.0f, 3.0f, 0.0f}, 0.25f);
    std::vector<T> seen;
    // The volume reaches 0.2 up and the ball has radius 0.25, so they overlap while the ball's
    // centre is within about 0.45 of y = 0. Two seconds are ample to fall in from y = 3 and out
    // below.
    Run(100, volume, ball, seen);
    EXPECT_EQ(seen, (std::vector<T>{T::TriggerEnter, T::TriggerExit}));
    EXPECT_LT(ball->Position().y, -2.0f); // fell through
}

// One row of the rule table: the kind of each body and the events that their meeting and parting
// must raise, in order. In the rows below B is always a kinematic rigid body, because the test
// moves it by MovePosition.
struct PairCase {
    const char* name;
    BodyType typeA;
    bool kinematicA, triggerA;
    BodyType typeB;
    bool kinematicB, triggerB;
    std::vector<ContactEventType> expected;
};

class PhysicsPairRuleTest : public PhysicsWorldTest, public ::testing::WithParamInterface<PairCase> {};

// A kinematic body B is moved into A and out again.
TEST_P(PhysicsPairRuleTest, RaisesTheEventsOfItsKind) {
    const PairCase& c = GetParam();
    // Without gravity a dynamic A stays at the origin, so B's path alone decides when they meet.
    world.SetGravity({0.0f, 0.0f, 0.0f});
    BodyDesc a;
    a.type = c.typeA;
    a.kinematic = c.kinematicA;
    a.isTrigger = c.triggerA;
    PhysicsBody* bodyA = world.CreateBody(a);
    BodyDesc b;
    b.shape = BodyShape::Sphere;
    b.radius = 0.3f;
    b.type = c.typeB;
    b.kinematic = c.kinematicB;
    b.isTrigger = c.triggerB;
    b.position = {-3.0f, 0.0f, 0.0f};
    PhysicsBody* bodyB = world.CreateBody(b);
    std::vector<T> seen;
    // B travels from x = -3 to 3 in steps of 0.2 and is at A's centre when i = 15. Each move is
    // followed by one step, so an event cannot be missed between two reads.
    for (int i = 0; i <= 30; ++i) {
        bodyB->MovePosition({-3.0f + 0.2f * i, 0.0f, 0.0f});
        Run(1, bodyA, bodyB, seen);
    }
    EXPECT_EQ(seen, c.expected) << c.name;
}

// The rows show one pattern: a kinematic body raises nothing against a static or another kinematic
// body while both are solid, yet it raises an enter and an exit as soon as either of the two is a
// trigger.
INSTANTIATE_TEST_SUITE_P(
    Rules, PhysicsPairRuleTest,
    ::testing::Values(
        PairCase{"kinematic vs static", BodyType::Static, false, false, BodyType::Rigid, true, false, {}},
        PairCase{"kinematic vs kinematic", BodyType::Rigid, true, false, BodyType::Rigid, true, false, {}},
        PairCase{"kinematic trigger vs static",
                 BodyType::Static,
                 false,
                 false,
                 BodyType::Rigid,
                 true,
                 true,
                 {T::TriggerEnter, T::TriggerExit}},
        PairCase{"kinematic vs static trigger",
                 BodyType::Static,
                 false,
                 true,
                 BodyType::Rigid,
                 true,
                 false,
                 {T::TriggerEnter, T::TriggerExit}},
        PairCase{"kinematic trigger vs kinematic",
                 BodyType::Rigid,
                 true,
                 false,
                 BodyType::Rigid,
                 true,
                 true,
                 {T::TriggerEnter, T::TriggerExit}},
        PairCase{"kinematic trigger vs dynamic",
                 BodyType::Rigid,
                 false,
                 false,
                 BodyType::Rigid,
                 true,
                 true,
                 {T::TriggerEnter, T::TriggerExit}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows no spaces in a parameterised test's name, so the readable row names
        // are converted here and still have to be unique afterwards.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsWorldTest, KinematicBodyHoldsTeleportsAndFallsWhenReleased) {
    PhysicsBody* body = Box({0.0f, 3.0f, 0.0f});
    body->SetKinematic(true);
    for (int i = 0; i < 50; ++i)
        world.Step(STEP);
    // The comparison is exact on purpose: a kinematic body must not drift at all, not even by
    // rounding.
    EXPECT_EQ(body->Position(), Vector3(0.0f, 3.0f, 0.0f));
    Quaternion turned = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    body->SetPose({1.0f, 4.0f, 2.0f}, turned);
    world.Step(STEP);
    EXPECT_EQ(body->Position(), Vector3(1.0f, 4.0f, 2.0f));
    EXPECT_EQ(body->Velocity(), Vector3::Zero()); // a teleport is not a motion
    body->SetKinematic(false);
    // Read before any step, this shows that the release itself leaves the pose untouched.
    EXPECT_EQ(body->Position(), Vector3(1.0f, 4.0f, 2.0f));
    EXPECT_TRUE(body->Rotation() == turned);
    // Stepping speed first and position second falls slightly further than the formula, about 5.0
    // instead of 4.9 over 50 steps; the tolerance of 0.15 takes in that difference.
    for (int i = 0; i < 50; ++i)
        world.Step(STEP);
    // One second of free fall: about 4.9 down.
    EXPECT_NEAR(body->Position().y, 4.0f - 4.9f, 0.15f);
}

TEST_F(PhysicsWorldTest, MovePositionPushesDynamicBodies) {
    Table();
    PhysicsBody* pusher = Box({-2.0f, 0.0f, 0.0f});
    pusher->SetKinematic(true);
    PhysicsBody* box = Box({0.0f, 0.0f, 0.0f});
    for (int i = 1; i <= 50; ++i) {
        // The pusher advances 0.05 per step, or 2.5 units per second, from x = -2 to 0.5. Its
        // front face ends at x = 1, so a box of half width 0.5 must have been driven to about 1.5;
        // the bound of 1.3 leaves some slack for the contact.
        pusher->MovePosition({-2.0f + 0.05f * i, 0.0f, 0.0f});
        world.Step(STEP);
    }
    EXPECT_NEAR(pusher->Position().x, 0.5f, 1e-4f);
    EXPECT_GT(box->Position().x, 1.3f);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsOnlyTheMaskedLayerAsleepOrNot) {
    Table();
    int domino = world.Layers().NameToLayer("Domino");
    int crystal = world.Layers().NameToLayer("Crystal");
    std::vector<PhysicsBody*> dominoes;
    for (int i = 0; i < 3; ++i) {
        BodyDesc d;
        d.halfExtents = {0.075f, 0.5f, 0.25f};
        d.position = {i * 0.5f, 0.0f, 0.0f};
        d.layer = domino;
        dominoes.push_back(world.CreateBody(d));
    }
    BodyDesc c;
    c.type = BodyType::Static;
    c.isTrigger = true;
    c.shape = BodyShape::Sphere;
    c.radius = 0.2f;
    c.position = {0.25f, 0.0f, 0.5f};
    c.layer = crystal;
    PhysicsBody* gem = world.CreateBody(c);
    for (int i = 0; i < 200; ++i)
        world.Step(STEP);
    // The query is meant to run against sleeping bodies, so the test stops here if four seconds
    // were not enough to put them to sleep.
    ASSERT_TRUE(dominoes[0]->IsSleeping());

    std::vector<PhysicsBody*> found;
    world.OverlapSphere({0.5f, 0.0f, 0.0f}, 1.0f, world.Layers().LayerMask("Domino"), found);
    // Comparing whole lists also fixes the order of the result: bodies come in the order in which
    // they were created.
    EXPECT_EQ(found, dominoes);
    // The list still holds the three dominoes at this point. The count of 5 is right only if a
    // query replaces the old contents instead of adding to them.
    world.OverlapSphere({0.5f, 0.0f, 0.0f}, 1.0f, PhysicsLayers::ALL_LAYERS, found);
    EXPECT_EQ(found.size(), 5u); // three dominoes, the crystal and the table
    EXPECT_NE(std::find(found.begin(), found.end(), gem), found.end());
    // The table sets no layer and so sits in Default; leaving out both names gives the dominoes
    // alone again.
    world.OverlapSphere({0.5f, 0.0f, 0.0f}, 1.0f, world.Layers().AllBut("Crystal", "Default"), found);
    EXPECT_EQ(found, dominoes);
}

TEST_F(PhysicsWorldTest, OverlapBoxHonoursRotation) {
    world.SetGravity({});
    PhysicsBody* target = Sphere({2.0f, 0.0f, 0.0f}, 0.1f, BodyType::Static);
    std::vector<PhysicsBody*> found;
    // A long thin box along z misses the body at x = 2; turned 90° about y it reaches it.
    world.OverlapBox({}, {0.1f, 0.1f, 3.0f}, Quaternion::Identity(), PhysicsLayers::ALL_LAYERS, found);
    EXPECT_TRUE(found.empty());
    world.OverlapBox({}, {0.1f, 0.1f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), PhysicsLayers::ALL_LAYERS,
                     found);
    EXPECT_EQ(found, (std::vector<PhysicsBody*>{target}));
}

TEST_F(PhysicsWorldTest, SphereCastIgnoresTheColliderItStartsIn) {
    world.SetGravity({});
    PhysicsBody* own = Sphere({0.0f, 0.0f, 0.0f}, 2.5f, BodyType::Rigid, true); // enlarged trigger
    own->SetKinematic(true);
    PhysicsBody* wall = Box({6.0f, 0.0f, 0.0f});
    RaycastHit hit;
    // The cast begins deep inside the large trigger and has to pass it by. The wall's near face is
    // at x = 5.5, and a sphere of radius 0.5 touches it when its centre has moved 5. The distance
    // is therefore the centre's travel, while the hit point lies on the wall.
    ASSERT_TRUE(world.SphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 80.0f,
                                 PhysicsLayers::ALL_LAYERS, hit));
    EXPECT_EQ(hit.body, wall);
    EXPECT_NEAR(hit.distance, 5.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, 5.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    // A ray from outside does hit the trigger, unless its layer is masked out.
    ASSERT_TRUE(
        world.Raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 80.0f, PhysicsLayers::ALL_LAYERS, hit));
    EXPECT_EQ(hit.body, own);
    // The trigger's surface is at x = -2.5, which is 7.5 from the ray's start at -10.
    EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
    // The new layer has to count in the very next query, without a step in between.
    own->SetLayer(world.Layers().NameToLayer("Ball"));
    ASSERT_TRUE(
        world.Raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 80.0f, world.Layers().AllBut("Ball"), hit));
    EXPECT_EQ(hit.body, wall);
    // A length of 2 ends at x = -8, short of both bodies, so the limit itself is what gives the
    // miss.
    EXPECT_FALSE(
        world.Raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.0f, PhysicsLayers::ALL_LAYERS, hit));
}

TEST_F(PhysicsWorldTest, RaycastDownFindsTheTableAndItsMaterial) {
    PhysicsBody* table = Table();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1.0f, 5.0f, 1.0f}, Vector3::Down(), 100.0f, PhysicsLayers::ALL_LAYERS, hit));
    EXPECT_EQ(hit.body, table);
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.body->Material().name, "GroundPlane");
}

TEST_F(PhysicsWorldTest, MassZeroIsAcceptedAndPushedByEverything) {
    world.SetGravity({});
    PhysicsBody* light = Sphere({0.0f, 0.0f, 0.0f}, 0.3f);
    light->SetMass(0.0f);
    // Zero is raised to the lowest mass allowed, which keeps the body dynamic. The empty warning
    // list at the end shows that this happens quietly and is not treated as bad input.
    EXPECT_FLOAT_EQ(light->Mass(), PhysicsBody::MINIMUM_MASS);
    PhysicsBody* ball = Sphere({-2.0f, 0.0f, 0.0f}, 0.3f);
    ball->SetMass(2.0f);
    ball->SetVelocity({5.0f, 0.0f, 0.0f});
    // The gap between the surfaces is 2 - 0.6 = 1.4, which takes 0.28 s at speed 5. The 30 steps
    // cover 0.6 s, so the ball has hit and pushed on for a while.
    for (int i = 0; i < 30; ++i)
        world.Step(STEP);
    EXPECT_GT(ball->Velocity().x, 4.9f);  // hardly slowed
    EXPECT_GT(light->Velocity().x, 4.9f); // carried along
    EXPECT_TRUE(warnings.empty());
}

// The flags are the stored mask's bits: 96 is rotation about y and z; bits that name no axis are dropped.
TEST(RigidbodyConstraintsTest, FlagsAreTheStoredMasksBits) {
    using C = RigidbodyConstraints;
    // 96 is 32 + 64, the second and third of the three rotation bits 16, 32 and 64.
    EXPECT_EQ(ConstraintsFromMask(96), C::FreezeRotationY | C::FreezeRotationZ);
    EXPECT_EQ(ConstraintsMask(C::FreezePosition), 2 + 4 + 8);
    EXPECT_EQ(ConstraintsMask(C::FreezeRotation), 16 + 32 + 64);
    // Bit 0 names no axis, so steps of 2 run through the 64 combinations of the six real flags;
    // each must survive the round trip.
    for (int mask = 0; mask < 128; mask += 2)
        EXPECT_EQ(ConstraintsMask(ConstraintsFromMask(mask)), mask);
    // The bits 1, 128 and 256 are lost and only 32 remains.
    EXPECT_EQ(ConstraintsFromMask(1 | 128 | 256 | 32), C::FreezeRotationY);
    // The complement stays within the six flags. A plain integer complement would set bits that
    // name no axis, and this comparison would fail.
    EXPECT_EQ(~C::None, C::FreezeAll);
    EXPECT_EQ(~C::FreezeRotation, C::FreezePosition);
    C held = C::FreezePositionX;
    held |= C::FreezeRotationZ;
    EXPECT_TRUE(HasAll(held, C::FreezePositionX | C::FreezeRotationZ));
    // Only one of the three rotation flags is held, which is what separates HasAll from HasAny
    // here.
    EXPECT_FALSE(HasAll(held, C::FreezeRotation));
    EXPECT_TRUE(HasAny(held, C::FreezeRotation));
    held &= ~C::FreezePositionX;
    EXPECT_EQ(held, C::FreezeRotationZ);
    EXPECT_FALSE(HasAny(held, C::FreezePosition));
}

// Each position flag holds its own axis and no other.
TEST_F(PhysicsWorldTest, PositionConstraintsHoldTheirAxis) {
    world.SetGravity({});
    using C = RigidbodyConstraints;
    const C axes[] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // The bodies stand 4 apart so that the three rounds, which share one world, cannot touch
        // each other.
        PhysicsBody* body = Box({4.0f * static_cast<float>(axis), 0.0f, 0.0f});
        body->SetConstraints(axes[axis]);
        EXPECT_EQ(body->Constraints(), axes[axis]);
        body->AddVelocityChange({1.0f, 1.0f, 1.0f});
        world.Step(STEP);
        const Vector3 v = body->Velocity();
        const float along[] = {v.x, v.y, v.z};
        // Equal speed is given along the three axes, so the constraint must cancel exactly one of
        // them and leave the others at exactly 1.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(along[k], k == axis ? 0.0f : 1.0f) << k;
    }
}

TEST_F(PhysicsWorldTest, RotationConstraint96KeepsYAndZRotationsFixed) {
    world.SetGravity({});
    PhysicsBody* body = Box({0.0f, 0.0f, 0.0f});
    body->SetConstraints(ConstraintsFromMask(96));
    // The push acts off centre so that it would spin the free body about all three axes: the cross
    // product of offset and push is (-0.6, 1.2, -0.6). The zeros for y and z therefore come from
    // the constraint and not from a lucky direction.
    body->AddVelocityChangeAtPosition({3.0f, 2.0f, 1.0f}, {0.3f, 0.4f, 0.5f});
    for (int i = 0; i < 20; ++i)
        world.Step(STEP);
    Vector3 w = body->AngularVelocity();
    EXPECT_NE(w.x, 0.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
}

TEST_F(PhysicsWorldTest, DisabledBodyEndsItsPairsAndReturnsWithItsPose) {
    PhysicsBody* table = Table();
    PhysicsBody* box = Box({0.0f, 0.0f, 0.0f});
    std::vector<T> seen;
    Run(100, table, box, seen);
    Vector3 rest = box->Position();
    box->SetEnabled(false);
    // The end of the contact is published by a step that runs after the body has left, so events
    // must still be raised for a disabled body's old pairs.
    Run(10, table, box, seen);
    EXPECT_EQ(box->Position(), rest);
    std::vector<PhysicsBody*> found;
    // A radius of 0.3 stays clear of the table half a unit below, so only the box itself could be
    // found here.
    world.OverlapSphere(rest, 0.3f, PhysicsLayers::ALL_LAYERS, found);
    EXPECT_TRUE(found.empty());
    box->SetEnabled(true);
    Run(10, table, box, seen);
    // One end and one new begin show that a return counts as a fresh contact.
    EXPECT_EQ(seen, (std::vector<T>{T::ContactBegin, T::ContactEnd, T::ContactBegin}));
    EXPECT_NEAR(box->Position().y, rest.y, 1e-3f);
}

TEST_F(PhysicsWorldTest, TriggerFlagChangeSwapsTheKindOfThePair) {
    PhysicsBody* table = Table();
    PhysicsBody* box = Box({0.0f, 0.0f, 0.0f});
    std::vector<T> seen;
    Run(20, table, box, seen);
    box->SetKinematic(true); // keeps it where it is once it stops colliding
    box->SetTrigger(true);
    Run(5, table, box, seen);
    // A pair changes its kind by ending as a contact and then entering as a trigger, in that
    // order; it never silently turns from one into the other.
    EXPECT_EQ(seen, (std::vector<T>{T::ContactBegin, T::ContactEnd, T::TriggerEnter}));
}

TEST_F(PhysicsWorldTest, EventsNamingADestroyedBodyResolveToNothing) {
    PhysicsBody* table = Table();
    PhysicsBody* box = Box({0.0f, 0.0f, 0.0f});
    world.Step(STEP);
    ASSERT_FALSE(world.Events().empty());
    // The id is copied first because the pointer must not be used after the destroy.
    const BodyId boxId = box->Id();
    world.DestroyBody(box);
    // Destroying a body leaves the events already published as they are. Readers therefore have to
    // look ids up through Find and expect null, as the next check does.
    EXPECT_EQ(world.Events().front().b, boxId);
    EXPECT_EQ(world.Find(world.Events().front().b), nullptr);
    EXPECT_EQ(world.Find(world.Events().front().a), table);
    world.Step(STEP);
    EXPECT_TRUE(world.Events().empty()); // pairs of a destroyed body end silently
    EXPECT_EQ(world.BodyCount(), 1u);
}

// An id kept past its body is detected, not followed: after the destroy, and after its place in the
// table serves a new body (the last place freed is the first one taken again).
TEST_F(PhysicsWorldTest, AStaleIdResolvesToNothingAfterDestroyAndAfterItsPlaceIsReused) {
    PhysicsBody* table = Table();
    PhysicsBody* first = Box({0.0f, 0.0f, 0.0f});
    const BodyId tableId = table->Id();
    const BodyId firstId = first->Id();
    EXPECT_FALSE(BodyId{}) << "the default id names no body";
    EXPECT_EQ(world.Find(BodyId{}), nullptr);
    EXPECT_NE(tableId, firstId);
    EXPECT_EQ(world.Find(firstId), first);

    world.DestroyBody(first);
    EXPECT_EQ(world.Find(firstId), nullptr);
    EXPECT_FALSE(world.IsValid(firstId));

    PhysicsBody* second = Box({2.0f, 0.0f, 0.0f});
    const BodyId secondId = second->Id();
    // An id is a place in the table plus a generation. The place is used again while the
    // generation changes, and that alone tells the old id from the new one.
    EXPECT_EQ(secondId.index, firstId.index) << "the freed place is used again";
    EXPECT_NE(secondId.generation, firstId.generation);
    EXPECT_EQ(world.Find(firstId), nullptr) << "the old id does not name the new body";
    EXPECT_EQ(world.Find(secondId), second);
    // Places are reused but sequence numbers are not, so only the sequence can serve as creation
    // order.
    EXPECT_GT(second->Sequence(), table->Sequence()) << "creation order is never reused";
    EXPECT_EQ(world.Find(BodyId{firstId.index + 100, 1}), nullptr) << "past the end of the table";

    // Many rounds through one place: every id stays unique and every old one stale.
    std::vector<BodyId> old{firstId, secondId};
    // The overload that takes an id frees the place, so each round below lands on the same one.
    world.DestroyBody(secondId);
    for (int i = 0; i < 50; ++i) {
        PhysicsBody* b = Box({0.0f, 3.0f, 0.0f});
        // The old ids are looked up while a new body occupies the place, the moment at which a
        // generation used twice would show itself.
        for (BodyId stale : old)
            ASSERT_NE(world.Find(stale), b);
        old.push_back(b->Id());
        world.DestroyBody(b);
    }
    EXPECT_EQ(world.Find(tableId), table);
    world.Validate();
}

TEST(PhysicsWorldDeathTest, DestroyingThroughAStaleIdFailsAnAssertion) {
    // Without assertions the second destroy would not end the process, and the death check would
    // have nothing to observe.
    if (!ASSERTS_ENABLED) GTEST_SKIP() << "assertions are compiled out in this build";
    // In this style GoogleTest starts the test program afresh for the child process instead of
    // continuing from a fork, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PhysicsWorld w;
            BodyDesc d;
            const BodyId id = w.CreateBody(d)->Id();
            w.DestroyBody(id);
            w.DestroyBody(id);
        },
        "assertion failed: .*DestroyBody of an id that names no live body");
}

TEST_F(PhysicsWorldTest, LayerMatrixLetsBodiesPassThrough) {
    PhysicsBody* table = Table();
    int ball = world.Layers().NameToLayer("Ball");
    world.SetLayerCollision(ball, 0, false);
    PhysicsBody* sphere = Sphere({0.0f, 1.0f, 0.0f}, 0.3f);
    // The sphere is created in layer 0 and moved to its layer before the first step, so no contact
    // under the old layer can be recorded.
    sphere->SetLayer(ball);
    std::vector<T> seen;
    Run(60, table, sphere, seen);
    EXPECT_TRUE(seen.empty());
    EXPECT_LT(sphere->Position().y, -2.0f);
    // The rule was set as (ball, 0) and is read as (0, ball): the matrix is symmetric. The line
    // after it shows that the other entries of that layer are left alone.
    EXPECT_FALSE(world.GetLayerCollision(0, ball));
    EXPECT_TRUE(world.GetLayerCollision(ball, ball));
}

TEST_F(PhysicsWorldTest, ExplosionForceFallsOffLinearlyOverOneStep) {
    world.SetGravity({});
    PhysicsBody* near = Sphere({5.0f, 0.0f, 0.0f}, 0.2f);
    PhysicsBody* far = Sphere({0.0f, 0.0f, 25.0f}, 0.2f);
    near->SetMass(2.0f);
    near->AddExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 20.0f);
    // At a distance of 25 this body is outside the radius of 20 and must get no push at all,
    // rather than a negative one from the linear falloff.
    far->AddExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 20.0f);
    world.Step(STEP);
    // Force 10 × (1 − 5/20) = 7.5 for 0.02 s on mass 2.
    EXPECT_NEAR(near->Velocity().x, 7.5f * STEP / 2.0f, 1e-4f);
    EXPECT_NEAR(near->Velocity().y, 0.0f, 1e-6f);
    EXPECT_EQ(far->Velocity(), Vector3::Zero());
    world.Step(STEP);
    // The force is used up by one step. If it stayed on the body, the speed would double from
    // 0.075 to 0.15 here.
    EXPECT_NEAR(near->Velocity().x, 7.5f * STEP / 2.0f, 1e-4f); // a force, not a lasting push
}

TEST_F(PhysicsWorldTest, LayersNameNumbersAndMasks) {
    const PhysicsLayers fresh;
    EXPECT_EQ(fresh.NameToLayer("Default"), 0);
    for (int layer = 1; layer < PhysicsLayers::COUNT; ++layer)
        EXPECT_EQ(fresh.LayerToName(layer), "") << layer; // every other name is the application's
    PhysicsLayers& layers = world.Layers();
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_GT(layers.NameToLayer("Domino"), 0);
    EXPECT_NE(layers.NameToLayer("Domino"), layers.NameToLayer("Crystal"));
    EXPECT_EQ(layers.NameToLayer("Nope"), -1);
    // Each layer is one bit, so Default at 0 and Domino at 8 give 1 + 256 = 257.
    EXPECT_EQ(layers.LayerMask("Default", "Domino"), 1u | (1u << layers.NameToLayer("Domino")));
    EXPECT_TRUE(layers.Register("Mover", 20));
    EXPECT_EQ(layers.LayerToName(20), "Mover");
    // The failed name lookup above must have been silent: asking for an unknown name is an
    // ordinary question and returns -1.
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(layers.Register("Mover", 21));
    EXPECT_FALSE(layers.Register("Far", 32));
    EXPECT_EQ(layers.LayerMask("Nope"), 0u);
    // The three warnings come from a name already taken at another number, a number beyond the
    // last layer, and an unknown name in a mask. Unlike a lookup, an unknown name in a mask is
    // reported, since the resulting 0 would match nothing.
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(PhysicsWorldTest, BadInputIsReportedAndSurvived) {
    // Three faults go into one description. The body must still be created, and its invalid layer
    // falls back to 0.
    BodyDesc d;
    d.shape = BodyShape::Sphere;
    d.radius = -1.0f;
    d.position = {NAN, 0.0f, 0.0f};
    d.layer = 40;
    PhysicsBody* body = world.CreateBody(d);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Layer(), 0);
    body->SetVelocity({INFINITY, 0.0f, 0.0f});
    body->SetRadius(0.0f);
    body->AddExplosionForce(1.0f, {}, -3.0f);
    // A negative step is refused, and the normal one after it shows that the world still works.
    world.Step(-1.0f);
    world.Step(STEP);
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({}, {}, 10.0f, PhysicsLayers::ALL_LAYERS, hit));
    EXPECT_FALSE(world.SphereCast({}, 0.0f, {1.0f, 0.0f, 0.0f}, 10.0f, PhysicsLayers::ALL_LAYERS, hit));
    world.DestroyBody(nullptr);
    // This is a lower bound, so a call may report more than one line without failing the test.
    EXPECT_GE(warnings.size(), 9u);
    EXPECT_TRUE(std::isfinite(body->Position().y));
}

// The level editor's world finds no pairs: a row laid closer than the dominoes' thickness (each inside
// dozens of others) answers its queries as a stepping world does, and a step is refused.
TEST_F(PhysicsWorldTest, AWorldWithoutPairsAnswersQueriesAlikeAndDoesNotStep) {
    PhysicsSettings editing;
    editing.findPairs = false;
    PhysicsWorld built(editing);
    PhysicsWorld stepping;
    std::vector<PhysicsBody*> row;
    for (int i = 0; i < 1500; ++i)
        for (PhysicsWorld* w : {&built, &stepping}) {
            BodyDesc d;
            d.halfExtents = {0.075f, 0.5f, 0.25f};
            d.position = {-1.5f + 0.002f * static_cast<float>(i), 0.0f, 0.01f * std::sin(0.01f * i)};
            d.mass = 2.0f;
            PhysicsBody* b = w->CreateBody(d);
            if (w == &built) row.push_back(b);
        }
    // Pointers cannot be compared between two worlds, so the result is turned into creation
    // numbers, which agree when both were filled alike. Their order is part of the comparison.
    auto found = [](PhysicsWorld& w, Vector3 at) {
        std::vector<PhysicsBody*> out;
        w.OverlapBox(at, {0.05f, 0.05f, 0.05f}, Quaternion::Identity(), PhysicsLayers::ALL_LAYERS, out);
        std::vector<std::uint64_t> order;
        for (PhysicsBody* b : out)
            order.push_back(b->Sequence());
        return order;
    };
    for (float x : {-1.5f, -0.7f, 0.0f, 1.4f, 2.0f}) {
        SCOPED_TRACE(x);
        const auto inBuilt = found(built, {x, 0.3f, 0.0f});
        EXPECT_EQ(inBuilt, found(stepping, {x, 0.3f, 0.0f}));
        if (x < 1.5f) {
            // A query box of half width 0.05 meets dominoes whose centres are within 0.125 of it.
            // At a spacing of 0.002 that is about 62 on each side, so even the end of the row
            // gives more than 50. The probe at x = 2 lies beyond the row and is left out.
            EXPECT_GT(inBuilt.size(), 50u) << "the dominoes stand inside each other";
        }
        RaycastHit a, b;
        ASSERT_EQ(built.Raycast({x, 3.0f, 0.0f}, {0, -1, 0}, 10.0f, PhysicsLayers::ALL_LAYERS, a),
                  stepping.Raycast({x, 3.0f, 0.0f}, {0, -1, 0}, 10.0f, PhysicsLayers::ALL_LAYERS, b));
        EXPECT_FLOAT_EQ(a.distance, b.distance);
    }
    // Only the warnings of the two steps below are to be counted. Two calls and one warning show
    // that the refusal is reported once, not per step.
    warnings.clear();
    const Vector3 before = row[700]->Position();
    built.Step(STEP);
    built.Step(STEP);
    EXPECT_EQ(warnings.size(), 1u) << "refused, once";
    EXPECT_EQ(row[700]->Position().y, before.y) << "nothing falls";
    built.DestroyBody(row[3]);
    built.Validate();
}

} // namespace

#include <algorithm>
// Stage switches and ball changes mix these between two steps: bodies leaving and coming back, turning
// into triggers, resized, re-layered and destroyed while their pairs touch. Whatever the order, a step
// must publish only bodies still alive (under ASan a destroyed one would also be read after free).
TEST_F(PhysicsWorldTest, ChangesBetweenStepsNeverPublishADestroyedBody) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Each seed gets a world of its own, and the engine's output is fixed by the C++ standard,
        // so a seed named in a failure replays the same numbers.
        PhysicsWorld w;
        std::mt19937 rng(seed);
        std::vector<PhysicsBody*> live;
        auto make = [&](unsigned kind) {
            BodyDesc d;
            // There are only six places along x, from -1.5 to 1.5, so bodies often overlap and
            // have pairs to lose.
            const float x = static_cast<float>(rng() % 6) * 0.6f - 1.5f;
            if (kind == 0) {
                d.type = BodyType::Static;
                d.halfExtents = {4.0f, 0.5f, 4.0f};
                d.position = {0.0f, -1.0f, 0.0f};
            } else if (kind == 1) {
                d.halfExtents = {0.1f, 0.5f, 0.3f};
                d.position = {x, 0.0f, 0.0f};
                d.mass = 1.0f;
            } else {
                d.shape = BodyShape::Sphere;
                d.radius = 0.3f;
                d.position = {x, 0.0f, 0.5f};
                d.isTrigger = rng() % 2 != 0;
                d.type = rng() % 2 != 0 ? BodyType::Rigid : BodyType::Static;
            }
            // About one body in four begins disabled, so that changes also reach bodies that have
            // never been in a step.
            d.enabled = rng() % 4 != 0;
            live.push_back(w.CreateBody(d));
        };
        auto step = [&] {
            w.Step(STEP);
            for (const ContactEvent& e : w.Events()) {
                // For a dead id Find gives null, which is not in the list of live bodies. The
                // check thus covers ids that no longer resolve as well as bodies already
                // destroyed.
                const bool alive = std::find(live.begin(), live.end(), w.Find(e.a)) != live.end() &&
                                   std::find(live.begin(), live.end(), w.Find(e.b)) != live.end();
                ASSERT_TRUE(alive) << "seed " << seed;
            }
            // The world's own consistency check runs after each step, so broken bookkeeping shows
            // near the change that caused it and not at the end.
            w.Validate();
        };
        for (unsigned k = 0; k < 8; ++k)
            make(k % 3);
        for (int op = 0; op < 150; ++op) {
            // An empty list would make the remainder below divide by zero.
            if (live.empty()) make(rng() % 3);
            PhysicsBody* b = live[rng() % live.size()];
            // Thirteen of the sixteen values have a case of their own and the last three fall to
            // the default, a single step. Steps are thus the minority, and several changes usually
            // pile up between two of them.
            switch (rng() % 16) {
            case 0:
                b->SetTrigger(!b->IsTrigger());
                break;
            case 1:
                b->SetEnabled(!b->Enabled());
                break;
            case 2:
                w.DestroyBody(b);
                // The body leaves the list together with the world, so a later event that names it
                // fails the check in step.
                live.erase(std::find(live.begin(), live.end(), b));
                break;
            case 3:
                make(rng() % 3);
                break;
            case 4:
                if (b->Shape() == BodyShape::Sphere)
                    b->SetRadius(0.2f + static_cast<float>(rng() % 5) * 0.3f);
                break;
            case 5:
                b->SetPosition({static_cast<float>(rng() % 6) * 0.6f - 1.5f, 0.0f, 0.0f});
                break;
            case 6:
                w.Prewarm();
                break;
            case 7:
                // A static body is left alone, since it is neither dynamic nor kinematic.
                if (b->IsDynamic() || b->IsKinematic()) b->SetKinematic(!b->IsKinematic());
                break;
            case 8:
                b->SetDetectCollisions(!b->DetectCollisions());
                break;
            case 9:
                // The same three layers are used by the collision switch in case 10, so the two
                // changes meet on the same pairs.
                b->SetLayer(static_cast<int>(rng() % 3));
                break;
            case 10:
                w.SetLayerCollision(static_cast<int>(rng() % 3), static_cast<int>(rng() % 3), rng() % 2 != 0);
                break;
            case 11:
                if (b->IsDynamic()) b->SetVelocity({static_cast<float>(rng() % 3) - 1.0f, 0.0f, 0.0f});
                break;
            case 12:
                // 40 steps are 0.8 s without any change, which lets pairs begin, last and end
                // before the next disturbance.
                for (int k = 0; k < 40; ++k)
                    step();
                break;
            default:
                step();
                break;
            }
        }
    }
}
