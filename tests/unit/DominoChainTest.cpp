/*
 * Topples, strikes and disturbs dominoes in a simulated world advanced in fixed steps of 0.02 s,
 * and checks where they end up. Each test builds a DominoStage, which lays a static table, stands
 * a row on it from the template's values and, unless told otherwise, prewarms the world so that
 * the row starts settled. The test then tips a domino or calls a body, lets Run advance the world,
 * and reads tilt, position, settled state or contact events. Every stage owns its own world, so no
 * simulation state passes from one test to the next.
 */
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "playfield/DominoTemplate.h"
#include "playfield/PlayfieldTemplates.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform;
using Playfield::DominoTemplate;

namespace {

constexpr float STEP = 0.02f;

// Angle between the body's own up axis and the world's, from the dot product of the two unit
// vectors, times 180/pi. Turning about the vertical does not count: upright reads 0, flat on a
// side 90, upside down 180.
float TiltDegrees(const PhysicsBody* b) {
    float c = Vector3::Dot(b->Rotation() * Vector3::Up(), Vector3::Up());
    // Rounding can push the dot product just past 1 for an upright body, and acos would then give
    // NaN, so it is clamped first.
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * 57.2957795f;
}

// The pointers in table and row refer to bodies created by world, so they are used only while the
// stage lives. The template is a member initialiser, hence loaded before the constructor body
// reads it.
struct DominoStage {
    PhysicsWorld world;
    DominoTemplate t = DominoTemplate::Load(DominoTemplate::DefaultPath());
    PhysicsBody* table = nullptr;
    std::vector<PhysicsBody*> row;

