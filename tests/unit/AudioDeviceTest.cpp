/*
 * Checks which device CreateAudioDevice hands back and how the null device moves its voices on.
 * The choice is steered by the headless flag and by SDL_AUDIODRIVER, which has to be in place
 * before the device is created because SDL reads it when audio starts. The null device has no
 * sound card to pull samples, so its voices advance by the time passed to Update.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, as setenv may invalidate the pointer getenv
        // gave. A variable that was not set leaves old_ empty, so the destructor unsets it.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioDevice, HeadlessGetsTheNullDevice) {
    const auto device = CreateAudioDevice(true, 8);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(device->Name(), "null");
    EXPECT_EQ(device->Mixer().SampleRate(), NullAudioDevice::DEFAULT_SAMPLE_RATE);
    EXPECT_EQ(device->Mixer().VoiceLimit(), 8);
}

TEST(AudioDevice, WithoutAUsableSoundDeviceTheGameRunsSilent) {
    std::vector<std::string> warnings;
    // The sink holds warnings by reference, so it is taken out again before that vector goes out
    // of scope.
    Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    const ScopedEnv driver("SDL_AUDIODRIVER", "krevolt-no-such-driver");
    const auto device = CreateAudioDevice(false);
    Log::SetSink({});

    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("running silent"), std::string::npos);

    // 480 frames at 48000 Hz last 0.01 s, so one update of 0.02 s runs past the end.
    const AudioClip clip = AudioClip::FromSamples("tick", 1, 48000, std::vector<float>(480, 0.5f));
    const auto voice = device->Mixer().Play(clip, {});
    device->Update(0.02f);
    EXPECT_FALSE(device->Mixer().IsPlaying(voice));
}

TEST(AudioDevice, OpensThroughSdlWhenADriverIsThere) {
    // SDL's dummy driver consumes audio on its own thread without hardware.
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = CreateAudioDevice(false, 4);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Name(), "sdl");
    EXPECT_FALSE(device->IsSilent());
    EXPECT_GT(device->Mixer().SampleRate(), 0);
    const AudioClip clip = AudioClip::FromSamples("tone", 1, 48000, std::vector<float>(48000, 0.5f));
    EXPECT_TRUE(device->Mixer().Play(clip, {}).Valid());
    device->Update(1.0f / 60.0f);
    device.reset(); // closes while the callback may be running
}

TEST(NullAudioDevice, CarriesFractionsOfAFrameOverToLaterUpdates) {
    NullAudioDevice device(1000); // 1.5 frames per update below
    const AudioClip clip = AudioClip::FromSamples("three", 1, 1000, {0.1f, 0.2f, 0.3f});
    const auto voice = device.Mixer().Play(clip, {});
    // The first update plays one frame and keeps half a frame back; the second has 0.5 + 1.5 = 2
    // frames and reaches the end of the three-frame clip. Dropping the rest each time would leave
    // it at frame 2.
    device.Update(0.0015f);
    EXPECT_TRUE(device.Mixer().IsPlaying(voice));
    EXPECT_DOUBLE_EQ(device.Mixer().Position(voice), 0.001);
    device.Update(0.0015f);
    EXPECT_FALSE(device.Mixer().IsPlaying(voice));
}

TEST(NullAudioDevice, NonsenseTimeStepsMoveNothingButStillTakeCommands) {
    NullAudioDevice device;
    const AudioClip clip = AudioClip::FromSamples("tone", 1, 48000, std::vector<float>(4800, 0.5f));
    const auto voice = device.Mixer().Play(clip, {});
    // Neither NaN nor infinity can be turned into a frame count, so each has to count as no time
    // at all.
    for (float dt : {0.0f, -1.0f, std::nanf(""), INFINITY})
        device.Update(dt);
    EXPECT_TRUE(device.Mixer().IsPlaying(voice));
    EXPECT_DOUBLE_EQ(device.Mixer().Position(voice), 0.0);
    device.Mixer().Stop(voice);
    device.Update(0.0f);
    EXPECT_EQ(device.Mixer().BusyVoices(), 0);
}

} // namespace
} // namespace Platform
