#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace Platform {
class CanvasGroup;
class Slider;
class SceneObject;
} // namespace Platform

namespace Startup {

// The splash scene's start-up: loads the game scene and then the interface scene additively, and
// fades the splash out once both are in and at least `_delay` seconds have passed; then the music.
class Splashstrap : public Platform::Component {
public:
    struct Hooks {
        std::function<void()> playMusicOnStart; // the sound manager's start of the music
        std::function<void()> selectLanguage;   // device language, or English
        bool enableLogging = false;             // debug builds log; release builds stay quiet
    };

    Splashstrap(Platform::SceneObject* canvas, Platform::CanvasGroup* group, Platform::Slider* slider,
                Hooks hooks, float delay = 3.0f)
        : _canvas(canvas), _group(group), _slider(slider), _delay(delay), _hooks(std::move(hooks)) {}

    void Start() override;

    bool ScenesLoaded() const { return _scenesLoaded; }
    bool Faded() const { return _faded; }
    bool MusicAsked() const { return _musicAsked; }
    float StartTime() const { return _startTime; }

private:
    Platform::Routine LoadScenes();
    Platform::Routine HideSplash();

    Platform::SceneObject* _canvas;
    Platform::CanvasGroup* _group;
    Platform::Slider* _slider;
    float _startTime = 0.0f;
    float _delay;
    bool _scenesLoaded = false;
    bool _faded = false;
    bool _musicAsked = false;
    Hooks _hooks;
};

} // namespace Startup