    explicit DominoStage(int count, bool prewarm = true, const PhysicsSettings& settings = {})
        : world(settings) {
        // Comes before the first Domino call, which looks its layer up by name.
        Playfield::PlayfieldTemplates::RegisterLayers(world.Layers());
        BodyDesc d;
        d.type = BodyType::Static;
        // The table top lies at y = -1.0 + 0.5 = -0.5. A domino is 1.0 high and centred at y = 0,
        // so its base is also at -0.5 and it starts in touch, neither dropping nor overlapping.
        // Changing the height in the template without moving one of the two breaks this.
        d.halfExtents = {30.0f, 0.5f, 4.0f};
        d.position = {10.0f, -1.0f, 0.0f};
        d.material = {"GroundPlane", t.tableFriction, t.tableRestitution};
        table = world.CreateBody(d);
        for (int i = 0; i < count; ++i)
            row.push_back(Domino({i * t.spacing, 0.0f, 0.0f}));
        if (prewarm) world.Prewarm();
    }
    PhysicsBody* Domino(Vector3 at) {
        BodyDesc d;
        d.halfExtents = t.halfExtents;
        d.mass = t.mass;
        d.linearDamping = t.linearDamping;
        d.angularDamping = t.angularDamping;
        d.material = {"Domino", t.friction, t.restitution};
        d.layer = world.Layers().NameToLayer("Domino");
        d.position = at;
        return world.CreateBody(d);
    }
    void Tip(PhysicsBody* d) {
        // The push acts 0.4 above the centre, close to the top edge at 0.5, so it turns the domino
        // towards +x, where the rest of the row stands, rather than just sliding it.
        d->AddVelocityChangeAtPosition({2.0f, 0.0f, 0.0f}, d->Position() + Vector3::Up() * 0.4f);
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest step count; a quotient a hair under a
        // whole number would otherwise lose a step. 8 s gives 400 steps, 0.5 s gives 25.
        for (int i = 0, n = static_cast<int>(seconds / STEP + 0.5f); i < n; ++i)
            world.Step(STEP);
    }
    // Counts from 45 degrees on, not 90, because a fallen domino usually rests on its neighbour
    // instead of lying flat.
    int Down() const {
        int n = 0;
        for (const PhysicsBody* d : row)
            n += TiltDegrees(d) > 45.0f ? 1 : 0;
        return n;
    }
};

TEST(DominoChainTest, TemplateRecordHoldsTheTunedValues) {
    DominoTemplate t = DominoTemplate::Load(DominoTemplate::DefaultPath());
    // The record stores half extents; doubling them compares full sizes.
    EXPECT_FLOAT_EQ(t.halfExtents.x * 2, 0.15f);
    EXPECT_FLOAT_EQ(t.halfExtents.y * 2, 1.0f);
    EXPECT_FLOAT_EQ(t.halfExtents.z * 2, 0.5f);
    EXPECT_FLOAT_EQ(t.mass, 2.0f);
    EXPECT_FLOAT_EQ(t.restitution, 0.0f);
    EXPECT_GE(t.friction, 0.3f); // lower frictions stall chains
}

// Without and with Prewarm: the first settles by itself, the second at once.
class StandingRowTest : public ::testing::TestWithParam<bool> {};

TEST_P(StandingRowTest, StandsStillForTwoMinutes) {
    DominoStage stage(30, GetParam());
    std::vector<Vector3> start;
    for (const PhysicsBody* d : stage.row)
        start.push_back(d->Position());
    float worstMove = 0, worstTilt = 0;
    // Four rounds of 30 s make the two minutes. Drift is measured against the starting positions,
    // not the previous round, so slow creep adds up and shows.
    for (int minute = 0; minute < 4; ++minute) {
        stage.Run(30.0f);
        for (std::size_t i = 0; i < stage.row.size(); ++i) {
            worstMove = std::fmax(worstMove, Vector3::Distance(stage.row[i]->Position(), start[i]));
            worstTilt = std::fmax(worstTilt, TiltDegrees(stage.row[i]));
        }
    }
    EXPECT_LT(worstMove, 1e-3f);
    EXPECT_LT(worstTilt, 0.05f);
    // Holds for both parameters: without Prewarm the row must have come to rest by itself during
    // the run.
    for (const PhysicsBody* d : stage.row)
        EXPECT_TRUE(d->IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(Prewarm, StandingRowTest, ::testing::Bool());

TEST(DominoChainTest, TippedRowFallsToTheEnd) {
    DominoStage stage(30);
    stage.Tip(stage.row.front());
    stage.Run(8.0f);
    EXPECT_EQ(stage.Down(), 30);
    // The last one lies on the table beyond its start.
    EXPECT_GT(TiltDegrees(stage.row.back()), 80.0f);
}

TEST(DominoChainTest, TippedRowFallsTheSameWithoutSettling) {
    // The reference behaviour the settling must not change.
    PhysicsSettings plain;
    plain.settling = false;
    // Prewarm is left out as well, so nothing settles the row before the tip; the expected count
    // is the same as with settling on.
    DominoStage stage(30, false, plain);
    stage.Tip(stage.row.front());
    stage.Run(8.0f);
    EXPECT_EQ(stage.Down(), 30);
}

TEST(DominoChainTest, SettledFallenDominoMovesAgainWhenStruck) {
    DominoStage stage(1);
    PhysicsBody* d = stage.row.front();
    stage.Tip(d);
    stage.Run(4.0f);
    // Both asserts are premises: a domino still upright or still moving would make the strike
    // below prove nothing about waking.
    ASSERT_GT(TiltDegrees(d), 80.0f);
    ASSERT_TRUE(d->IsSettled());
    Vector3 lying = d->Position();

    BodyDesc b;
    b.shape = BodyShape::Sphere;
    b.radius = 0.5f;
    b.mass = 3.0f;
    // At 25 units a second the ball covers 0.5 units in one step, so contacts are sought along its
    // path and not just at the step ends.
    b.detectionMode = BodyDetectionMode::Continuous;
    b.position = lying + Vector3{-4.0f, 0.0f, 0.0f};
    PhysicsBody* ball = stage.world.CreateBody(b);
    ball->AddVelocityChange({25.0f, 0.0f, 0.0f});
    // 25 steps carry an unhindered ball 12.5 units, well over the 4 it starts away.
    stage.Run(0.5f);
    EXPECT_GT(Vector3::Distance(d->Position(), lying), 0.5f);
}

struct WakeCase {
    // Serves as the test's name suffix and in the failure message, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    std::function<void(PhysicsBody&)> act;
};

class SettledWakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(SettledWakeTest, CallThatMovesABodyWakesIt) {
    DominoStage stage(1);
    PhysicsBody* d = stage.row.front();
    ASSERT_TRUE(d->IsSettled()); // settled by Prewarm
    Vector3 start = d->Position();
    // The only disturbance between the settled state and the run; if the call left the body
    // settled, it would stay at start.
    GetParam().act(*d);
    stage.Run(0.5f);
    EXPECT_GT(Vector3::Distance(d->Position(), start), 0.05f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SettledWakeTest,
    ::testing::Values(WakeCase{"velocity",
                               [](PhysicsBody& b) {
                                   b.SetVelocity({0.0f, 3.0f, 0.0f});
                               }},
                      WakeCase{"velocity_change",
                               [](PhysicsBody& b) {
                                   b.AddVelocityChange({0.0f, 3.0f, 0.0f});
                               }},
                      WakeCase{"force",
                               [](PhysicsBody& b) {
                                   // With the template's mass of 2 this is the same push as the
                                   // acceleration of 1000 in the next case.
                                   b.AddForce({0.0f, 2000.0f, 0.0f});
                               }},
                      WakeCase{"acceleration",
                               [](PhysicsBody& b) {
                                   b.AddAcceleration({0.0f, 1000.0f, 0.0f});
                               }},
                      WakeCase{"explosion",
                               [](PhysicsBody& b) {
                                   // The centre of the blast is 0.6 below the body's centre, just
                                   // under its base at 0.5, so the push is upwards.
                                   b.AddExplosionForce(3000.0f, b.Position() + Vector3{0, -0.6f, 0}, 20.0f);
                               }},
                      WakeCase{"gravity",
                               [](PhysicsBody& b) {
                                   // Touches the world, not the body: bodies settled under the old
                                   // gravity must wake too.
                                   b.World().SetGravity({9.81f, 0.0f, 0.0f});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DominoChainTest, DominoLyingOnASettledOneFallsWhenItsSupportIsRemoved) {
    DominoStage stage(2);
    stage.Tip(stage.row[0]);
    stage.Run(5.0f);
    ASSERT_EQ(stage.Down(), 2);
    ASSERT_TRUE(stage.row[0]->IsSettled());
    float leaning = stage.row[0]->Position().y;
    // The leaning domino gets no call of its own; it has to wake because the body it rests on is
    // gone.
    stage.row[1]->SetEnabled(false);
    stage.Run(2.0f);
    EXPECT_LT(stage.row[0]->Position().y, leaning - 0.1f);
}

TEST(DominoChainTest, EventsComeInTheSameOrderEveryRun) {
    // Builds a fresh stage on each call, so the two logs come from separate worlds with identical
    // input.
    auto record = [] {
        DominoStage stage(12);
        stage.Tip(stage.row.front());
        std::vector<std::uint64_t> log;
        for (int i = 0; i < 250; ++i) {
            stage.world.Step(STEP);
            // Packs an event into one number: a's sequence from bit 40, b's from bit 8, the type
            // in the low 8 bits. Sequences 2 and 3 with type 1 give (2 << 40) + (3 << 8) + 1.
            // Comparing the logs thus checks the bodies, the type and the order together.
            for (const ContactEvent& e : stage.world.Events())
                log.push_back((std::uint64_t(stage.world.Find(e.a)->Sequence()) << 40) |
                              (std::uint64_t(stage.world.Find(e.b)->Sequence()) << 8) |
                              std::uint64_t(e.type));
        }
        return log;
    };
    std::vector<std::uint64_t> first = record();
    // Two empty logs would be equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, record());
}

} // namespace
