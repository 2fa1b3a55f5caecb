#pragma once

#include "platform/tween/Tween.h"

namespace Platform {
class CanvasGroup;
class Engine;
} // namespace Platform

namespace Screens::Elements {

// A canvas group's fade in and out, held by the control that shows it: Show starts from transparent,
// Hide from wherever the opacity stands; a new fade replaces the running one, and a fade dies with the
// group's object.
class CanvasGroupFade {
public:
    static constexpr float FADE_SECONDS = 0.3f;

    CanvasGroupFade(Platform::Engine& engine, Platform::CanvasGroup& canvasGroup)
        : _engine(engine), _canvasGroup(canvasGroup) {}
    CanvasGroupFade(const CanvasGroupFade&) = delete;
    CanvasGroupFade& operator=(const CanvasGroupFade&) = delete;

    void Show();
    void Hide();
    bool Fading() const { return _tweener.IsActive(); }

private:
    void FadeTo(float alpha);

    Platform::Engine& _engine;
    Platform::CanvasGroup& _canvasGroup;
    Platform::Tween _tweener;
};

} // namespace Screens::Elements
