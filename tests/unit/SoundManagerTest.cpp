/*
 * Drives the sound manager through SoundRig and inspects the voices it plays on: their clip,
 * priority, volume, pan, pitch and whether they are paused. Voices return to the pool and fades
 * move on only as the rig advances time, so tests alternate calls with Frames() or Seconds().
 * Falls, crystals and bombs each keep a count of sounding voices, which decides which of them get
 * an important priority and, for falls and bombs, when a new one is dropped. Music is a single
 * looping voice, steered by the settings switch, the remote volume and the advertisement events.
 */
#include "support/SoundRig.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Sound::AudioEntity;
using Sound::SoundManager;
using TestSupport::LogCapture;
using TestSupport::SilentClip;
using TestSupport::SoundRig;

// Sorted, so tests can compare whole lists without depending on the order in which the rig returns
// the voices.
std::vector<int> Priorities(const std::vector<AudioEntity*>& voices) {
    std::vector<int> out;
    for (auto* v : voices)
        out.push_back(v->source.Priority());
    std::sort(out.begin(), out.end());
    return out;
}

// --- categories and playing by name ---

TEST(SoundManagerTest, NamedClipsPlayOnceWithTheirSettings) {
    SoundRig rig;
    AudioEntity* voice = rig.sound->PlaySound("victory");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Clip()->Name(), "victory");
    EXPECT_TRUE(voice->Onetime());
    EXPECT_EQ(voice->source.Priority(), 0);
    EXPECT_EQ(voice->source.Volume(), 1.0f);
    EXPECT_TRUE(voice->source.IsPlaying());

    // After the name and priority come the position, the volume and the pan, which are checked
    // below.
    AudioEntity* error = rig.sound->PlaySound("error", 1, {0.0f, 0.0f, 0.0f}, 0.5f, -1.0f, 1.0f);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->source.Priority(), 1);
    EXPECT_EQ(error->source.Pan(), -1.0f);
    EXPECT_EQ(error->source.Volume(), 0.5f);

    rig.sound->BallFire();
    auto fire = rig.Voices("ballStart");
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire[0]->source.Priority(), 100);
    EXPECT_FLOAT_EQ(fire[0]->source.Volume(), 0.2f);

    rig.sound->Key();
    ASSERT_EQ(rig.Voices("collect").size(), 1u);
    EXPECT_EQ(rig.Voices("key").size(), 0u); // the key sound is "collect"
}

TEST(SoundManagerTest, UnknownNamePlaysNothingAndIsReportedOnce) {
    // Declared before the rig, so it also catches what is logged while the rig is built, and it
    // outlives the rig.
    LogCapture log;
    SoundRig rig;
    EXPECT_EQ(rig.sound->PlaySound("trumpet"), nullptr);
    EXPECT_EQ(rig.sound->PlaySound("trumpet"), nullptr);
    EXPECT_EQ(rig.sound->PlaySound("Victory"), nullptr); // names are case-sensitive
    EXPECT_EQ(rig.EffectVoices(), 0);
    // Reported once for each name, not for each call: three calls leave two warnings, as "Victory"
    // counts as a name of its own.
    EXPECT_EQ(log.Warnings({"trumpet"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"Victory"}).size(), 1u);
}

TEST(SoundManagerTest, MusicIsTheFirstClipNamingItAndStartsPausedAtASeventh) {
    SoundRig rig;
    AudioEntity* music = rig.sound->Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Clip()->Name(), "music");
    EXPECT_FALSE(music->Onetime());
    EXPECT_TRUE(music->source.Loop());
    EXPECT_EQ(music->source.Priority(), 0);
    // The rig's remote volume is 0.6, and the music starts at a seventh of it, about 0.0857.
    EXPECT_FLOAT_EQ(music->source.Volume(), 0.6f / 7.0f);
    EXPECT_TRUE(music->source.IsPaused());
    rig.Seconds(1.0f);
    // Paused from the start: a second passes without moving the playback position, because nothing
    // has called PlayMusicOnStart().
    EXPECT_EQ(music->source.Time(), 0.0f);
}

