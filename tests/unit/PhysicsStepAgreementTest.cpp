// The world's step over what is awake against Bullet's own step over everything: the same scripted
// scenes played on both must end every step in the same state to the last bit, with the same events.
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Both worlds get the same step length; 50 steps make one second.
constexpr float STEP = 0.02f;

// One world and the bodies of its scene, by the order they were made.
struct Scene {
    // The stepping flag is the only setting in which the two worlds differ, so a mismatch can only
    // come from the way they step.
    explicit Scene(bool bulletStepping) : world(Settings(bulletStepping)) {}

    static PhysicsSettings Settings(bool bulletStepping) {
        PhysicsSettings s;
        s.bulletStepping = bulletStepping;
        return s;
    }

    // The position in this list is how scripts name a body. Both scenes are built by the same code
    // in the same order, so one index means the same body in both; the pointers themselves differ.
    PhysicsBody* Add(const BodyDesc& d) {
        bodies.push_back(world.CreateBody(d));
        return bodies.back();
    }
    PhysicsBody* Table(float halfX = 40.0f, float halfZ = 40.0f) {
        BodyDesc d;
        d.type = BodyType::Static;
        d.halfExtents = {halfX, 0.5f, halfZ};
        // The top of the table is at y = -0.5, where a domino of half height 0.5 centred at y = 0
        // just stands on it.
        d.position = {0.0f, -1.0f, 0.0f};
        d.material = {"GroundPlane", 1.0f, 0.0f};
        return Add(d);
    }
    PhysicsBody* Domino(float x, float z, float angle, bool settles = true) {
        // The game's domino.
        BodyDesc d;
        d.halfExtents = {0.075f, 0.5f, 0.25f};
        d.mass = 2.0f;
        d.angularDamping = 0.05f;
        d.material = {"Domino", 0.6f, 0.0f};
        d.position = {x, 0.0f, z};
        d.rotation = Quaternion::Euler(0.0f, angle, 0.0f);
        d.allowSettling = settles;
        return Add(d);
    }
    PhysicsBody* Ball(Vector3 at, BodyDetectionMode mode) {
        BodyDesc d;
        d.shape = BodyShape::Sphere;
        d.radius = 0.3f;
        d.position = at;
        d.mass = 3.0f;
        d.detectionMode = mode;
        return Add(d);
    }
    PhysicsBody* Wall(Vector3 at, Vector3 half) {
        BodyDesc d;
        d.kinematic = true;
        d.halfExtents = half;
        d.position = at;
        return Add(d);
    }
    PhysicsBody* Trigger(Vector3 at, float radius, BodyType type) {
        BodyDesc d;
        d.shape = BodyShape::Sphere;
        d.type = type;
        // A rigid trigger is made kinematic so that it keeps its place instead of falling through
        // the table.
        d.kinematic = type == BodyType::Rigid;
        d.radius = radius;
        d.position = at;
        d.isTrigger = true;
        return Add(d);
    }
    void Push(PhysicsBody* b, float speed = 2.0f) {
        // The domino is thinnest along its own x axis, so that is the way it topples. The push
        // acts 0.4 above the centre, near the top edge at 0.5, to tip it rather than slide it.
        const Vector3 along = b->Rotation() * Vector3::Right();
        b->AddVelocityChangeAtPosition(along * speed, b->Position() + Vector3::Up() * 0.4f);
    }
    void Destroy(std::size_t i) {
        if (!bodies[i]) return;
        world.DestroyBody(bodies[i]);
        // The slot is emptied but kept, so later indices keep their meaning. A second Destroy of
        // the same slot returns early.
        bodies[i] = nullptr;
    }

    PhysicsWorld world;
    std::vector<PhysicsBody*> bodies;
};

// Every bit a step leaves: each body's pose, velocities and rest, then the step's events.
std::vector<std::uint32_t> StateOf(const Scene& s) {
    std::vector<std::uint32_t> out;
    // Floats are compared by their bits. An ordinary comparison would take 0.0 and -0.0 for equal
    // and would report two identical NaNs as different.
    auto add = [&out](float v) { out.push_back(std::bit_cast<std::uint32_t>(v)); };
    auto vec = [&add](Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    };
    for (const PhysicsBody* b : s.bodies) {
        if (!b) {
            // A destroyed body still leaves one word, so a body missing in only one world shows up
            // as a difference.
            out.push_back(0xDEADu);
            continue;
        }
        vec(b->Position());
        const Quaternion q = b->Rotation();
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
        vec(b->Velocity());
        vec(b->AngularVelocity());
        out.push_back((b->IsSleeping() ? 1u : 0u) | (b->IsSettled() ? 2u : 0u) | (b->Enabled() ? 4u : 0u));
    }
    // Events are added in the order they were published, so the same events in another order also
    // count as a mismatch.
    for (const ContactEvent& e : s.world.Events()) {
        out.push_back(static_cast<std::uint32_t>(e.type));
        out.push_back(e.a.index);
        out.push_back(e.b.index);
        vec(e.point);
        vec(e.normal);
        vec(e.relativeVelocity);
    }
    return out;
}

