#include "support/Loudness.h"
#include "support/SoundRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
using Platform::AudioMixer;
using TestSupport::SoundRig;

constexpr int RATE = 44100;

// A clip alone through the real mixer (volume 1, centre), as the player hears it: the left side.
std::vector<float> ThroughTheMixer(const Platform::AudioClip& clip) {
    AudioMixer mixer(RATE);
    mixer.Play(clip, {});
    std::vector<float> out(2 * clip.Frames());
    mixer.Render(out.data(), clip.Frames());
    std::vector<float> left(clip.Frames());
    for (std::size_t f = 0; f < clip.Frames(); ++f)
        left[f] = out[2 * f];
    return left;
}

// The clips the game plays, by the groups it plays them in: the sound manager's categories, the
// jingles of the end screens and the shop, and the short sounds of the pieces and the interface.
TEST(SoundMix, TheClipsOfEachCategoryAreEquallyLoud) {
    const Platform::AudioClipLibrary& clips = TestSupport::GameClips();
    const std::map<std::string, std::vector<std::string>> categories = {
        {"falls", {"fall1", "fall2", "fall3", "fall4", "fall5", "fall6"}},
        {"border hits", {"hit1", "hit2", "hit3", "hit4"}},
        {"wall hits", {"wall1", "wall2", "wall3", "wall4"}},
        {"crystals", {"crystall1", "crystall2", "crystall3"}},
        {"jingles", {"victory", "loose", "rewardOpen", "purchase"}},
        {"pieces and interface",
         {"bomb", "key", "collect", "money", "glass", "button", "error", "ballStart", "crate", "closeChest"}},
    };
    std::map<std::string, double> loudness;
    for (const auto& [category, names] : categories)
        for (const std::string& name : names) {
            const Platform::AudioClip* clip = clips.Find(name);
            ASSERT_NE(clip, nullptr) << name;
            ASSERT_EQ(clip->SampleRate(), RATE);
            loudness[name] = TestSupport::LoudnessDb(ThroughTheMixer(*clip), RATE);
        }
    auto range = [&](const std::vector<std::string>& names) {
        auto [lo, hi] = std::minmax_element(names.begin(), names.end(), [&](const auto& a, const auto& b) {
            return loudness[a] < loudness[b];
        });
        return std::make_pair(*lo, *hi);
    };
    std::vector<std::string> every;
    for (const auto& [category, names] : categories) {
        const auto [quietest, loudest] = range(names);
        EXPECT_LE(loudness[loudest] - loudness[quietest], 3.0)
            << category << ": " << loudest << " " << loudness[loudest] << " dB, " << quietest << " "
            << loudness[quietest] << " dB";
        every.insert(every.end(), names.begin(), names.end());
    }
    // The game's volumes alone set the balance between them (a fall at 0.6 to 1, a crystal at 0.2 to
    // 0.5, a jingle at 1), so the clips themselves are all alike.
    const auto [quietest, loudest] = range(every);
    EXPECT_LE(loudness[loudest] - loudness[quietest], 3.0)
        << "every clip: " << loudest << " " << loudness[loudest] << " dB, " << quietest << " "
        << loudness[quietest] << " dB";
    EXPECT_LE(std::abs(loudness["loose"] - loudness["victory"]), 1.0);
}

// Plays the game's sounds through the sound manager and renders the real mixer's output while the
// engine runs, frame by frame; returns the loudest sample of either side.
class MixRecorder {
public:
    explicit MixRecorder(SoundRig& rig) : _rig(rig) {}
    float Frame() {
        _rig.engine.RunFrame(SoundRig::FRAME_STEP);
        _pending += SoundRig::FRAME_STEP * RATE;
        const auto frames = static_cast<std::size_t>(_pending);
        _pending -= static_cast<double>(frames);
        _buffer.resize(2 * frames);
        _rig.device.Mixer().Render(_buffer.data(), frames);
        float peak = 0.0f;
        for (float v : _buffer)
            peak = std::max(peak, std::fabs(v));
        return peak;
    }

private:
    SoundRig& _rig;
    double _pending = 0.0;
    std::vector<float> _buffer;
};

// The music playing as it does in play, at the remote volume of 0.6.
void MusicOn(SoundRig& rig) {
    rig.sound->PlayMusicOnStart();
    rig.sound->MusicLevel(true);
    rig.Seconds(Sound::SoundManager::MUSIC_FADE_TIME + 0.5f);
}

// A fall of many dominoes at once: as many fall sounds as ever overlap, started in the same frame at
// the loudest the game plays them (a long chain's dominoes are heavy: volume 1). Whatever their pan
// and pitch, the mix stays under full scale: the limiter takes the pile-up down, nothing is clipped.
TEST(SoundMix, AFallOfManyDominoesAtOnceNeverClips) {
    struct Case {
        const char* name;
        float panFrom, panTo; // spread over the falls
        float pitchFrom, pitchTo;
    };
    const Case cases[] = {
        {"one side, one pitch", -1.0f, -1.0f, 1.0f, 1.0f},
        {"centre, one pitch", 0.0f, 0.0f, 0.5f, 0.5f},
        {"across the table, rising", -1.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRig rig;
        MusicOn(rig);
        MixRecorder mix(rig);
        const std::uint64_t limitedBefore = rig.device.Mixer().LimitedFrames();
        constexpr int Falls = Sound::SoundManager::MAX_FALLS;
        for (int i = 0; i < Falls; ++i) {
            const float t = static_cast<float>(i) / (Falls - 1);
            rig.sound->FallDomino(c.panFrom + (c.panTo - c.panFrom) * t, 1.0f,
                                  c.pitchFrom + (c.pitchTo - c.pitchFrom) * t);
        }
        ASSERT_EQ(rig.sound->FallsCount(), Falls);
        float peak = 0.0f;
        for (int frame = 0; frame < 32; ++frame)
            peak = std::max(peak, mix.Frame());
        EXPECT_LE(peak, AudioMixer::LIMITER_CEILING);
        EXPECT_LT(peak, 1.0f);
        // Not by being quiet: summed as they are, the falls would go far over full scale.
        EXPECT_GT(rig.device.Mixer().LimitedFrames(), limitedBefore);
    }
}

// An ordinary chain, thirty dominoes a second with the volume growing as the dominoes grow heavier and
// the pan sweeping across the table, under the music: the mix passes the limiter untouched.
TEST(SoundMix, AChainAtThePaceOfPlayPassesTheLimiterUntouched) {
    SoundRig rig;
    MusicOn(rig);
    MixRecorder mix(rig);
    const std::uint64_t limitedBefore = rig.device.Mixer().LimitedFrames();
    float peak = 0.0f;
    double due = 0.0;
    for (int fall = 0; fall < 60;) {
        if (rig.engine.GetTime().SceneTime() >= due) {
            const float t = static_cast<float>(fall) / 59.0f;
            rig.sound->FallDomino(std::sin(t * 12.0f), std::min(1.0f, 0.6f + t * 2.0f), t);
            due += 1.0 / 30.0;
            ++fall;
        }
        peak = std::max(peak, mix.Frame());
    }
    for (int frame = 0; frame < 32; ++frame)
        peak = std::max(peak, mix.Frame());
    EXPECT_LE(peak, AudioMixer::LIMITER_CEILING);
    EXPECT_EQ(rig.device.Mixer().LimitedFrames(), limitedBefore) << "peak " << peak;
}

} // namespace
