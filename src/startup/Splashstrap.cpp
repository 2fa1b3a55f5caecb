/*
 * Runs the splash as two routines that Start sets going together. LoadScenes brings in the scenes
 * and raises `_scenesLoaded`; HideSplash checks that flag each frame, along with the minimum time,
 * before it fades the group and asks for the music. The progress bar is a timed tween of its own
 * and does not measure the loading.
 */
#include "startup/Splashstrap.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

#include <memory>

namespace Startup {

using Platform::Routine;
using Platform::WaitForSeconds;
using Platform::WaitFrame;
using Platform::WaitUntil;

void Splashstrap::Start() {
    Platform::Engine& engine = GetEngine();
    engine.SetTargetFrameRate(60);
    // HideSplash counts its delay from this time, so it is set before the routines start.
    _startTime = engine.GetTime().AppTime();
    StartRoutine(HideSplash());
    StartRoutine(LoadScenes());
    if (_hooks.selectLanguage) _hooks.selectLanguage();
    if (_slider) {
        Platform::Slider* slider = _slider;
        engine.Tweens()
            .To([slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, 1.0f, 3.0f)
            .SetTarget(Platform::TweenTarget(slider, slider->Object().Lifetime()));
    }
    Platform::Log::SetDevEnabled(_hooks.enableLogging);
}

Routine Splashstrap::LoadScenes() {
    Platform::Engine& engine = GetEngine();
    // When the game scene is already loaded, both the load and the half-second pause after it are
    // skipped.
    if (!engine.IsSceneLoaded("GameScene")) {
        auto op = engine.LoadSceneAsync("GameScene");
        WaitUntil gameLoaded{[op] { return op->isDone; }};
        co_await std::move(gameLoaded);
        co_await WaitForSeconds{0.5f};
    }
    if (engine.IsSceneLoaded("UI")) {
        _scenesLoaded = true;
        co_return;
    }
    auto ui = engine.LoadSceneAsync("UI", true);
    WaitUntil uiLoaded{[ui] { return ui->isDone; }};
    co_await std::move(uiLoaded);
    _scenesLoaded = true;
}

Routine Splashstrap::HideSplash() {
    Platform::Engine& engine = GetEngine();
    // Both conditions must hold: with a delay of 3 s, scenes ready after 1 s still wait until 3 s,
    // and scenes ready after 5 s hold the splash until then.
    while (engine.GetTime().AppTime() - _startTime < _delay || !_scenesLoaded)
        co_await WaitFrame{};
    // Shared by the tween's callback and this routine. Without a group it starts true, so the wait
    // below has nothing to wait for.
    auto done = std::make_shared<bool>(!_group);
    if (_group) {
        Platform::CanvasGroup* group = _group;
        Platform::SceneObject* canvas = _canvas;
        engine.Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, 0.5f)
            .SetTarget(Platform::TweenTarget(group, group->Object().Lifetime()))
            .OnComplete([canvas, done] {
                if (canvas) canvas->SetActive(false);
                *done = true;
            });
    }
    WaitUntil faded{[done] { return *done; }};
    co_await std::move(faded);
    _faded = true;
    _musicAsked = true;
    if (_hooks.playMusicOnStart) _hooks.playMusicOnStart();
}

} // namespace Startup
