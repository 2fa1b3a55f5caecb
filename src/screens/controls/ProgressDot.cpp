/*
 * Builds a dot from nested cards and shows or hides the ring over it. The ring's active flag is
 * the selected state, and its alpha carries the fades. One tween slot serves both directions, so a
 * new call replaces a fade still running.
 */
#include "screens/controls/ProgressDot.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiTheme.h"

namespace Screens::Controls {

using Elements::UiTheme;

ProgressDot& ProgressDot::Create(Platform::Engine& engine, Platform::SceneObject& parent) {
    Platform::Image& dot =
        UiTheme::Card(engine, "ProgressDot", parent, Platform::Color(1, 1, 1, 0.95f), SIZE * 0.5f);
    dot.SetRaycastTarget(false);
    UiTheme::Rect(dot.Object()).SetSizeDelta({SIZE, SIZE});
    // The highlight: a ring of the accent colour around a white core.
    Platform::Image& ring =
        UiTheme::Card(engine, "Selection", dot.Object(), UiTheme::Accent(), SIZE * 0.5f + 8);
    ring.SetRaycastTarget(false);
    // The ring reaches 8 units past the dot on every side: 56 + 16 = 72 across, so the radius 28 +
    // 8 = 36 makes it round.
    UiTheme::Stretch(UiTheme::Rect(ring.Object()), -8, -8, -8, -8);
    Platform::Image& core =
        UiTheme::Card(engine, "Core", ring.Object(), Platform::Color::White(), SIZE * 0.25f);
    core.SetRaycastTarget(false);
    // 22 units in from the 72-unit ring leaves a core 28 across, matching its radius of 14.
    UiTheme::Stretch(UiTheme::Rect(core.Object()), 22, 22, 22, 22);
    return dot.Object().AddComponent<ProgressDot>(ring);
}

void ProgressDot::Awake() {
    _selection->Object().SetActive(false);
}

// Stays true during a fade-out, since the ring is switched off only when that fade completes.
bool ProgressDot::IsSelected() const {
    return _selection->Object().ActiveSelf();
}

void ProgressDot::Select(bool fade) {
    // A fade-out left running would switch the ring off at its end, hiding the new highlight.
    _fade.Kill();
    _selection->Object().SetActive(true);
    if (!fade) {
        _selection->SetAlpha(1.0f);
        return;
    }
    _selection->SetAlpha(0.0f);
    Platform::Image* image = _selection;
    _fade = GetEngine()
                .Tweens()
                .To<float>([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); },
                           1.0f, FADE_SECONDS)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void ProgressDot::Unselect(bool fade) {
    _fade.Kill();
    if (!fade || !IsSelected()) {
        _selection->SetAlpha(0.0f);
        _selection->Object().SetActive(false);
        return;
    }
    Platform::Image* image = _selection;
    _fade = GetEngine()
                .Tweens()
                .To<float>([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); },
                           0.0f, FADE_SECONDS)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()})
                .OnComplete([image] { image->Object().SetActive(false); });
}

} // namespace Screens::Controls
