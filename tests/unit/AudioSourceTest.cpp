/*
 * Checks how a source plays a clip through a mixer's voices: start, pause, restart, end, settings,
 * priority and handover. Tests about time step a device with no real output by sixtieths of a
 * second and read the source's position, while tests about loudness render the mixer one sample
 * frame at a time and read the left channel. The mixer's count of busy voices shows whether a
 * sound was freed or doubled. A source is given its clip by address, so the clips are declared
 * before the sources and outlive them.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Builds a mono clip in which each sample has the same value, so a rendered level depends on
// volume and pan alone and not on the position. The sample count is seconds times rate: 0.5 s at
// 48000 gives 24000 samples.
AudioClip Constant(float value, float seconds, int rate = 48000) {
    return AudioClip::FromSamples(
        "clip", 1, rate,
        std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), value));
}

// Renders one stereo frame, two floats with the left one first. Each call also moves playing
// sounds on by that frame, so it is not a pure read.
float LeftSample(AudioMixer& mixer) {
    float out[2] = {};
    mixer.Render(out, 1);
    return out[0];
}

TEST(AudioSource, AOneShotPlaysForItsLengthOnTheNullDevice) {
    NullAudioDevice device;
    const AudioClip clip = Constant(0.5f, 0.5f);
    AudioSource source(device.Mixer());
    source.SetClip(&clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);

    // The clip lasts 0.5 s, which is 30 frames of 1/60 s. After 29 it must still play, at about
    // 0.483 s; the thirtieth ends it and puts the time back to 0.
    for (int i = 0; i < 29; ++i)
        device.Update(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 29 * FRAME, 1e-4f);
    device.Update(FRAME);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST(AudioSource, PlayResumesAPausedSoundAndRestartsAPlayingOne) {
    NullAudioDevice device;
    const AudioClip clip = Constant(0.5f, 1.0f);
    AudioSource source(device.Mixer());
    source.SetClip(&clip);
    source.Play();
    for (int i = 0; i < 12; ++i)
        device.Update(FRAME);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // These 120 frames are 2 s, twice the clip's length, so a pause that let time run on would end
    // the sound. The position must stay at 12 / 60 = 0.2 s.
    for (int i = 0; i < 120; ++i)
        device.Update(FRAME);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    device.Update(FRAME);
    EXPECT_NEAR(source.Time(), 0.2f + FRAME, 1e-4f);

    // The source is playing now, so this call starts over: one frame later the time is 1/60 s, not
    // 0.2 s plus two frames. The restart must also leave one busy voice, not two.
    source.Play();
    device.Update(FRAME);
    EXPECT_NEAR(source.Time(), FRAME, 1e-4f);
    EXPECT_EQ(device.Mixer().BusyVoices(), 1);
}

TEST(AudioSource, SettingsApplyWhilePlayingAndCarryIntoTheNextPlay) {
    AudioMixer mixer(48000);
    const AudioClip clip = Constant(0.8f, 1.0f);
    AudioSource source(mixer);
    source.SetClip(&clip);
    source.SetPan(-1.0f);
    source.SetVolume(0.5f);
    source.Play();
    // With the pan fully left, the left channel gets the sample times the volume: 0.8 * 0.5 = 0.4.
    // At volume 0.25 it is 0.2, and with the pan fully right it is 0.
    EXPECT_FLOAT_EQ(LeftSample(mixer), 0.4f);
    source.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(LeftSample(mixer), 0.2f);
    source.SetPan(1.0f);
    EXPECT_FLOAT_EQ(LeftSample(mixer), 0.0f);
    source.Stop();
    // Set while nothing plays, so the source itself has to keep the value for the next start. The
    // volume of 0.25 also survives the stop, which gives 0.2 again.
    source.SetPan(-1.0f);
    source.Play();
    EXPECT_FLOAT_EQ(LeftSample(mixer), 0.2f);
}

TEST(AudioSource, SettersClampToTheirRanges) {
    AudioMixer mixer(48000);
    AudioSource source(mixer);
    source.SetVolume(3.0f);
    source.SetPan(-7.0f);
    source.SetPitch(-1.0f);
    source.SetPriority(1000);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(source.Pan(), -1.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.0f);
    EXPECT_EQ(source.Priority(), 256);
    source.SetPriority(-5);
    EXPECT_EQ(source.Priority(), 0);
}

TEST(AudioSource, ALoopingSourceOutlivesItsClipLength) {
    NullAudioDevice device;
    const AudioClip clip = Constant(0.5f, 0.1f);
    AudioSource source(device.Mixer());
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    // 600 frames are 10 s, a hundred times the 0.1 s clip. The time wraps at the clip's end
    // instead of adding up, so it stays below the length.
    for (int i = 0; i < 600; ++i)
        device.Update(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.Time(), clip.Length());
}

// The mixer has a single voice, so the second start must either take it or be refused. A lower
// number is more important: 255 cannot displace 0.
TEST(AudioSource, TheLessImportantOfTwoSourcesIsRefusedWhenOneVoiceIsLeft) {
    AudioMixer mixer(48000, 1);
    const AudioClip clip = Constant(0.5f, 1.0f);
    AudioSource music(mixer);
    AudioSource effect(mixer);
    music.SetClip(&clip);
    music.SetPriority(0);
    effect.SetClip(&clip);
    effect.SetPriority(255);
    music.Play();
    effect.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(effect.IsPlaying());
    effect.SetPriority(0); // equal now: the older sound gives way
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_FALSE(music.IsPlaying());
}

TEST(AudioSource, ReturningToAPoolWithPitchZeroIsHarmless) {
    NullAudioDevice device;
    const AudioClip clip = Constant(0.5f, 0.1f);
    AudioSource source(device.Mixer());
    source.SetClip(&clip);
    source.Play();
    for (int i = 0; i < 30; ++i)
        device.Update(FRAME); // past the clip's end
    // The 0.1 s clip ended after about 6 of the 30 frames, so these setters act on a source with
    // no sound. They must neither fail nor bring a voice back.
    source.SetPan(0.0f);
    source.SetVolume(1.0f);
    source.SetPitch(0.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.Mixer().BusyVoices(), 0);

    // Handed out again: plays with the pitch it is given.
    source.SetPitch(1.0f);
    source.Play();
    device.Update(FRAME);
    EXPECT_NEAR(source.Time(), FRAME, 1e-4f);
}

TEST(AudioSource, WithoutAClipNothingPlays) {
    AudioMixer mixer(48000);
    AudioSource source(mixer);
    source.Play();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(mixer.BusyVoices(), 0);
}

TEST(AudioSource, ChangingTheClipOrDestroyingTheSourceStopsItsSound) {
    AudioMixer mixer(48000);
    const AudioClip a = Constant(0.5f, 1.0f);
    const AudioClip b = Constant(0.5f, 1.0f);
    {
        AudioSource source(mixer);
        source.SetClip(&a);
        source.Play();
        // Setting the clip it already has leaves the sound running. The other clip has the same
        // name and samples, yet setting it stops the sound, so it is the object that counts and
        // not its content.
        source.SetClip(&a);
        EXPECT_TRUE(source.IsPlaying());
        source.SetClip(&b);
        EXPECT_FALSE(source.IsPlaying());
        // Left playing on purpose: the end of the block destroys the source, which must give its
        // voice back.
        source.Play();
        EXPECT_EQ(mixer.BusyVoices(), 1);
    }
    EXPECT_EQ(mixer.BusyVoices(), 0);
}

TEST(AudioSource, MovingHandsTheSoundOver) {
    AudioMixer mixer(48000);
    const AudioClip clip = Constant(0.5f, 1.0f);
    AudioSource first(mixer);
    first.SetClip(&clip);
    first.Play();
    // Both kinds of move are covered, construction here and assignment onto an idle source below.
    // The sound goes on without a restart call, and a single voice stays busy at the end.
    AudioSource second(std::move(first));
    EXPECT_TRUE(second.IsPlaying());
    AudioSource third(mixer);
    third = std::move(second);
    EXPECT_TRUE(third.IsPlaying());
    EXPECT_EQ(mixer.BusyVoices(), 1);
}

} // namespace
} // namespace Platform