// Plays the script on both worlds and compares them after every step. The script is given the step
// number and changes its scene before that step.
void ExpectSameWorlds(const std::function<void(Scene&)>& build,
                      const std::function<void(Scene&, int)>& script, int steps) {
    Scene awake(false), bullet(true);
    build(awake);
    build(bullet);
    int moved = 0, events = 0;
    for (int i = 0; i < steps; ++i) {
        // The script runs once per world for each step, so what it does may depend only on the
        // step number and its scene. State kept between calls would be shared by the two worlds
        // and drive them apart.
        script(awake, i);
        script(bullet, i);
        awake.world.Step(STEP);
        bullet.world.Step(STEP);
        const auto a = StateOf(awake), b = StateOf(bullet);
        // This must stop before the loop below, which reads b by the length of a. A different
        // number of events is the usual way for the lengths to part.
        ASSERT_EQ(a.size(), b.size()) << "step " << i;
        for (std::size_t k = 0; k < a.size(); ++k)
            ASSERT_EQ(a[k], b[k]) << "step " << i << ", value " << k;
        moved += awake.world.AwakeBodyCount();
        events += static_cast<int>(awake.world.Events().size());
    }
    awake.world.Validate();
    bullet.world.Validate();
    // Two worlds in which nothing happens agree trivially, so a scene has to prove that it had
    // awake bodies and contacts.
    EXPECT_GT(moved, 0) << "the scene never moved";
    EXPECT_GT(events, 0) << "nothing in the scene ever touched";
}

TEST(PhysicsStepAgreementTest, ASerpentineFallsAndSettlesAlike) {
    ExpectSameWorlds(
        [](Scene& s) {
            s.Table();
            // Runs along x joined by half turns, dominoes close enough in the turns for several pairs.
            for (int run = 0; run < 4; ++run) {
                const float z = -6.0f + 2.0f * static_cast<float>(run);
                for (int i = 0; i < 30; ++i) {
                    const float x = -8.0f + 0.5f * static_cast<float>(i);
                    // Even runs go from x = -8 up to 6.5; odd ones go from 7.5 down to -7 and face
                    // the other way, so the row continues where the turn before it ends.
                    s.Domino(run % 2 == 0 ? x : -x - 0.5f, z, run % 2 == 0 ? 0.0f : 180.0f);
                }
                for (int k = 1; k < 6; ++k) {
                    // The turn is a half circle of radius 1 about (side × 6.5, z + 1). For run 0
                    // and k = 3 the angle is 90°, which puts the domino at x = 7.5, z = -5, turned
                    // by -90°. k = 0 and 6 are left out because the straight runs cover those
                    // ends.
                    const float a = 3.14159265f * static_cast<float>(k) / 6.0f;
                    const float side = run % 2 == 0 ? 1.0f : -1.0f;
                    s.Domino(side * (6.5f + std::sin(a)), z + 1.0f - std::cos(a),
                             std::atan2(-std::sin(a), side * std::cos(a)) * 57.29578f);
                }
            }
            s.world.Prewarm();
        },
        [](Scene& s, int i) {
            if (i == 0) s.Push(s.bodies[1]);
        },
        900);
}

