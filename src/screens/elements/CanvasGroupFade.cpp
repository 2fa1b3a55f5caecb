/*
 * Runs both fades through one tween slot and one shared path, so Show and Hide differ only in
 * their target and in the reset to zero.
 */
#include "screens/elements/CanvasGroupFade.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"

namespace Screens::Elements {

void CanvasGroupFade::Show() {
    _canvasGroup.SetAlpha(0.0f);
    FadeTo(1.0f);
}

void CanvasGroupFade::Hide() {
    FadeTo(0.0f);
}

void CanvasGroupFade::FadeTo(float alpha) {
    // Kill first, or two tweens would write the same alpha.
    _tweener.Kill();
    // The lambdas capture the group rather than this, matching the lifetime that the tween is tied
    // to.
    Platform::CanvasGroup* group = &_canvasGroup;
    _tweener = _engine.Tweens()
                   .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                              alpha, FADE_SECONDS)
                   .SetTarget(Platform::TweenTarget{group, group->Object().Lifetime()});
}

} // namespace Screens::Elements
