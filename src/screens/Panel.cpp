/*
 * Gives screens a common life cycle around an alpha fade. Open runs OnOpening, BeforeOpen, the
 * fade and then OnOpen; Close runs OnClosing, the fade and OnClose, then deactivates the object.
 * _isOpen changes at the start of either, so a repeated call is ignored, and both fades share
 * _lastSequence, so a new one replaces the old. Awake or Setup must come first, as Hide and the
 * fades use _canvasGroup unchecked.
 */
#include "screens/Panel.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"

#include <exception>

namespace Screens {

void Panel::Awake() {
    FindCanvasGroup();
    OnCreated();
}

void Panel::FindCanvasGroup() {
    // A group already on the object is reused; one is added only if there is none.
    if (!_canvasGroup) _canvasGroup = Object().GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = &Object().AddComponent<Platform::CanvasGroup>();
}

void Panel::Setup() {
    // A panel built inactive is not awake yet when the controller sets it up and hides it.
    FindCanvasGroup();
    OnInit();
}

void Panel::Open(float delayBefore, bool immediately) {
    _openDelay = delayBefore;
    if (_isOpen) return;
    _isOpen = true;
    Object().SetActive(true);
    OnOpening();
    // This path skips BeforeOpen and leaves the alpha as it is.
    if (immediately) {
        OnOpen();
        return;
    }
    AnimationOpen(delayBefore);
}

void Panel::Close(float delayBefore) {
    if (!_isOpen) return;
    _isOpen = false;
    OnClosing();
    AnimationClose(delayBefore);
}

void Panel::Hide() {
    _lastSequence.Kill();
    _canvasGroup->SetAlpha(0.0f);
    Object().SetActive(false);
}

// No fade and no OnClose: OnClosing is the only hook run here.
void Panel::CloseInstantly() {
    if (!_isOpen) return;
    _isOpen = false;
    _lastSequence.Kill();
    OnClosing();
    Object().SetActive(false);
}

Platform::Sequence& Panel::RestartSequence() {
    // A close still fading has to go, or its completion would deactivate a panel that has been
    // reopened meanwhile.
    _lastSequence.Kill();
    _lastSequence = GetEngine()
                        .Tweens()
                        .CreateSequence()
                        .SetTarget(Platform::TweenTarget{this, Object().Lifetime()})
                        .SetIgnoreTimeScale(_ignoreTimeScale);
    return _lastSequence;
}

void Panel::AnimationOpen(float delayBefore) {
    Platform::Sequence& seq = RestartSequence();
    // A failing hook is logged and the fade goes on; otherwise the panel would be open but still
    // transparent.
    try {
        BeforeOpen();
    } catch (const std::exception& e) {
        Platform::Log::Error(Object().Name() + ": BeforeOpen failed: " + e.what());
    }
    if (delayBefore > 0.0f) seq.AppendInterval(delayBefore);
    Platform::CanvasGroup* group = _canvasGroup;
    seq.Append(GetEngine().Tweens().To<float>([group] { return group->Alpha(); },
                                              [group](float a) { group->SetAlpha(a); }, 1.0f, FADE_SECONDS));
    seq.OnComplete([this] { OnOpen(); });
}

void Panel::AnimationClose(float delayBefore) {
    Platform::Sequence& seq = RestartSequence();
    if (delayBefore > 0.0f) seq.AppendInterval(delayBefore);
    Platform::CanvasGroup* group = _canvasGroup;
    // Starts from the current alpha, so closing halfway through the fade-in, say at 0.4, goes down
    // from 0.4 without a jump.
    seq.Append(GetEngine().Tweens().To<float>([group] { return group->Alpha(); },
                                              [group](float a) { group->SetAlpha(a); }, 0.0f, FADE_SECONDS));
    // OnClose runs while the object is still active.
    seq.OnComplete([this] {
        OnClose();
        Object().SetActive(false);
    });
}

} // namespace Screens