TEST(PhysicsStepAgreementTest, KinematicWallsBallsAndTriggersAlike) {
    ExpectSameWorlds(
        [](Scene& s) {
            s.Table();
            for (int i = 0; i < 40; ++i)
                s.Domino(0.5f * static_cast<float>(i) - 10.0f, 0.0f, 0.0f);
            // A field beside the row that the wall sweeps into, some of it never settling.
            for (int i = 0; i < 60; ++i)
                s.Domino(0.6f * static_cast<float>(i % 20) - 6.0f, 2.0f + 0.8f * static_cast<float>(i / 20),
                         90.0f, i % 7 != 0);
            s.Wall({-8.0f, 0.5f, 5.0f}, {0.2f, 0.5f, 1.5f});
            s.Trigger({0.0f, 0.1f, 0.0f}, 0.4f, BodyType::Static);              // a crystal on the row
            s.Trigger({-12.0f, 0.3f, 0.0f}, 15.0f, BodyType::Rigid);            // the ball's wide drag volume
            s.Ball({-14.0f, 0.0f, 0.0f}, BodyDetectionMode::ContinuousDynamic); // a fast swept ball
            s.world.Prewarm();
        },
        [](Scene& s, int i) {
            // These numbers follow from the build order: table 0, row 1 to 40, field 41 to 100,
            // wall 101, the static trigger 102, the wide trigger 103 and the ball 104. Adding a
            // body earlier in the build shifts them.
            PhysicsBody* wall = s.bodies[101];
            PhysicsBody* ball = s.bodies[104];
            // The wall moves 0.03 per step, or 1.5 units per second, and drifts from z = 5 to
            // about 3. With its half depth of 1.5 its edge goes from 3.5 to 1.5, across the
            // field's rows at 3.6, 2.8 and 2.
            if (i < 400) wall->MovePosition({-8.0f + 0.03f * static_cast<float>(i), 0.5f, 5.0f - 0.005f * i});
            // The wide trigger reaches from x = -27 to 3, so it is destroyed while it overlaps
            // much of the row.
            if (i == 30) s.Destroy(103);
            // At this speed the ball covers 0.8 per step, over five times a domino's thickness of
            // 0.15, so it depends on swept detection.
            if (i == 40) ball->SetVelocity({40.0f, 0.0f, 0.0f});
            if (i == 200) ball->SetDetectionMode(BodyDetectionMode::Discrete);
            if (i == 260) ball->AddExplosionForce(0.0f, {}, 0.0f);
            if (i == 300) {
                for (PhysicsBody* b : s.bodies)
                    if (b && b->IsDynamic()) b->AddExplosionForce(400.0f, {0.0f, -0.5f, 2.5f}, 4.0f);
            }
        },
        700);
}

TEST(PhysicsStepAgreementTest, BodiesLeavingComingBackAndChangingKindAlike) {
    ExpectSameWorlds(
        [](Scene& s) {
            s.Table();
            // A tight grid: every body has several pairs, so leaving reshuffles Bullet's arrays.
            for (int i = 0; i < 150; ++i)
                s.Domino(0.45f * static_cast<float>(i % 15) - 3.0f, 0.6f * static_cast<float>(i / 15) - 3.0f,
                         static_cast<float>((i * 37) % 180));
            s.world.Prewarm();
        },
        [](Scene& s, int i) {
            // A fresh generator seeded from the step number gives both worlds the same draws. One
            // that lived across calls would hand the second world the numbers after the first
            // world's.
            std::mt19937 random(static_cast<unsigned>(i) * 2654435761u);
            auto pick = [&]() -> PhysicsBody* {
                // Starting at 1 leaves the table out. The slot picked may already be empty, so
                // each use below tests the pointer.
                const std::size_t at = 1 + random() % (s.bodies.size() - 1);
                return s.bodies[at];
            };
            if (i == 5) s.Push(s.bodies[1], 3.0f);
            if (i % 9 == 0)
                if (PhysicsBody* b = pick()) b->SetEnabled(!b->Enabled());
            if (i % 13 == 0)
                if (PhysicsBody* b = pick(); b && b->Enabled()) b->SetKinematic(!b->IsKinematic());
            if (i % 17 == 0)
                if (PhysicsBody* b = pick(); b && b->Enabled())
                    b->SetPose(b->Position() + Vector3{0.0f, 0.2f, 0.1f}, b->Rotation());
            if (i % 29 == 0) s.Destroy(1 + random() % (s.bodies.size() - 1));
            // Back in and out again at once: the pairs it leaves with are the last of Bullet's array.
            if (i % 11 == 0)
                if (PhysicsBody* b = pick(); b && b->Enabled()) {
                    // The four calls end with the flags they began with; what they change is the
                    // order in which pairs are stored.
                    b->SetEnabled(false);
                    b->SetEnabled(true);
                    b->SetKinematic(!b->IsKinematic());
                    b->SetKinematic(!b->IsKinematic());
                }
            // Added dominoes lengthen the list, so later picks can reach them too.
            if (i % 31 == 0) s.Domino(-4.0f + 0.37f * static_cast<float>(i % 20), 4.0f, 30.0f);
            if (i % 41 == 0)
                if (PhysicsBody* b = pick(); b && b->IsDynamic()) b->SetTrigger(!b->IsTrigger());
            if (i % 47 == 0)
                if (PhysicsBody* b = pick(); b && b->Shape() == BodyShape::Box)
                    b->SetHalfExtents(b->HalfExtents() * 1.05f);
            // No body here sets a layer, so for 40 steps, or 0.8 s, nothing collides, not even
            // with the table. Switching it back on brings bodies into contact while they already
            // overlap.
            if (i == 120) s.world.SetLayerCollision(0, 0, false);
            if (i == 160) s.world.SetLayerCollision(0, 0, true);
            if (i % 23 == 0)
                if (PhysicsBody* b = pick(); b && b->IsDynamic()) b->SetVelocity({0.0f, 2.0f, 0.5f});
        },
        500);
}

} // namespace
