/*
 * Cross-fades a held and an empty picture of one slot, each with its own tween so that they run
 * side by side. The shown flag changes at once, while the pictures catch up over the fade. SetVis
 * cancels the fades and jumps to the final state. Either picture and either burst may be null.
 */
#include "screens/elements/KeyElement.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/elements/UiBurst.h"

namespace Screens::Elements {

void KeyElement::SetVis(bool shown) {
    _isShown = shown;
    // A fade left running would overwrite the alphas set below.
    _activeFade.Kill();
    _inactiveFade.Kill();
    if (_parts.activeImage) {
        _parts.activeImage->Object().SetActive(shown);
        // Opacity is full even when hidden, since the inactive object already keeps the picture
        // off screen.
        _parts.activeImage->SetAlpha(1.0f);
    }
    if (_parts.inactiveImage) _parts.inactiveImage->SetAlpha(shown ? 0.0f : 1.0f);
}

void KeyElement::Fade(Platform::CanvasGroup* group, float to, Platform::Tween& slot, bool hideAtEnd) {
    // The old fade is stopped even when there is no group to start a new one on.
    slot.Kill();
    if (!group) return;
    slot = GetEngine()
               .Tweens()
               .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                          FADE_SECONDS)
               .SetTarget(Platform::TweenTarget{group, group->Object().Lifetime()});
    // The object goes inactive only once it is transparent, which is why Show has to activate it
    // again.
    if (hideAtEnd) slot.OnComplete([group] { group->Object().SetActive(false); });
}

void KeyElement::Show() {
    _isShown = true;
    Fade(_parts.inactiveImage, 0.0f, _inactiveFade);
    if (_parts.activeImage) {
        _parts.activeImage->Object().SetActive(true);
        // Each Show fades in from nothing, even when it interrupts a Hide.
        _parts.activeImage->SetAlpha(0.0f);
    }
    Fade(_parts.activeImage, 1.0f, _activeFade);
    // The burst waits for the fade, so it plays when the key is fully visible.
    if (UiBurst* burst = _parts.particles) _activeFade.OnComplete([burst] { burst->Play(); });
    // The old punch is completed rather than dropped, so the scale is back at rest before the new
    // one reads it; otherwise quick repeats could leave the key the wrong size.
    _punch.Kill(true);
    Platform::Transform* t = &GetTransform();
    _punch = GetEngine()
                 .Tweens()
                 .Punch([t] { return t->LocalScale(); }, [t](Platform::Vector3 s) { t->SetLocalScale(s); },
                        {1.0f, 1.0f, 1.0f}, PUNCH_SECONDS, 1, 0.1f)
                 .SetTarget(Platform::TweenTarget{t, Object().Lifetime()});
}

void KeyElement::Hide() {
    _isShown = false;
    // The smoke starts with the fade, unlike the burst in Show, so it covers the key as it goes.
    if (_parts.smokeParticles) _parts.smokeParticles->Play();
    Fade(_parts.inactiveImage, 1.0f, _inactiveFade);
    Fade(_parts.activeImage, 0.0f, _activeFade, true);
}

} // namespace Screens::Elements
