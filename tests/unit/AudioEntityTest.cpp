/*
 * Exercises pooled voices from spawning to return. Create copies a Set into a voice's source and
 * starts it; a one-shot goes back by itself after its clip length plus a margin, a looping voice
 * only through Dispose. The tests move time by rig.Frames and rig.Seconds, in steps of 1/64 s, so
 * expected moments can be counted in frames. Every rig already has the music playing, which is why
 * active counts are one higher than the voices a test creates.
 */
#include "support/SoundRig.h"

#include <gtest/gtest.h>

namespace {
using Sound::AudioEntity;
using Sound::SoundPool;
using TestSupport::SilentClip;
using TestSupport::SoundRig;

TEST(AudioEntityTest, PoolPreparesItsVoicesUnderAudioPool) {
    SoundRig rig;
    ASSERT_NE(rig.pool.Group(), nullptr); // the music voice made the pool
    EXPECT_EQ(rig.pool.Group()->Name(), "AudioPool");
    EXPECT_EQ(rig.pool.Group()->ChildCount(), SoundPool::INITIAL_SIZE);
    EXPECT_EQ(rig.pool.TotalCount(), 120);
    EXPECT_EQ(rig.pool.ActiveCount(), 1); // the music
    for (auto* child : rig.pool.Group()->Children())
        EXPECT_NE(child->GetComponent<AudioEntity>(), nullptr);
}

TEST(AudioEntityTest, SpawnCopiesTheSetIntoTheSourceAndPlays) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("tone", 0.5f);
    AudioEntity::Set set;
    set.Clip = &clip;
    set.Position = {1.0f, 2.0f, 3.0f};
    set.Pan = -0.5f;
    set.Volume = 0.4f;
    set.Priority = 90;
    set.Pitch = 1.1f;
    AudioEntity& voice = rig.pool.Create(set);

    EXPECT_TRUE(voice.IsSpawned());
    EXPECT_TRUE(voice.Object().ActiveSelf());
    EXPECT_EQ(voice.GetTransform().Position().x, 1.0f);
    EXPECT_EQ(voice.GetTransform().Position().z, 3.0f);
    EXPECT_EQ(voice.source.Clip(), &clip);
    EXPECT_FLOAT_EQ(voice.source.Pan(), -0.5f);
    EXPECT_FLOAT_EQ(voice.source.Volume(), 0.4f);
    EXPECT_EQ(voice.source.Priority(), 90);
    EXPECT_FLOAT_EQ(voice.source.Pitch(), 1.1f);
    // Onetime was left at its default of true, and a one-shot must not loop.
    EXPECT_FALSE(voice.source.Loop());
    EXPECT_TRUE(voice.source.IsPlaying());
}

TEST(AudioEntityTest, DefaultSetIsACentredFullOneShotOfLeastImportance) {
    const AudioEntity::Set set{};
    EXPECT_EQ(set.Clip, nullptr);
    EXPECT_EQ(set.Position.x, 0.0f);
    EXPECT_EQ(set.Pan, 0.0f);
    EXPECT_EQ(set.Volume, 1.0f);
    EXPECT_EQ(set.Priority, 255);
    EXPECT_EQ(set.Pitch, 1.0f);
    EXPECT_TRUE(set.Onetime);
}

TEST(AudioEntityTest, OneShotReturnsOnceClipLengthAndMarginHavePassed) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("half", 0.5f);
    AudioEntity& voice = rig.pool.Create(AudioEntity::Set{&clip});
    int stops = 0;
    voice.OnStop.Subscribe([&] { ++stops; });
    // Moved off centre on purpose, so that the pan of 0 checked after the return shows a real
    // reset.
    voice.source.SetPan(0.7f);

    // 0.5 s + 0.2 s = 44.8 frames of 1/64 s: still out after 44, back after 45.
    rig.Frames(44);
    EXPECT_TRUE(voice.IsSpawned());
    EXPECT_EQ(stops, 0);
    rig.Frames(1);
    EXPECT_FALSE(voice.IsSpawned());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(voice.Object().ActiveSelf());
    EXPECT_EQ(voice.Object().Parent(), rig.pool.Group());
    EXPECT_EQ(rig.pool.ActiveCount(), 1);
    // Left neutral for its next use, and no longer holding a mixer voice.
    EXPECT_EQ(voice.source.Pan(), 0.0f);
    EXPECT_EQ(voice.source.Volume(), 1.0f);
    // The mixer holds a voice still at pitch 0, so a parked voice depends on the next Create to
    // copy in a pitch.
    EXPECT_EQ(voice.source.Pitch(), 0.0f);
    EXPECT_FALSE(voice.source.IsPlaying());
    EXPECT_EQ(rig.device.Mixer().BusyVoices(), 1); // the music
}

