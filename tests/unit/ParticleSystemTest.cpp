/*
 * Runs a particle component through whole engine frames of 1/60 s and checks how many particles
 * live after a known stretch of time. Each test builds its own Engine, so no particles or seeds
 * carry over between tests. Time moves only through RunFrame, which makes every expected count a
 * product of frames, rate and lifetime. Settings come from Burst20 where only bursts should count,
 * or from the defaults with a few fields changed.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A rate of zero leaves bursts as the only source, and equal lifetime limits remove the random
// spread, so exact counts can be expected.
ParticleSystem::Settings Burst20() {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = false;
    s.rateOverTime = 0.0f;
    s.startLifetimeMin = s.startLifetimeMax = 0.5f;
    return s;
}

void RunFrames(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.RunFrame(1.0f / 60.0f);
}

TEST(ParticleSystemTest, BurstSpawnsItsCountAndTheyDieAfterTheirLifetime) {
    Engine e;
    auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(Burst20());
    ps.AddBurst({0.0f, 20});
    RunFrames(e, 1);
    EXPECT_EQ(ps.ParticleCount(), 20);
    RunFrames(e, 35); // 0.6 s: past the 0.5 s lifetime
    EXPECT_EQ(ps.ParticleCount(), 0);
    RunFrames(e, 30); // the 1 s cycle ends, nothing loops
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystemTest, RateEmitsAboutRateTimesSeconds) {
    Engine e;
    ParticleSystem::Settings s;
    s.rateOverTime = 30.0f;
    s.startLifetimeMin = s.startLifetimeMax = 10.0f;
    auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(s);
    RunFrames(e, 60);
    // 60 frames are 1 s, and 30 per second gives 30; the 10 s lifetime means none has died yet,
    // and the slack of 1 absorbs rounding in the summed frame times.
    EXPECT_NEAR(ps.ParticleCount(), 30, 1);
}

TEST(ParticleSystemTest, StopEndsEmissionButLetsTheLivingFinish) {
    Engine e;
    ParticleSystem::Settings s;
    s.rateOverTime = 60.0f;
    s.startLifetimeMin = s.startLifetimeMax = 0.5f;
    auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(s);
    RunFrames(e, 20);
    // 20 frames are a third of a second, shorter than the 0.5 s lifetime, so about 20 particles
    // are alive and none has expired.
    const int alive = ps.ParticleCount();
    ASSERT_GT(alive, 0);
    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    RunFrames(e, 1);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_LE(ps.ParticleCount(), alive);
    // With the frame above this makes 41 frames, about 0.68 s after Stop, so even the last
    // particle born has outlived its 0.5 s.
    RunFrames(e, 40);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystemTest, ClearRestartAndMaximum) {
    Engine e;
    auto s = Burst20();
    s.maxParticles = 12;
    auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(s);
    ps.AddBurst({0.0f, 20});
    RunFrames(e, 1);
    // The burst asks for 20 but the cap of 12 wins.
    EXPECT_EQ(ps.ParticleCount(), 12);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    RunFrames(e, 70);
    EXPECT_FALSE(ps.IsPlaying());
    // The burst is not added again: Restart has to replay the one already registered, under the
    // same cap.
    ps.Restart();
    RunFrames(e, 1);
    EXPECT_EQ(ps.ParticleCount(), 12);
}

TEST(ParticleSystemTest, PlaybackSpeedScalesTime) {
    Engine e;
    auto s = Burst20();
    s.startLifetimeMin = s.startLifetimeMax = 1.0f;
    auto& fast = e.CreateObject("fast").AddComponent<ParticleSystem>(s);
    auto& slow = e.CreateObject("slow").AddComponent<ParticleSystem>(s);
    fast.AddBurst({0.0f, 5});
    slow.AddBurst({0.0f, 5});
    fast.SetPlaybackSpeed(15.0f);
    RunFrames(e, 6); // 0.1 s of frames: 1.5 s for the fast one
    EXPECT_EQ(fast.ParticleCount(), 0);
    EXPECT_EQ(slow.ParticleCount(), 5);
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto bounds = [](std::uint64_t seed) {
        // The seed belongs to the engine, so equal engines must give equal particles without any
        // seed on the component.
        Engine::Settings es;
        es.seed = seed;
        Engine e(es);
        ParticleSystem::Settings s;
        s.shape = ParticleSystem::Shape::Sphere;
        s.gravityModifier = 1.0f;
        auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(s);
        for (int i = 0; i < 30; ++i)
            e.RunFrame(1.0f / 60.0f);
        return ps.Bounds();
    };
    const Bounds a = bounds(7), b = bounds(7), c = bounds(8);
    EXPECT_EQ(a.center, b.center);
    EXPECT_EQ(a.extents, b.extents);
    EXPECT_FALSE(a.center == c.center);
}

TEST(ParticleSystemTest, BadSettingsDoNotCrash) {
    Engine e;
    ParticleSystem::Settings s;
    s.maxParticles = -5;
    s.duration = 0.0f;
    s.looping = true;
    auto& ps = e.CreateObject("fx").AddComponent<ParticleSystem>(s);
    // Two more bursts than the limit are offered, so the overflow path runs as well.
    for (int i = 0; i < ParticleSystem::MAX_BURSTS + 2; ++i)
        ps.AddBurst({0.0f, 3});
    RunFrames(e, 3);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.SetPlaybackSpeed(-1.0f);
    EXPECT_EQ(ps.PlaybackSpeed(), 0.0f);
}

} // namespace