// --- falling dominoes ---

TEST(SoundManagerTest, ChainOfSixtyFallsNeverSoundsMoreThanSixteenAndReturnsEveryVoice) {
    SoundRig rig;
    // A chain that starts slowly, runs fast through its middle and slows at its end: 10 falls one every
    // 8 frames, 40 falls four a frame, 10 falls one every 8 frames (about 2.7 s in all).
    std::vector<int> fallsPerFrame;
    for (int i = 0; i < 10; ++i) {
        fallsPerFrame.push_back(1);
        fallsPerFrame.insert(fallsPerFrame.end(), 7, 0);
    }
    // Ten frames of four falls are the 40 fast ones, which makes 10 + 40 + 10 = 60 calls.
    fallsPerFrame.insert(fallsPerFrame.end(), 10, 4);
    for (int i = 0; i < 10; ++i) {
        fallsPerFrame.push_back(1);
        fallsPerFrame.insert(fallsPerFrame.end(), 7, 0);
    }

    int calls = 0, most = 0, sounded = 0;
    // Compares the manager's own count with the voices really in use, so the two cannot drift
    // apart unnoticed. A failed ASSERT here leaves the lambda, not the test, which then runs on.
    auto check = [&] {
        const int now = static_cast<int>(rig.Voices("fall").size());
        ASSERT_LE(now, SoundManager::MAX_FALLS);
        ASSERT_EQ(now, rig.sound->FallsCount());
        most = std::max(most, now);
    };
    for (int n : fallsPerFrame) {
        for (int i = 0; i < n; ++i) {
            const int before = rig.sound->FallsCount();
            rig.sound->FallDomino(0.1f * static_cast<float>(i), 0.8f, 0.5f);
            // The count rises by 1 when the call got a voice and by 0 when it was dropped. No time
            // passes in between, so no voice can end and spoil the difference.
            sounded += rig.sound->FallsCount() - before;
            ++calls;
            check();
        }
        rig.Frames(1);
        check();
    }
    EXPECT_EQ(calls, 60);
    EXPECT_EQ(most, SoundManager::MAX_FALLS);
    EXPECT_LT(sounded, 60); // the fast middle hit the cap
    // The cap limits falls sounding at once, not falls in a chain: voices that finish make room,
    // so more than 16 are heard in total.
    EXPECT_GT(sounded, 16);

    rig.Seconds(1.0f);
    EXPECT_EQ(rig.sound->FallsCount(), 0);
    EXPECT_TRUE(rig.Voices("fall").empty());
    EXPECT_EQ(rig.pool.ActiveCount(), 1);  // the music alone
    // The pool already holds its 120 voices before the first fall, and the chain gets by with
    // reusing them.
    EXPECT_EQ(rig.pool.TotalCount(), 120); // nothing was created while playing
    // The music was not started in this test, yet its paused voice still occupies one mixer voice.
    EXPECT_EQ(rig.device.Mixer().BusyVoices(), 1);
}

// The clip of the fall a call hands a voice to.
std::string NewFallClip(SoundRig& rig) {
    // The new voice is the one missing from the list taken before the call. This works because no
    // frame runs in between, so no earlier voice can finish and be handed out again. A fall
    // dropped at the cap would give an empty name.
    const std::vector<AudioEntity*> before = rig.Voices("fall");
    rig.sound->FallDomino(0.0f, 1.0f, 0.5f);
    for (AudioEntity* voice : rig.Voices("fall"))
        if (std::find(before.begin(), before.end(), voice) == before.end()) return voice->Clip()->Name();
    return {};
}

