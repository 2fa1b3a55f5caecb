#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
class Graphic;
} // namespace Platform

namespace Screens::Controls {

// A button that comes in late: each time its object is enabled it stops reacting and its text goes
// transparent; after the show delay the text fades in over a second and, a tenth of a second into
// the fade, the button reacts again. Disabled before that, it starts over at the next enabling.
class ButtonHider : public Platform::Component {
public:
    static constexpr float DEFAULT_SHOW_DELAY = 2.0f;
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float INTERACTABLE_AFTER = 0.1f;

    ButtonHider(Platform::Button& button, Platform::Graphic* text) : _button(&button), _text(text) {}

    void SetShowDelay(float seconds) { _showDelay = seconds < 0.0f ? 0.0f : seconds; }
    float ShowDelay() const { return _showDelay; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Reveal();

    Platform::Button* _button;
    Platform::Graphic* _text;
    float _showDelay = DEFAULT_SHOW_DELAY;
    Platform::Tween _doColor;
};

} // namespace Screens::Controls
