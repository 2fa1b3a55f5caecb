/*
 * Runs the splash and start-up components frame by frame in an engine whose scenes are empty and
 * take a set number of frames to load. The rig builds the canvas, its group and the slider, then
 * hands them with the hooks to the splash component. RunFor steps the engine and notes when the
 * group's alpha first drops, and the tests compare that time with the loading times and waits.
 * Scenes meant to be loaded beforehand are created before the splash component, so it finds them
 * there from its first step.
 */
#include "startup/Splashstrap.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "startup/Bootstrap.h"

#include <gtest/gtest.h>

using namespace Platform;
using Startup::Splashstrap;

namespace {

// The music hook captures this, so a rig must stay where it was built; a copy's hook would still
// count on the first rig.
struct SplashRig {
    Engine engine;
    SceneObject* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Slider* slider = nullptr;
    Splashstrap* splash = nullptr;
    int musicCalls = 0;
    // Below zero means no fade seen yet, which no app time can be.
    float fadeStartedAt = -1.0f;

    explicit SplashRig(int loadFrames, bool preloadGame = false, bool preloadUi = false) {
        engine.SetSceneLoadFrames(loadFrames);
        engine.RegisterSceneBuilder("GameScene", [](Scene&) {});
        engine.RegisterSceneBuilder("UI", [](Scene&) {});
        if (preloadGame) engine.CreateScene("GameScene");
        if (preloadUi) engine.CreateScene("UI");
        Scene& s = engine.CreateScene("Splash");
        canvas = &engine.CreateObject("SplashCanvas", nullptr, &s);
        group = &canvas->AddComponent<CanvasGroup>();
        slider = &engine.CreateObject("Slider", canvas).AddComponent<Slider>();
        Splashstrap::Hooks hooks;
        hooks.playMusicOnStart = [this] { ++musicCalls; };
        hooks.enableLogging = true;
        splash = &engine.CreateObject("Splashstrap", nullptr, &s)
                      .AddComponent<Splashstrap>(canvas, group, slider, hooks);
    }
    // Runs until the splash has faded or the time limit passes; notes when the fade began.
    void RunFor(float seconds) {
        // Whole frames only: 10 s allows 600. Stopping at Faded leaves AppTime at the end of the
        // fade, which the first test reads.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && !splash->Faded(); ++i) {
            engine.RunFrame(1.0f / 60.0f);
            if (fadeStartedAt < 0.0f && group->Alpha() < 1.0f) fadeStartedAt = engine.GetTime().AppTime();
        }
    }
};

} // namespace

TEST(Splashstrap, FastLoadingStillWaitsTheDelayThenFadesAndStartsTheMusic) {
    SplashRig rig(1);
    rig.RunFor(10.0f);
    ASSERT_TRUE(rig.splash->Faded());
    EXPECT_TRUE(rig.engine.IsSceneLoaded("GameScene"));
    EXPECT_TRUE(rig.engine.IsSceneLoaded("UI"));
    // Loading takes about 0.53 s here (a frame, the 0.5 s wait, another frame), so the
    // three-second delay decides.
    EXPECT_GE(rig.fadeStartedAt, 3.0f);
    EXPECT_LT(rig.fadeStartedAt, 3.1f);
    EXPECT_FALSE(rig.canvas->ActiveSelf()) << "the splash canvas goes when the fade ends";
    EXPECT_EQ(rig.musicCalls, 1);
    EXPECT_NEAR(rig.slider->Value(), 1.0f, 1e-4f) << "the progress bar has filled";
    EXPECT_GE(rig.engine.GetTime().AppTime(), 3.5f) << "the fade takes half a second";
}

TEST(Splashstrap, SlowLoadingKeepsTheSplashUntilTheInterfaceIsIn) {
    SplashRig rig(240); // each scene takes four seconds
    rig.RunFor(20.0f);
    ASSERT_TRUE(rig.splash->Faded());
    // GameScene (4 s) + 0.5 s + UI (4 s), then the fade.
    EXPECT_GE(rig.fadeStartedAt, 8.5f);
    EXPECT_LT(rig.fadeStartedAt, 8.7f);
    EXPECT_EQ(rig.musicCalls, 1);
}

TEST(Splashstrap, ScenesAlreadyLoadedSkipTheirWaits) {
    // A real load would take 120 frames, so a flag set after one frame shows that nothing was
    // waited for.
    SplashRig both(120, true, true);
    both.engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(both.splash->ScenesLoaded()) << "with both scenes in, the flag is set at the first step";

    SplashRig gameOnly(60, true, false);
    // Stays negative if the scenes never load within the 300 frames, and the check below then
    // fails.
    float loadedAt = -1.0f;
    for (int i = 0; i < 300 && loadedAt < 0.0f; ++i) {
        gameOnly.engine.RunFrame(1.0f / 60.0f);
        if (gameOnly.splash->ScenesLoaded()) loadedAt = gameOnly.engine.GetTime().AppTime();
    }
    // Only the interface load (one second); no half-second wait after the game scene.
    EXPECT_NEAR(loadedAt, 1.0f + 1.0f / 60.0f, 0.05f);
}

TEST(Bootstrap, AsksForTheInterfaceSceneAndStartsAdvertisingOnItsFirstFrame) {
    Engine engine;
    engine.RegisterSceneBuilder("UI", [](Scene&) {});
    int runs = 0;
    engine.CreateObject("Bootstrap").AddComponent<Startup::Bootstrap>([&runs] { ++runs; });
    EXPECT_EQ(runs, 0) << "nothing before the first frame";
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(runs, 1);
    // The second frame shows that the callback is not repeated.
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine.IsSceneLoaded("UI"));
    EXPECT_EQ(runs, 1);
}
