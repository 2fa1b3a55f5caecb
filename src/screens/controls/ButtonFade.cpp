/*
 * Switches a button on with a text fade and off at once; both ways share one tween handle, so each
 * call first ends the fade before it.
 */
#include "screens/controls/ButtonFade.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace Screens::Controls {

void ButtonFade::ShowTapButton(std::function<void()> shown) {
    button->SetInteractable(true);
    _fade.Kill();
    Platform::CanvasGroup* text = tapText;
    // With no text there is no fade to wait for, so the callback runs inside this call.
    if (!text) {
        if (shown) shown();
        return;
    }
    _fade = GetEngine()
                .Tweens()
                .To<float>([text] { return text->Alpha(); }, [text](float a) { text->SetAlpha(a); }, 1.0f,
                           FADE_SECONDS)
                .OnComplete(std::move(shown))
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void ButtonFade::Hide() {
    // A fade still running would overwrite the zero alpha set below.
    _fade.Kill();
    button->SetInteractable(false);
    if (tapText) tapText->SetAlpha(0.0f);
}

} // namespace Screens::Controls