// Each game's sound manager draws its clips with a generator of its own: the falls another game of the
// process plays in between change none of this one's clips.
TEST(SoundManagerTest, TheClipsAGameDrawsDoNotDependOnAnotherGamesSounds) {
    // Kept below the cap of 16, since no time passes between the falls and each one must get a
    // voice.
    constexpr int Falls = 12;
    std::vector<std::string> alone;
    {
        SoundRig rig;
        for (int i = 0; i < Falls; ++i)
            alone.push_back(NewFallClip(rig));
    }
    // At least three different clips must turn up. If the same one were drawn each time, the two
    // sequences would match without proving anything.
    ASSERT_GT(std::set<std::string>(alone.begin(), alone.end()).size(), 2u);
    SoundRig game, other;
    std::vector<std::string> beside;
    for (int i = 0; i < Falls; ++i) {
        // The other game draws before each draw of this one, so a shared generator would shift the
        // sequence. The match also shows that each new rig begins its draws from the same state.
        NewFallClip(other);
        beside.push_back(NewFallClip(game));
    }
    EXPECT_EQ(beside, alone);
}

TEST(SoundManagerTest, SeventeenthConcurrentFallIsSilentAndOnlyTheFirstThreeAreImportant) {
    SoundRig rig;
    for (int i = 0; i < 17; ++i)
        rig.sound->FallDomino(0.0f, 1.0f, 1.0f);
    auto voices = rig.Voices("fall");
    ASSERT_EQ(voices.size(), 16u);
    // Three important voices at 1 and thirteen at 250 make 16; the seventeenth call adds none.
    std::vector<int> expected(13, 250);
    expected.insert(expected.begin(), 3, 1);
    EXPECT_EQ(Priorities(voices), expected);

    // Once they are back, a new chain leads with important voices again.
    rig.Seconds(1.0f);
    rig.sound->FallDomino(0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Priorities(rig.Voices("fall")), std::vector<int>{1});
}

