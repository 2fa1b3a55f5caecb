#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace Platform {
class Button;
class CanvasGroup;
} // namespace Platform

namespace Screens::Controls {

// A tap button whose invitation text comes in when the button is offered: ShowTapButton makes the
// button react and fades the text to opaque; Hide takes both away at once.
class ButtonFade : public Platform::Component {
public:
    static constexpr float FADE_SECONDS = 1.0f;

    ButtonFade(Platform::Button& button_, Platform::CanvasGroup* tapText_)
        : button(&button_), tapText(tapText_) {}

    // `shown` runs when the text is opaque (not when a Hide comes first).
    void ShowTapButton(std::function<void()> shown = {});
    void Hide();
    void SetTapText(Platform::CanvasGroup* text) { tapText = text; }
    Platform::CanvasGroup* TapText() const { return tapText; }

private:
    Platform::Button* button;
    Platform::CanvasGroup* tapText;
    Platform::Tween _fade;
};

} // namespace Screens::Controls
