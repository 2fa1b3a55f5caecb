/*
 * Drives the mixer by hand, without a sound device, and compares its output with worked-out
 * samples. Play gives a handle, later calls change the voice through it, and Render or Advance
 * moves time on by output frames. Commands wait in a queue of limited size until the mixer next
 * runs, while queries such as IsPlaying already reflect them. Output is interleaved stereo, so
 * frame f has its left sample at 2 * f and its right one just after it. Many tests pan hard left,
 * where the left sample is simply the clip's value times the volume.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {

constexpr int RATE = 48000;

AudioClip Constant(float value, std::size_t frames, int channels = 1, int rate = RATE) {
    // Samples are interleaved, so a clip needs one float per channel for every frame.
    return AudioClip::FromSamples("constant", channels, rate,
                                  std::vector<float>(frames * static_cast<std::size_t>(channels), value));
}

// Rises from 0 towards a half: under the limiter's ceiling at any volume.
AudioClip Ramp(std::size_t frames) {
    // Every frame has its own value, so an output sample tells which frame was read: in a ramp of
    // 100 frames, 0.245 can only be frame 49.
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::FromSamples("ramp", 1, RATE, samples);
}

std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames, 123.0f); // garbage the mixer must overwrite
    mixer.Render(out.data(), frames);
    return out;
}

// A lower number is more important: 0 outranks everything and 256 is the least important used
// here.
AudioVoiceSettings WithPriority(int priority) {
    AudioVoiceSettings s;
    s.priority = priority;
    return s;
}

// At pan -1 the left gain is cos(0) = 1 and the right is sin(0) = 0. At the centre a mono clip
// would come out scaled by about 0.707 on both sides.
AudioVoiceSettings HardLeft(float volume = 1.0f) {
    AudioVoiceSettings s;
    s.pan = -1.0f;
    s.volume = volume;
    return s;
}

// --- voice stealing ---

TEST(AudioMixer, WhenVoicesRunOutTheLeastImportantGoesFirst) {
    struct Case {
        const char* what;
        std::vector<int> playing; // priorities, in the order started
        int incoming;
        int dropped; // index into playing; -1 when the incoming sound is refused
    };
    // The victim is the voice with the highest priority number, and the oldest of those when
    // several share it: with 50, 200, 200 playing, index 1 goes. The incoming sound wins a tie, so
    // 30 gets in against 30, 20, 10, while 31 is refused against 10, 20, 30.
    const Case cases[] = {
        {"more important steals the least important", {100, 200, 50}, 150, 1},
        {"most important of all steals the least important", {100, 200, 50}, 0, 1},
        {"less important than all is refused", {10, 20, 30}, 31, -1},
        {"least possible importance is refused", {256, 255, 256}, 256, 0},
        {"equal to the least important steals it", {30, 20, 10}, 30, 0},
        {"equal priorities: the oldest goes", {100, 100, 100}, 100, 0},
        {"oldest among the least important only", {50, 200, 200}, 200, 1},
        {"oldest among the least important, started last and first", {200, 50, 200}, 100, 0},
    };
    const AudioClip clip = Constant(0.1f, 4800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit equals the number of voices playing, so the next Play has to steal one or be
        // refused.
        AudioMixer mixer(RATE, static_cast<int>(c.playing.size()));
        std::vector<AudioVoiceHandle> voices;
        for (int p : c.playing)
            voices.push_back(mixer.Play(clip, WithPriority(p)));
        Render(mixer, 64);

        const AudioVoiceHandle incoming = mixer.Play(clip, WithPriority(c.incoming));
        EXPECT_EQ(incoming.Valid(), c.dropped >= 0);
        EXPECT_EQ(mixer.IsPlaying(incoming), c.dropped >= 0);
        for (std::size_t i = 0; i < voices.size(); ++i)
            EXPECT_EQ(mixer.IsPlaying(voices[i]), static_cast<int>(i) != c.dropped) << "voice " << i;
        // A steal swaps one voice for another and a refusal changes nothing, so the count stays
        // the same either way.
        EXPECT_EQ(mixer.BusyVoices(), static_cast<int>(c.playing.size()));
    }
}

TEST(AudioMixer, RepeatedStealingAmongEqualsWalksFromOldestToNewest) {
    const AudioClip clip = Constant(0.1f, 4800);
    AudioMixer mixer(RATE, 3);
    const auto a = mixer.Play(clip, WithPriority(100));
    const auto b = mixer.Play(clip, WithPriority(100));
    const auto c = mixer.Play(clip, WithPriority(100));
    // d takes over a's place but counts as the newest, so the next victim is b and not d. Age must
    // follow the order of the Play calls, not the position of the slot. No Render runs in between,
    // so the choice is made within Play itself.
    const auto d = mixer.Play(clip, WithPriority(100));
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    const auto e = mixer.Play(clip, WithPriority(100));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(c) && mixer.IsPlaying(d) && mixer.IsPlaying(e));
}

TEST(AudioMixer, AStolenVoiceSoundsTheNewClipAndIgnoresItsOldHandle) {
    const AudioClip quiet = Constant(0.25f, 4800);
    const AudioClip loud = Constant(0.5f, 4800);
    AudioMixer mixer(RATE, 1);
    const auto old = mixer.Play(quiet, HardLeft());
    EXPECT_FLOAT_EQ(Render(mixer, 16)[0], 0.25f);

    AudioVoiceSettings important = HardLeft();
    important.priority = 0;
    const auto now = mixer.Play(loud, important);
    ASSERT_TRUE(now.Valid());
    // Both handles name the same slot, so the slot alone cannot tell them apart. Calls through the
    // old handle must be recognised as stale and dropped, or its owner would silence someone
    // else's sound.
    EXPECT_EQ(now.slot, old.slot);
    mixer.SetVolume(old, 0.0f); // stale: must not touch the new sound
    mixer.Pause(old);
    mixer.Stop(old);
    const auto out = Render(mixer, 16);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(now));
    EXPECT_DOUBLE_EQ(mixer.Position(old), 0.0);
}

TEST(AudioMixer, FinishedAndStoppedVoicesAreFreeForAnyPriority) {
    const AudioClip shortClip = Constant(0.1f, 10);
    const AudioClip longClip = Constant(0.1f, 4800);
    AudioMixer mixer(RATE, 2);
    const auto finished = mixer.Play(shortClip, WithPriority(0));
    const auto stopped = mixer.Play(longClip, WithPriority(0));
    // 20 frames take the 10-frame clip past its end, which frees its voice without a Stop.
    Render(mixer, 20);
    mixer.Stop(stopped);
    EXPECT_FALSE(mixer.IsPlaying(finished));
    EXPECT_EQ(mixer.BusyVoices(), 0);
    // Both voices were held at priority 0, yet the least important sound gets them: priority
    // counts only when no voice is free.
    EXPECT_TRUE(mixer.Play(longClip, WithPriority(256)).Valid());
    EXPECT_TRUE(mixer.Play(longClip, WithPriority(256)).Valid());
}

TEST(AudioMixer, PausedVoicesKeepTheirVoice) {
    const AudioClip clip = Constant(0.1f, 4800);
    AudioMixer mixer(RATE, 1);
    const auto music = mixer.Play(clip, WithPriority(0));
    mixer.Pause(music);
    Render(mixer, 16);
    // A paused voice still competes with its own priority. If pausing gave the voice up, any
    // passing sound could take the place of paused music.
    EXPECT_FALSE(mixer.Play(clip, WithPriority(200)).Valid());
    EXPECT_TRUE(mixer.IsPaused(music));
}

TEST(AudioMixer, DefaultsToThirtyTwoVoices) {
    const AudioClip clip = Constant(0.0f, 4800);
    AudioMixer mixer(RATE);
    EXPECT_EQ(mixer.VoiceLimit(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(mixer.Play(clip, WithPriority(100)).Valid());
    // Priority 101 is less important than the 100 of all the others. Another 100 would have stolen
    // the oldest voice instead of being refused.
    EXPECT_FALSE(mixer.Play(clip, WithPriority(101)).Valid());
    EXPECT_EQ(mixer.BusyVoices(), 32);
}

// --- pan, volume, mixing ---

TEST(AudioMixer, PanIsConstantPowerForMonoClips) {
    const AudioClip clip = Constant(0.5f, 4800);
    for (float pan : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE("pan " + std::to_string(pan));
        AudioMixer mixer(RATE);
        AudioVoiceSettings s;
        s.pan = pan;
        mixer.Play(clip, s);
        const auto out = Render(mixer, 8);
        // Pan -1 to 1 maps to an angle from 0 to a quarter turn. At the centre both sides get 0.5
        // * 0.7071 = 0.354, and the squares of the two sides add up to 0.25 at any pan, which
        // keeps the loudness even. Samples 14 and 15 are the last of the eight frames.
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        EXPECT_NEAR(out[14], 0.5 * std::cos(angle), 1e-6);
        EXPECT_NEAR(out[15], 0.5 * std::sin(angle), 1e-6);
        EXPECT_NEAR(out[14] * out[14] + out[15] * out[15], 0.25, 1e-6);
    }
}

TEST(AudioMixer, HardPanSilencesTheOtherSideExactly) {
    const AudioClip clip = Constant(0.5f, 4800);
    AudioMixer mixer(RATE);
    AudioVoiceSettings left;
    left.pan = -1.0f;
    const auto voice = mixer.Play(clip, left);
    auto out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Compared exactly, because a sine or cosine worked out in floating point can leave a tiny
    // rest where zero is meant, and that must not leak into the silent side.
    EXPECT_EQ(out[1], 0.0f);
    mixer.SetPan(voice, 1.0f);
    out = Render(mixer, 4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

TEST(AudioMixer, PanBalancesStereoClipsAndLeavesThemUnchangedAtCentre) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    // A stereo clip uses the mono gains times the square root of two, capped at 1, so the centre
    // leaves both sides as they are. At pan -0.5 the right gain is 1.414 * sin(pi / 8) = 0.541,
    // giving -0.25 * 0.541 = -0.135, while the left would be 1.307 and is held at 1.
    const Case cases[] = {
        {0.0f, 0.5f, -0.25f},
        {-1.0f, 0.5f, 0.0f},
        {1.0f, 0.0f, -0.25f},
        {-0.5f, 0.5f, static_cast<float>(-0.25 * std::numbers::sqrt2 * std::sin(std::numbers::pi / 8))},
    };
    const AudioClip clip =
        AudioClip::FromSamples("stereo", 2, RATE, {0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f});
    for (const Case& c : cases) {
        SCOPED_TRACE("pan " + std::to_string(c.pan));
        AudioMixer mixer(RATE);
        AudioVoiceSettings s;
        s.pan = c.pan;
        mixer.Play(clip, s);
        const auto out = Render(mixer, 1);
        EXPECT_NEAR(out[0], c.left, 1e-6);
        EXPECT_NEAR(out[1], c.right, 1e-6);
    }
}

TEST(AudioMixer, VolumeScalesSamplesAndMasterVolumeScalesTheMix) {
    struct Case {
        float volume;
        float master;
    };
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.25f, 1.0f}, {0.0f, 1.0f},
                          {1.0f, 0.5f}, {0.5f, 0.2f}, {2.0f, 1.0f},  {-1.0f, 1.0f}};
    const AudioClip ramp = Ramp(64);
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " master " + std::to_string(c.master));
        AudioMixer mixer(RATE);
        mixer.SetMasterVolume(c.master);
        mixer.Play(ramp, HardLeft(c.volume));
        const auto out = Render(mixer, 64);
        // Volumes outside 0 to 1 are clamped: 2 plays like 1, and -1 is silent and does not turn
        // the wave upside down. Volume 0.5 with master 0.2 gives a gain of 0.1.
        const float gain = std::clamp(c.volume, 0.0f, 1.0f) * c.master;
        for (std::size_t f = 0; f < 64; f += 9)
            EXPECT_FLOAT_EQ(out[2 * f], ramp.Sample(f, 0) * gain) << f;
    }
}

TEST(AudioMixer, SettingsChangedWhilePlayingApplyFromTheNextRender) {
    const AudioClip clip = Constant(0.8f, 4800);
    AudioMixer mixer(RATE);
    const auto voice = mixer.Play(clip, HardLeft());
    // Index 6 is the left side of the fourth and last frame. The later changes build on each
    // other: 0.8, then 0.4 from the voice's volume, then 0.2 with the master as well.
    EXPECT_FLOAT_EQ(Render(mixer, 4)[6], 0.8f);
    mixer.SetVolume(voice, 0.5f);
    EXPECT_FLOAT_EQ(Render(mixer, 4)[6], 0.4f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Render(mixer, 4)[6], 0.2f);
}

TEST(AudioMixer, VoicesAddUpExactlyUnderTheCeiling) {
    const AudioClip a = Constant(0.5f, 4800);
    const AudioClip b = Constant(-0.25f, 4800);
    AudioMixer mixer(RATE);
    mixer.Play(a, HardLeft());
    mixer.Play(b, HardLeft());
    EXPECT_FLOAT_EQ(Render(mixer, 2)[0], 0.25f);
    mixer.Play(a, HardLeft());
    EXPECT_FLOAT_EQ(Render(mixer, 2)[0], 0.75f);
    // The sums, 0.5 - 0.25 = 0.25 and then 0.75, stay below the ceiling, so the limiter must not
    // have touched a single frame.
    EXPECT_EQ(mixer.LimitedFrames(), 0u);
}

// A sum over the ceiling is turned down, not cut off: the first frame over it sits at the ceiling, the
// shape of the wave is kept under a gain that comes back over the release time, and once the pile-up
// has gone the mix is exact again.
TEST(AudioMixer, ASumOverTheCeilingIsLimitedNotClipped) {
    // A tenth of a second, which is 44 whole cycles of the 440 Hz tone.
    constexpr std::size_t Frames = RATE / 10;
    std::vector<float> sine(Frames);
    for (std::size_t i = 0; i < Frames; ++i)
        sine[i] = 0.6f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / RATE));
    const AudioClip tone = AudioClip::FromSamples("tone", 1, RATE, sine);
    AudioMixer mixer(RATE);
    for (int i = 0; i < 3; ++i) // 1.8 at the crests
        mixer.Play(tone, HardLeft());
    const auto out = Render(mixer, Frames);
    float peak = 0.0f;
    int atCeiling = 0;
    for (std::size_t f = 0; f < Frames; ++f) {
        peak = std::max(peak, std::fabs(out[2 * f]));
        if (std::fabs(out[2 * f]) >= AudioMixer::LIMITER_CEILING - 1e-6f) ++atCeiling;
    }
    EXPECT_LE(peak, AudioMixer::LIMITER_CEILING);
    // The lower bound catches a limiter that turns the mix down much further than it has to.
    EXPECT_GT(peak, AudioMixer::LIMITER_CEILING * 0.95f);
    // A clipped sine would sit flat on the ceiling for a third of every cycle.
    EXPECT_LT(atCeiling, static_cast<int>(Frames / 100)) << "flattened crests";
    EXPECT_GT(mixer.LimitedFrames(), 0u);

    // Quiet again: after the release, one voice plays exactly as it is.
    const AudioClip quiet = Constant(0.5f, 4 * RATE);
    // The three tones were exactly as long as the first Render, so from here on only this voice
    // sounds.
    mixer.Play(quiet, HardLeft());
    // Twenty release times give the gain room to come all the way back to 1. The quiet clip lasts
    // 4 s and has to outlast this wait, which matters if the release time is ever made longer.
    Render(mixer, static_cast<std::size_t>(AudioMixer::LIMITER_RELEASE_SECONDS * 20 * RATE));
    // LimitedFrames is a running total that still holds the frames of the pile-up, so the check is
    // that it stops rising, not that it is zero.
    const std::uint64_t limited = mixer.LimitedFrames();
    EXPECT_FLOAT_EQ(Render(mixer, 4)[2], 0.5f);
    EXPECT_EQ(mixer.LimitedFrames(), limited);
}

TEST(AudioMixer, SilenceWhenNothingPlays) {
    AudioMixer mixer(RATE);
    for (float v : Render(mixer, 256))
        ASSERT_EQ(v, 0.0f);
}

// --- pitch, length, loop ---

TEST(AudioMixer, PitchSetsHowLongAClipTakes) {
    struct Case {
        float pitch;
        int clipRate;
        std::size_t clipFrames;
        std::size_t framesToEnd; // output frames at the mixer's rate
    };
    // The length in output frames is clipFrames * RATE / clipRate / pitch. For 2400 frames at
    // 24000 Hz and pitch 2 that is 2400 * 2 / 2 = 2400.
    const Case cases[] = {
        {1.0f, RATE, 4800, 4800}, {2.0f, RATE, 4800, 2400},  {0.5f, RATE, 4800, 9600},
        {4.0f, RATE, 4800, 1200}, {1.0f, 24000, 2400, 4800}, {2.0f, 24000, 2400, 2400},
    };
    for (const Case& c : cases) {
        // Advance moves voices on without writing samples and must end a clip on the very same
        // frame as Render.
        for (bool rendered : {true, false}) {
            SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " clip at " + std::to_string(c.clipRate) +
                         (rendered ? " rendered" : " advanced"));
            const AudioClip clip = Constant(0.5f, c.clipFrames, 1, c.clipRate);
            AudioMixer mixer(RATE);
            AudioVoiceSettings s;
            s.pitch = c.pitch;
            const auto voice = mixer.Play(clip, s);
            std::vector<float> out(2 * c.framesToEnd);
            auto run = [&](std::size_t frames) {
                if (rendered)
                    mixer.Render(out.data(), frames);
                else
                    mixer.Advance(frames);
            };
            // Stopping one output frame short pins the end down exactly. At pitch 2 the voice has
            // read 4799... frames' worth only when a step is miscounted; here 2399 steps reach
            // clip frame 4798, one step of 2 before the end.
            run(c.framesToEnd - 1);
            EXPECT_TRUE(mixer.IsPlaying(voice));
            EXPECT_NEAR(mixer.Position(voice), clip.LengthSeconds() - c.pitch / static_cast<double>(RATE),
                        1e-3);
            run(1);
            EXPECT_FALSE(mixer.IsPlaying(voice));
            EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.0);
        }
    }
}

TEST(AudioMixer, PitchTwoReadsEveryOtherSample) {
    const AudioClip ramp = Ramp(100);
    AudioMixer mixer(RATE);
    AudioVoiceSettings s = HardLeft();
    s.pitch = 2.0f;
    mixer.Play(ramp, s);
    const auto out = Render(mixer, 60);
    // The 100-frame clip is used up after 50 output frames, and the other ten must be plain
    // silence.
    for (std::size_t f = 0; f < 50; ++f)
        ASSERT_FLOAT_EQ(out[2 * f], ramp.Sample(2 * f, 0)) << f;
    for (std::size_t f = 50; f < 60; ++f)
        ASSERT_EQ(out[2 * f], 0.0f) << f;
}

TEST(AudioMixer, HalfPitchInterpolatesBetweenSamples) {
    const AudioClip clip = AudioClip::FromSamples("two", 1, RATE, {0.0f, 0.8f, 0.0f});
    AudioMixer mixer(RATE);
    AudioVoiceSettings s = HardLeft();
    s.pitch = 0.5f;
    mixer.Play(clip, s);
    // The reading positions are 0, 0.5, 1 and 1.5, so every second output is the mean of two
    // neighbours: (0 + 0.8) / 2 = 0.4.
    const auto out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[4], 0.8f);
    EXPECT_FLOAT_EQ(out[6], 0.4f);
}

// A 16-bit PCM WAV file's bytes.
std::vector<std::uint8_t> WavBytes(int channels, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    const auto u16 = [&b](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    // WAV numbers are little-endian, so the low half goes first.
    const auto u32 = [&u16](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto id = [&b](const char* four) { b.insert(b.end(), four, four + 4); };
    const auto data = static_cast<std::uint32_t>(2 * samples.size());
    id("RIFF");
    // The RIFF size counts everything after its own field: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples. 400 samples are 800
    // bytes, giving 836.
    u32(36 + data);
    id("WAVE");
    id("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(RATE);
    // Bytes per second, followed by bytes per frame: two for each sample of each channel.
    u32(static_cast<std::uint32_t>(RATE * 2 * channels));
    u16(static_cast<std::uint32_t>(2 * channels));
    u16(16);
    id("data");
    u32(data);
    for (const std::int16_t v : samples)
        u16(static_cast<std::uint16_t>(v));
    return b;
}

// Clips read from files keep their 16-bit samples: through the mixer they sound as the same values in
// floats would, interpolation and panning included; a clip of its length alone is silent for that long.
TEST(AudioMixer, SixteenBitClipsSoundAsTheirValuesAndALengthAloneAsSilence) {
    std::vector<std::int16_t> pcm;
    // The values lie between -12000 and 18000 and so fit 16 bits. The i % 3 part adds jumps
    // between neighbours, which makes an interpolation error show.
    for (int i = 0; i < 400; ++i)
        pcm.push_back(
            static_cast<std::int16_t>(std::lround(12000.0 * std::sin(i * 0.37) + 3000.0 * (i % 3))));
    std::vector<float> floats;
    for (const std::int16_t v : pcm)
        floats.push_back(static_cast<float>(v) / 32768.0f);
    // The same 400 values serve as 400 mono frames or 200 stereo frames.
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        std::string error;
        const auto bytes = WavBytes(channels, pcm);
        const auto decoded = AudioClip::Decode("pcm", bytes, RATE, error);
        ASSERT_TRUE(decoded) << error;
        ASSERT_FALSE(decoded->Pcm().empty());
        const AudioClip reference = AudioClip::FromSamples("floats", channels, RATE, floats);
        AudioVoiceSettings s;
        // Most reads fall between two samples at this pitch. The clip ends after about 572 output
        // frames in mono and 286 in stereo, so the 700 rendered below also compare the silence
        // after the end.
        s.pitch = 0.7f;
        s.pan = 0.3f;
        s.volume = 0.8f;
        AudioMixer a(RATE);
        AudioMixer b(RATE);
        a.Play(*decoded, s);
        b.Play(reference, s);
        const auto heard = Render(a, 700);
        const auto expected = Render(b, 700);
        for (std::size_t i = 0; i < heard.size(); ++i)
            ASSERT_NEAR(heard[i], expected[i], 1e-6f) << "sample " << i;
    }

    // The process id keeps test runs that go on at the same time from using each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("krevolt-mixer-length-" + std::to_string(::getpid()) + ".wav");
    {
        const auto bytes = WavBytes(2, pcm);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto length = AudioClip::LoadLength(file, RATE);
    std::filesystem::remove(file);
    ASSERT_TRUE(length);
    ASSERT_EQ(length->Frames(), 200u);
    AudioMixer mixer(RATE);
    const AudioVoiceHandle voice = mixer.Play(*length, {});
    ASSERT_TRUE(voice.Valid());
    // 150 of the 200 frames pass in silence with the voice still busy; the 60 after that reach 210
    // and end it.
    const auto first = Render(mixer, 150);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    Render(mixer, 60);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "ran out after its 200 frames";
}

// A long clip (the music) is streamed from its file: it sounds exactly as the same file loaded whole,
// also on its second time round a loop, after the memory of what it played was handed back. A short
// one is loaded whole.
TEST(AudioMixer, AStreamedClipSoundsAsTheWholeFileAlsoRoundItsLoop) {
    // A stereo frame of 16-bit samples takes 4 bytes, so the first part alone fills STREAM_BYTES
    // and the extra frames put the file clearly over it.
    const std::size_t frames = AudioClip::STREAM_BYTES / 4 + 30000; // stereo, 16 bits
    std::vector<std::int16_t> pcm(2 * frames);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(9000.0 * std::sin(static_cast<double>(i) * 0.013)));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("krevolt-mixer-stream-" + std::to_string(::getpid()) + ".wav");
    const auto bytes = WavBytes(2, pcm);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto streamed = AudioClip::Open(file, RATE);
    const auto whole = AudioClip::Load(file, RATE);
    ASSERT_TRUE(streamed && whole);
    EXPECT_TRUE(streamed->Streamed());
    EXPECT_FALSE(whole->Streamed());
    EXPECT_EQ(streamed->Frames(), frames);
    EXPECT_EQ(streamed->SampleRate(), RATE);
    AudioVoiceSettings s;
    s.loop = true;
    s.pan = -0.2f;
    AudioMixer a(RATE);
    AudioMixer b(RATE);
    a.Play(*streamed, s);
    b.Play(*whole, s);
    // Blocks of a device's size, twice round the loop.
    for (std::size_t played = 0; played < 2 * frames + 4000; played += 1024) {
        const auto heard = Render(a, 1024);
        const auto expected = Render(b, 1024);
        ASSERT_EQ(heard, expected) << "at frame " << played;
    }
    std::filesystem::path shortFile = file;
    shortFile.replace_extension(".short.wav");
    {
        const std::vector<std::int16_t> shortPcm(2000, 100);
        const auto shortBytes = WavBytes(2, shortPcm);
        std::ofstream(shortFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(shortBytes.data()),
                   static_cast<std::streamsize>(shortBytes.size()));
    }
    const auto shortClip = AudioClip::Open(shortFile, RATE);
    std::filesystem::remove(shortFile);
    std::filesystem::remove(file); // the streamed clip keeps its mapping of it
    ASSERT_TRUE(shortClip);
    EXPECT_FALSE(shortClip->Streamed());
    EXPECT_EQ(shortClip->Frames(), 1000u);
}

TEST(AudioMixer, PitchZeroHoldsTheVoiceSilentWhereItIs) {
    const AudioClip clip = Constant(0.5f, 480);
    AudioMixer mixer(RATE);
    const auto voice = mixer.Play(clip, HardLeft());
    Render(mixer, 240);
    // The voice stops at frame 240 of 480. Pitch 0 makes the reading step zero, and the voice must
    // then give silence, not repeat the sample it stands on.
    mixer.SetPitch(voice, 0.0f);
    const double held = mixer.Position(voice);
    for (float v : Render(mixer, 48000))
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_DOUBLE_EQ(mixer.Position(voice), held);
    mixer.SetPitch(voice, 1.0f);
    // 240 frames were left: after 239 the voice still plays, and the single frame after that ends
    // it.
    EXPECT_FLOAT_EQ(Render(mixer, 239)[0], 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    Render(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, ALoopingClipKeepsPlayingUntilTheLoopIsCleared) {
    const AudioClip ramp = Ramp(100);
    AudioMixer mixer(RATE);
    AudioVoiceSettings s = HardLeft();
    s.loop = true;
    const auto voice = mixer.Play(ramp, s);
    const auto out = Render(mixer, 1050);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // Frame 1049 is ten whole rounds of 100 plus 49. The position then stands at 50, so with the
    // loop cleared 50 frames remain: 49 and a last one.
    EXPECT_FLOAT_EQ(out[2 * 1049], ramp.Sample(49, 0)); // wrapped ten times
    EXPECT_NEAR(mixer.Position(voice), 50.0 / RATE, 1e-9);

    mixer.SetLoop(voice, false);
    Render(mixer, 49);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    Render(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, LoopingWithAPitchLongerThanTheClipStaysInside) {
    const AudioClip clip = Constant(0.5f, 3);
    AudioMixer mixer(RATE);
    AudioVoiceSettings s = HardLeft();
    s.loop = true;
    // A step longer than the three-frame clip has to be wrapped back inside it however far it
    // jumps, or the mixer would read beyond the clip's samples.
    s.pitch = AudioMixer::MAX_PITCH;
    const auto voice = mixer.Play(clip, s);
    mixer.Advance(1001);
    for (float v : Render(mixer, 100))
        ASSERT_TRUE(v == 0.5f || v == 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_LT(mixer.Position(voice), clip.LengthSeconds());
}

// --- transport and queries ---

TEST(AudioMixer, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    const AudioClip ramp = Ramp(1000);
    AudioMixer mixer(RATE);
    const auto voice = mixer.Play(ramp, HardLeft());
    Render(mixer, 300);
    EXPECT_NEAR(mixer.Position(voice), 300.0 / RATE, 1e-9);
    mixer.Pause(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPaused(voice));
    for (float v : Render(mixer, 5000))
        ASSERT_EQ(v, 0.0f);
    EXPECT_NEAR(mixer.Position(voice), 300.0 / RATE, 1e-9);
    mixer.Resume(voice);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The ramp shows that no frame was skipped or played twice: the first sample after the pause
    // is frame 300, which is 0.15.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], ramp.Sample(300, 0));
}

TEST(AudioMixer, StopSilencesAndFreesTheVoice) {
    const AudioClip clip = Constant(0.5f, 4800);
    AudioMixer mixer(RATE, 1);
    const auto voice = mixer.Play(clip, {});
    Render(mixer, 10);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // A stopped voice is neither playing nor paused, so a caller cannot resume it by its old
    // handle.
    EXPECT_FALSE(mixer.IsPaused(voice));
    EXPECT_EQ(mixer.BusyVoices(), 0);
    for (float v : Render(mixer, 10))
        ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixer, ChangesBeforeTheFirstRenderAllLand) {
    const AudioClip clip = Constant(0.5f, 4800);
    AudioMixer mixer(RATE);
    const auto stopped = mixer.Play(clip, HardLeft());
    mixer.Stop(stopped);
    const auto quiet = mixer.Play(clip, HardLeft());
    mixer.SetVolume(quiet, 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(quiet));
    EXPECT_DOUBLE_EQ(mixer.Position(quiet), 0.0);
    // All the commands wait for this Render and must be applied in the order given: 0.5 * 0.5 =
    // 0.25. If the stopped voice still sounded, the sum would be 0.75.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.25f);
}

TEST(AudioMixer, BadInputIsHandledWithoutHarm) {
    const AudioClip empty = AudioClip::FromSamples("empty", 1, RATE, {});
    const AudioClip clip = Constant(0.5f, 4800);
    AudioMixer mixer(RATE, 2);
    EXPECT_FALSE(mixer.Play(empty, {}).Valid());

    AudioVoiceSettings nan;
    // One NaN gain would turn the whole mix into NaN. The voice is accepted but stays silent, and
    // the comparison with 0 below would fail for NaN too.
    nan.volume = std::nanf("");
    nan.pan = std::nanf("");
    nan.pitch = std::nanf("");
    nan.priority = -40;
    const auto voice = mixer.Play(clip, nan);
    ASSERT_TRUE(voice.Valid());
    for (float v : Render(mixer, 16))
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));

    // Slot 57 lies far outside this mixer's two voices, so a handle's slot has to be checked
    // before it is used as an index.
    const AudioVoiceHandle forged{57, 3};
    mixer.Stop(forged);
    mixer.SetPitch(forged, 2.0f);
    EXPECT_FALSE(mixer.IsPlaying(forged));
    EXPECT_FALSE(mixer.IsPlaying({}));
    EXPECT_DOUBLE_EQ(mixer.Position({}), 0.0);
}

TEST(AudioMixer, AFullCommandQueueRefusesNewSoundsInsteadOfBlocking) {
    const AudioClip clip = Constant(0.5f, 4800);
    // Four voices but room for only two waiting commands, so the third Play fails because of the
    // queue and not for want of a voice.
    AudioMixer mixer(RATE, 4, 2);
    EXPECT_TRUE(mixer.Play(clip, {}).Valid());
    EXPECT_TRUE(mixer.Play(clip, {}).Valid());
    EXPECT_FALSE(mixer.Play(clip, {}).Valid());
    // A refused Play must not leave a voice marked as busy, since no sound would ever come to free
    // it.
    EXPECT_EQ(mixer.BusyVoices(), 2);
    // Rendering a single frame takes up the waiting commands and makes room in the queue again.
    Render(mixer, 1);
    EXPECT_TRUE(mixer.Play(clip, {}).Valid());
}

} // namespace
} // namespace Platform