TEST(AudioEntityTest, LoopingVoiceStaysUntilDisposed) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("loop", 0.25f);
    AudioEntity::Set set{&clip};
    set.Onetime = false;
    AudioEntity& voice = rig.pool.Create(set);
    EXPECT_TRUE(voice.source.Loop());
    // Eight times round the clip, and far beyond the 0.45 s after which a one-shot of this length
    // would be back.
    rig.Seconds(2.0f);
    EXPECT_TRUE(voice.IsSpawned());
    EXPECT_TRUE(voice.source.IsPlaying());

    int stops = 0;
    voice.OnStop.Subscribe([&] { ++stops; });
    voice.Dispose();
    voice.Dispose(); // a second return is harmless and does not park the voice twice
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(voice.IsSpawned());
    // 120 voices less the music. Parking the voice twice would give 120 and let two later callers
    // share one voice.
    EXPECT_EQ(rig.pool.FreeCount(), 119);
}

TEST(AudioEntityTest, CounterFallsWhenTheVoiceReturns) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("tick", 0.1f);
    int counter = 1;
    // The voice only takes one off at its return, so the caller counts it in beforehand; here the
    // counter starts at 1. It is held by reference and must outlive the voice's use. The return is
    // due at 0.1 + 0.2 = 0.3 s, between the checks at 0.25 s and about 0.35 s.
    rig.pool.Create(AudioEntity::Set{&clip}).CountIn(counter);
    rig.Seconds(0.25f);
    EXPECT_EQ(counter, 1);
    rig.Seconds(0.1f);
    EXPECT_EQ(counter, 0);
    rig.Seconds(1.0f);
    EXPECT_EQ(counter, 0); // once only
}

TEST(AudioEntityTest, VoiceWithoutClipReturnsAfterTheMargin) {
    SoundRig rig;
    AudioEntity& voice = rig.pool.Create(AudioEntity::Set{});
    EXPECT_FALSE(voice.source.IsPlaying());
    // Without a clip only the 0.2 s margin counts, which is 12.8 frames; 0.25 s is 16.
    rig.Seconds(0.25f);
    EXPECT_FALSE(voice.IsSpawned());
}

TEST(AudioEntityTest, PoolGrowsBeyondItsInitialVoices) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("many", 0.5f);
    for (int i = 0; i < 130; ++i)
        rig.pool.Create(AudioEntity::Set{&clip});
    EXPECT_EQ(rig.pool.ActiveCount(), 131);
    EXPECT_EQ(rig.pool.TotalCount(), 131);
    // The mixer has 32 voices; the rest were refused or stolen, and nothing breaks.
    EXPECT_LE(rig.device.Mixer().BusyVoices(), 32);
    // Voices the mixer refused come back as well, so the return has to run on the clip's length
    // (0.5 + 0.2 = 0.7 s) and not wait for the mixer to report an end.
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.pool.ActiveCount(), 1);
}

TEST(AudioEntityTest, FadesMoveTheVolumeLinearlyAndPauseAtSilence) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("bed", 10.0f);
    AudioEntity::Set set{&clip};
    set.Onetime = false;
    set.Volume = 0.8f;
    AudioEntity& voice = rig.pool.Create(set);

    // The fade falls from 0.8 to 0 over 64 frames, so it stands at 0.4 after 32. The source keeps
    // playing until silence is reached and is paused only then.
    voice.Pause(1.0f);
    EXPECT_TRUE(voice.IsFading());
    rig.Frames(32);
    EXPECT_NEAR(voice.source.Volume(), 0.4f, 1e-5f);
    EXPECT_TRUE(voice.source.IsPlaying());
    rig.Frames(32);
    // Compared exactly: the last step must land on the target itself, not on a sum of small steps
    // close to it.
    EXPECT_EQ(voice.source.Volume(), 0.0f);
    EXPECT_TRUE(voice.source.IsPaused());
    EXPECT_FALSE(voice.IsFading());

    // Back in: the paused source starts again and rises to the voice's own volume.
    voice.Play(2.0f);
    EXPECT_TRUE(voice.source.IsPlaying());
    rig.Frames(64);
    EXPECT_NEAR(voice.source.Volume(), 0.4f, 1e-5f);
    rig.Frames(64);
    EXPECT_EQ(voice.source.Volume(), 0.8f);

    voice.SetVolume(0.3f);
    EXPECT_EQ(voice.source.Volume(), 0.3f);
    voice.SetVolume(0.5f, 0.5f);
    rig.Frames(32);
    EXPECT_EQ(voice.source.Volume(), 0.5f);
    // SetVolume moves the source but leaves the voice's own volume at the 0.8 from its Set, which
    // is the level Play fades up to.
    EXPECT_EQ(voice.OwnVolume(), 0.8f);
}

TEST(AudioEntityTest, ReturnStopsARunningFade) {
    SoundRig rig;
    const Platform::AudioClip clip = SilentClip("bed", 10.0f);
    AudioEntity::Set set{&clip};
    set.Onetime = false;
    AudioEntity& voice = rig.pool.Create(set);
    voice.SetVolume(0.0f, 1.0f);
    rig.Frames(10);
    voice.Dispose();
    EXPECT_FALSE(voice.IsFading());
    // The fade had 54 of its 64 frames left. If it went on after the return, it would pull the
    // parked voice's volume down to 0.
    rig.Seconds(1.0f);
    EXPECT_EQ(voice.source.Volume(), 1.0f);
}

} // namespace
