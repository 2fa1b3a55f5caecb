/*
 * Holds a button back after its object is enabled, then reveals it in a routine. OnEnable resets
 * the look and starts Reveal; OnDisable stops both the routine and the fade it may have started.
 */
#include "screens/controls/ButtonHider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace Screens::Controls {

void ButtonHider::OnEnable() {
    _button->SetInteractable(false);
    if (_text) _text->SetAlpha(0.0f);
    StartRoutine(Reveal());
}

void ButtonHider::OnDisable() {
    // A reveal left running would make the button react early after the next enabling.
    StopAllRoutines();
    // The fade is a tween of its own, so stopping the routines does not end it.
    _doColor.Kill();
}

Platform::Routine ButtonHider::Reveal() {
    co_await Platform::WaitForSeconds{_showDelay};
    if (Platform::Graphic* text = _text) {
        _doColor.Kill();
        _doColor = GetEngine()
                       .Tweens()
                       .To<float>([text] { return text->GetColor().a; },
                                  [text](float a) { text->SetAlpha(a); }, 1.0f, FADE_SECONDS)
                       .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
    }
    // The wait counts from the start of the fade, not its end: with the default delay the button
    // reacts about 2.1 seconds after enabling.
    co_await Platform::WaitForSeconds{INTERACTABLE_AFTER};
    _button->SetInteractable(true);
}

} // namespace Screens::Controls