TEST(SoundManagerTest, FallPitchMapsOntoPointSixToOnePointTwo) {
    struct Case {
        float pitch, played;
    };
    // The played pitch is 0.6 + 0.6 * pitch, so 0.25 gives 0.75. Input outside 0 to 1 is not
    // clamped: 1.5 plays at 1.5 and -0.5 at 0.3.
    const Case cases[] = {{0.0f, 0.6f},   {0.5f, 0.9f}, {1.0f, 1.2f},
                          {0.25f, 0.75f}, {1.5f, 1.5f}, {-0.5f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        SoundRig rig;
        rig.sound->FallDomino(-0.4f, 0.7f, c.pitch);
        auto voices = rig.Voices("fall");
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NEAR(voices[0]->source.Pitch(), c.played, 1e-6f);
        EXPECT_FLOAT_EQ(voices[0]->source.Pan(), -0.4f);
        EXPECT_FLOAT_EQ(voices[0]->source.Volume(), 0.7f);
        // The side is set by the pan alone; the voice itself stays at x = 0.
        EXPECT_EQ(voices[0]->GetTransform().Position().x, 0.0f);
    }
}

// --- impacts ---

TEST(SoundManagerTest, HitIndexFollowsSpeedAcrossTheEdges) {
    struct Case {
        float velocity;
        int count, index;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four clips: the edges lie at 10, 53.33, 96.67 and 140.
    const Case cases[] = {
        {-1000.0f, 4, 0}, {0.0f, 4, 0},   {5.0f, 4, 0},  {9.99f, 4, 0},  {10.0f, 4, 0},  {53.3f, 4, 0},
        {53.4f, 4, 1},    {96.6f, 4, 1},  {96.7f, 4, 2}, {139.9f, 4, 2}, {140.0f, 4, 3}, {200.0f, 4, 3},
        {1e9f, 4, 3},     {inf, 4, 3},    {-inf, 4, 0},  {nan, 4, 0},    {75.0f, 2, 0},  {139.9f, 2, 0},
        {140.0f, 2, 1},   {500.0f, 1, 0}, {-5.0f, 1, 0}, {75.0f, 3, 1},  {10.0f, 3, 0},  {140.0f, 3, 2},
        {74.9f, 3, 0},    {75.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velocity << " of " << c.count);
        EXPECT_EQ(SoundManager::HitIndex(c.velocity, c.count), c.index);
    }
}

TEST(SoundManagerTest, WallAndBorderHitsPlayTheClipTheirSpeedPicks) {
    struct Case {
        bool wall;
        float velocity;
        std::string clip;
    };
    // Clip names count from 1 and indices from 0: 53.4 picks index 1, which is "wall2", and 139.9
    // picks index 2, "hit3".
    const Case cases[] = {
        {true, 5.0f, "wall1"},  {true, 53.4f, "wall2"}, {true, 96.7f, "wall3"},  {true, 200.0f, "wall4"},
        {false, 10.0f, "hit1"}, {false, 96.6f, "hit2"}, {false, 139.9f, "hit3"}, {false, 140.0f, "hit4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        LogCapture log;
        SoundRig rig;
        if (c.wall)
            rig.sound->WallHit(c.velocity);
        else
            rig.sound->BorderHit(c.velocity);
        auto voices = rig.Voices(c.wall ? "wall" : "hit");
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0]->Clip()->Name(), c.clip);
        // Walls and borders share the speed rule but not the priority: 255 for a wall, 90 for a
        // border.
        EXPECT_EQ(voices[0]->source.Priority(), c.wall ? 255 : 90);
        EXPECT_EQ(voices[0]->source.Volume(), 1.0f);
        EXPECT_EQ(voices[0]->source.Pan(), 0.0f);
        EXPECT_EQ(voices[0]->source.Pitch(), 1.0f);
        EXPECT_EQ(log.DevLinesStartingWith(c.wall ? "WallHit " : "BorderHit ").size(), 1u);
    }
}

TEST(SoundManagerTest, ImpactLogLineNamesTheSpeed) {
    LogCapture log;
    SoundRig rig;
    rig.sound->WallHit(12.5f);
    rig.sound->BorderHit(80.0f);
    EXPECT_TRUE(log.Has("WallHit 12.5"));
    EXPECT_TRUE(log.Has("BorderHit 80"));
}

// --- crystals and bombs ---

TEST(SoundManagerTest, CrystalsLeadWithOneImportantVoiceAtQuietRandomVolumes) {
    SoundRig rig;
    for (int i = 0; i < 4; ++i)
        rig.sound->Crystall(0.25f);
    auto voices = rig.Voices("crystall");
    ASSERT_EQ(voices.size(), 4u);
    // Crystals lead with one important voice where falls have three; those that follow get 200.
    EXPECT_EQ(Priorities(voices), (std::vector<int>{1, 200, 200, 200}));
    for (auto* v : voices) {
        // The volume is drawn at random for each crystal, so the range is checked and not a value.
        EXPECT_GE(v->source.Volume(), 0.2f);
        EXPECT_LE(v->source.Volume(), 0.5f);
        EXPECT_EQ(v->source.Pan(), 0.25f);
        EXPECT_EQ(v->source.Pitch(), 1.0f);
    }
    EXPECT_EQ(rig.sound->CrystalsCount(), 4);
    rig.Seconds(1.5f);
    EXPECT_EQ(rig.sound->CrystalsCount(), 0);
}

TEST(SoundManagerTest, AtMostFiveExplosionsOverlap) {
    SoundRig rig;
    for (int i = 0; i < 7; ++i)
        rig.sound->Bomb(-0.5f);
    auto voices = rig.Voices("bomb");
    // Seven calls leave five voices: the sixth and seventh are dropped, not queued.
    ASSERT_EQ(voices.size(), 5u);
    EXPECT_EQ(Priorities(voices), (std::vector<int>{1, 190, 190, 190, 190}));
    for (auto* v : voices) {
        EXPECT_GE(v->source.Volume(), 0.5f);
        EXPECT_LE(v->source.Volume(), 0.9f);
        EXPECT_EQ(v->source.Pan(), -0.5f);
    }
    rig.Seconds(1.5f); // 1.25 s + 0.2 s
    EXPECT_EQ(rig.sound->BombsCount(), 0);
    rig.sound->Bomb(0.0f);
    // The important voice depends on how many bombs are sounding, so once the count is back to 0
    // the next one leads again.
    EXPECT_EQ(Priorities(rig.Voices("bomb")), std::vector<int>{1});
}

// --- the switches ---

TEST(SoundManagerTest, SoundSwitchOffPlaysNoEffect) {
    // Held as callables, so that each effect runs through the same checks on a fresh rig. A new
    // effect that obeys the sound switch belongs in this table.
    const std::vector<std::pair<std::string, std::function<void(SoundManager&)>>> effects = {
        {"FallDomino", [](SoundManager& s) { s.FallDomino(0.0f, 1.0f, 0.5f); }},
        {"WallHit", [](SoundManager& s) { s.WallHit(50.0f); }},
        {"BorderHit", [](SoundManager& s) { s.BorderHit(50.0f); }},
        {"BallFire", [](SoundManager& s) { s.BallFire(); }},
        {"Crystall", [](SoundManager& s) { s.Crystall(0.0f); }},
        {"Key", [](SoundManager& s) { s.Key(); }},
        {"Bomb", [](SoundManager& s) { s.Bomb(0.0f); }},
        {"by name", [](SoundManager& s) { EXPECT_EQ(s.PlaySound("victory"), nullptr); }},
    };
    for (const auto& [name, play] : effects) {
        SCOPED_TRACE(name);
        LogCapture log;
        SoundRig::Options options;
        options.soundOn = false;
        SoundRig rig(options);
        // Taken before the effect, because the music may already occupy a mixer voice with the
        // sound switched off.
        const int busy = rig.device.Mixer().BusyVoices();
        play(*rig.sound);
        rig.Frames(1);
        EXPECT_EQ(rig.EffectVoices(), 0);
        EXPECT_EQ(rig.device.Mixer().BusyVoices(), busy);
        EXPECT_EQ(rig.sound->FallsCount() + rig.sound->CrystalsCount() + rig.sound->BombsCount(), 0);
        // A silenced impact leaves no log line either, so the log shows impacts that were let
        // through, not each hit in the game.
        EXPECT_TRUE(log.DevLinesStartingWith("WallHit").empty());
        EXPECT_TRUE(log.DevLinesStartingWith("BorderHit").empty());
    }
}

TEST(SoundManagerTest, SwitchingSoundOffLeavesSoundingVoicesAndSilencesNewOnes) {
    SoundRig rig;
    AudioEntity* victory = rig.sound->PlaySound("victory");
    ASSERT_NE(victory, nullptr);
    // The switch is looked at when an effect starts: a voice already sounding plays on, and
    // turning the switch back on works at once, without a new Initialize().
    rig.settingsService.SoundOn(false);
    rig.Frames(10);
    EXPECT_TRUE(victory->source.IsPlaying());
    rig.sound->FallDomino(0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(rig.Voices("fall").empty());
    rig.settingsService.SoundOn(true);
    rig.sound->FallDomino(0.0f, 1.0f, 1.0f);
    EXPECT_EQ(rig.Voices("fall").size(), 1u);
}

TEST(SoundManagerTest, MusicSwitchStopsAndStartsTheMusic) {
    SoundRig rig;
    AudioEntity* music = rig.sound->Music();
    ASSERT_NE(music, nullptr);
    rig.sound->PlayMusicOnStart();
    rig.Seconds(1.0f);
    EXPECT_TRUE(music->source.IsPlaying());
    EXPECT_NEAR(music->source.Time(), 1.0f, 0.01f);

    rig.settingsService.MusicOn(false);
    EXPECT_TRUE(music->source.IsPaused());
    rig.Seconds(1.0f);
    EXPECT_NEAR(music->source.Time(), 1.0f, 0.01f); // held where it was

    // The music resumes from the held position, so half a second more brings it to 1.5, not 0.5.
    rig.settingsService.MusicOn(true);
    EXPECT_TRUE(music->source.IsPlaying());
    rig.Seconds(0.5f);
    EXPECT_NEAR(music->source.Time(), 1.5f, 0.01f);
}

TEST(SoundManagerTest, MusicOnStartFollowsTheSwitch) {
    {
        SoundRig::Options options;
        options.musicOn = false;
        SoundRig rig(options);
        rig.sound->PlayMusicOnStart();
        EXPECT_TRUE(rig.sound->Music()->source.IsPaused());
        // Started with the switch off, the music stays paused, but turning the switch on later is
        // enough to start it, without a second PlayMusicOnStart().
        rig.settingsService.MusicOn(true);
        EXPECT_TRUE(rig.sound->Music()->source.IsPlaying());
    }
}

// --- music level ---

TEST(SoundManagerTest, MusicFadesToASeventhAndBackOverThreeSeconds) {
    SoundRig rig;
    // The figures below all rest on this volume, so the test stops here if the rig's settings
    // change.
    ASSERT_FLOAT_EQ(rig.remoteSettings.MusicVolume(), 0.6f);
    AudioEntity& music = *rig.sound->Music();
    rig.sound->PlayMusicOnStart();
    const float quiet = 0.6f / 7.0f; // 0.0857

    rig.sound->MusicLevel(true);
    rig.Seconds(1.5f);
    // The fade is linear over 3 s: halfway it stands midway between 0.0857 and 0.6, at about
    // 0.343.
    EXPECT_NEAR(music.source.Volume(), (quiet + 0.6f) / 2.0f, 1e-5f);
    EXPECT_TRUE(music.IsFading());
    rig.Seconds(1.5f);
    // Compared exactly, because the fade has to end on its target and not merely close to it.
    EXPECT_EQ(music.source.Volume(), 0.6f);
    EXPECT_FALSE(music.IsFading());

    rig.sound->MusicLevel(false);
    rig.Seconds(0.75f);
    // 0.75 s is a quarter of the way down: 0.6 - 0.5143 * 0.25, about 0.471.
    EXPECT_NEAR(music.source.Volume(), 0.6f + (quiet - 0.6f) * 0.25f, 1e-5f);
    rig.Seconds(2.25f);
    EXPECT_FLOAT_EQ(music.source.Volume(), quiet);
    EXPECT_NEAR(music.source.Volume(), 0.0857f, 1e-4f);
    // The quiet level is above zero, so the music keeps playing; a fade that ends at zero pauses
    // it.
    EXPECT_TRUE(music.source.IsPlaying());
}

TEST(SoundManagerTest, SecondMusicLevelWaitsForTheFadeInProgress) {
    SoundRig rig;
    AudioEntity& music = *rig.sound->Music();
    rig.sound->PlayMusicOnStart();
    const float quiet = 0.6f / 7.0f;

    rig.sound->MusicLevel(true);
    rig.Seconds(1.0f);
    // Requested one second into the rise, it neither cuts that fade short nor gets lost. The rise
    // ends at 3 s, the fall runs from 3 s to 6 s, and the checks at 4.5 s and 6 s find its middle
    // and its end.
    rig.sound->MusicLevel(false);
    rig.Seconds(2.0f);
    EXPECT_EQ(music.source.Volume(), 0.6f); // the first fade ran to its end
    rig.Seconds(1.5f);
    EXPECT_NEAR(music.source.Volume(), (0.6f + quiet) / 2.0f, 1e-5f);
    rig.Seconds(1.5f);
    EXPECT_FLOAT_EQ(music.source.Volume(), quiet);
}

TEST(SoundManagerTest, DefaultRemoteVolumePlaysTheMusicSilently) {
    SoundRig::Options options;
    options.remoteDocument.reset(); // musicVolume_2 keeps its default, 0
    SoundRig rig(options);
    AudioEntity& music = *rig.sound->Music();
    EXPECT_EQ(music.source.Volume(), 0.0f);
    rig.sound->PlayMusicOnStart();
    EXPECT_TRUE(music.source.IsPlaying());
    // A fade to nothing ends paused.
    rig.sound->MusicLevel(true);
    // MusicLevel(true) aims at the full remote volume, which is 0 here, so this fade goes from
    // silence to silence and still ends by pausing the voice.
    rig.Seconds(3.0f);
    EXPECT_EQ(music.source.Volume(), 0.0f);
    EXPECT_TRUE(music.source.IsPaused());
}

// --- advertisements ---

TEST(SoundManagerTest, MusicPausesWhileAnAdvertisementPlaysAndResumesAfter) {
    Platform::Event<const void*, int> adStarted, adWatched; // payloads of any kind are ignored
    SoundRig rig;
    rig.sound->ListenToAdvertisements(adStarted, adWatched);
    AudioEntity& music = *rig.sound->Music();
    rig.sound->PlayMusicOnStart();
    rig.Seconds(1.0f);

    adStarted.Raise(nullptr, 0);
    EXPECT_TRUE(music.source.IsPaused());
    // The five seconds of the advertisement do not count: the position holds at 1, and one more
    // second after it brings it to 2.
    rig.Seconds(5.0f);
    EXPECT_NEAR(music.source.Time(), 1.0f, 0.01f);

    adWatched.Raise(nullptr, 0);
    EXPECT_TRUE(music.source.IsPlaying());
    rig.Seconds(1.0f);
    EXPECT_NEAR(music.source.Time(), 2.0f, 0.01f);
}

TEST(SoundManagerTest, AdvertisementsLeaveSwitchedOffMusicAlone) {
    SoundRig::Options options;
    options.musicOn = false;
    Platform::Event<> adStarted, adWatched;
    SoundRig rig(options);
    rig.sound->ListenToAdvertisements(adStarted, adWatched);
    adStarted.Raise();
    // The end of an advertisement must not start music that the player has switched off.
    adWatched.Raise();
    EXPECT_TRUE(rig.sound->Music()->source.IsPaused());
}

TEST(SoundManagerTest, AdvertisementEventsOutliveTheSoundManager) {
    Platform::Event<> adStarted, adWatched;
    {
        SoundRig rig;
        rig.sound->ListenToAdvertisements(adStarted, adWatched);
        // One subscription for each event. The sound manager gives it up when the rig is
        // destroyed, so the final Raise() finds no listener and cannot call into a dead object.
        EXPECT_EQ(adStarted.Count(), 1u);
    }
    EXPECT_TRUE(adStarted.Empty());
    EXPECT_TRUE(adWatched.Empty());
    adStarted.Raise();
}

// --- faults ---

TEST(SoundManagerTest, EmptyCategoryPlaysNothingAndIsReportedOnce) {
    // The options hold pointers to these clips, so they are declared before the rig and outlive
    // it.
    const Platform::AudioClip victory = SilentClip("victory", 0.5f);
    const Platform::AudioClip music = SilentClip("music", 2.0f);
    LogCapture log;
    SoundRig::Options options;
    options.clips = std::vector<const Platform::AudioClip*>{&victory, &music};
    SoundRig rig(options);

    // Repeated three times, because a warning for each call would then show up as three where one
    // is expected.
    for (int round = 0; round < 3; ++round) {
        rig.sound->FallDomino(0.0f, 1.0f, 0.5f);
        rig.sound->WallHit(50.0f);
        rig.sound->BorderHit(50.0f);
        rig.sound->Crystall(0.0f);
        rig.sound->Bomb(0.0f);
        rig.Frames(1);
    }
    EXPECT_EQ(rig.EffectVoices(), 0);
    // An effect that found no clip must not be counted. No voice would ever end to bring the count
    // down again, and falls and bombs would soon sit at their cap.
    EXPECT_EQ(rig.sound->FallsCount(), 0);
    EXPECT_EQ(rig.sound->CrystalsCount(), 0);
    EXPECT_EQ(rig.sound->BombsCount(), 0);
    for (const char* word : {"\"fall\"", "\"wall\"", "\"hit\"", "\"crystall\"", "\"bomb\""}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(log.Warnings({"SoundManager", word}).size(), 1u);
    }
    // What the record holds still plays.
    EXPECT_NE(rig.sound->PlaySound("victory"), nullptr);
}

TEST(SoundManagerTest, RecordWithoutMusicRunsSilentlyWithoutMusic) {
    const Platform::AudioClip fall = SilentClip("fall1", 0.1f);
    LogCapture log;
    SoundRig::Options options;
    options.clips = std::vector<const Platform::AudioClip*>{&fall};
    Platform::Event<> adStarted, adWatched;
    SoundRig rig(options);
    rig.sound->ListenToAdvertisements(adStarted, adWatched);
    // Without a music clip Music() returns null, so callers must check it. The start, the fade,
    // the advertisement events and the switch below must each cope with the missing voice.
    EXPECT_EQ(rig.sound->Music(), nullptr);
    rig.sound->PlayMusicOnStart();
    rig.sound->MusicLevel(true);
    adStarted.Raise();
    adWatched.Raise();
    rig.settingsService.MusicOn(false);
    rig.settingsService.MusicOn(true);
    rig.Seconds(1.0f);
    EXPECT_EQ(log.Warnings({"\"music\""}).size(), 1u);
    // Missing music does not disable the effects.
    rig.sound->FallDomino(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(rig.Voices("fall").size(), 1u);
}

TEST(SoundManagerTest, SettingsRecordKeepsEachNameOnce) {
    const Platform::AudioClip a = SilentClip("button", 0.1f);
    const Platform::AudioClip b = SilentClip("button", 0.3f);
    LogCapture log;
    const Sound::SoundSettings settings({&a, nullptr, &b});
    // The first clip of a name wins and the null entry is skipped. Each of the two rejected
    // entries is logged, which gives two warnings, one of them naming "button".
    ASSERT_EQ(settings.AudioClips().size(), 1u);
    EXPECT_EQ(settings.AudioClips()[0], &a);
    EXPECT_EQ(settings.MusicVolume(), 0.5f);
    EXPECT_EQ(log.Warnings({"button"}).size(), 1u);
    EXPECT_EQ(log.Warnings().size(), 2u);

    const auto game = Sound::SoundSettings::FromLibrary(TestSupport::GameClips());
    // The game's own library loses nothing here, which shows that it holds no repeated names.
    EXPECT_EQ(game.AudioClips().size(), TestSupport::GameClips().Size());
}

TEST(SoundManagerTest, ClipFallsIntoEveryCategoryItsNameNames) {
    // Categories are found by a word inside the clip name: "wallfall" contains both "wall" and
    // "fall", so the single clip serves both effects and is played twice.
    const Platform::AudioClip both = SilentClip("wallfall", 0.1f);
    SoundRig::Options options;
    options.clips = std::vector<const Platform::AudioClip*>{&both};
    SoundRig rig(options);
    rig.sound->FallDomino(0.0f, 1.0f, 0.0f);
    rig.sound->WallHit(20.0f);
    EXPECT_EQ(rig.Voices("wallfall").size(), 2u);
}

TEST(SoundManagerTest, SecondInitializeIsIgnored) {
    LogCapture log;
    SoundRig rig;
    AudioEntity* music = rig.sound->Music();
    // The second call must leave the first music voice in place. Taking another from the pool
    // would raise the active count to 2.
    rig.sound->Initialize();
    EXPECT_EQ(rig.sound->Music(), music);
    EXPECT_EQ(rig.pool.ActiveCount(), 1);
    EXPECT_EQ(log.Warnings({"twice"}).size(), 1u);
}

} // namespace
