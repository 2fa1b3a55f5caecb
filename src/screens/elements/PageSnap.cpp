/*
 * Settles a horizontal scroller on whole pages. LateUpdate notices the frame in which a drag ends,
 * picks a page from position and speed, and hands it to GoTo, which clamps it and tweens the
 * normalized position there. A new drag or another GoTo kills the running glide, so the two never
 * pull against each other.
 */
#include "screens/elements/PageSnap.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Screens::Elements {

void PageSnap::GoTo(int page, bool animate) {
    _page = std::clamp(page, 0, _pages - 1);
    // A single page would divide by zero, so it rests at 0.
    const float target = _pages > 1 ? static_cast<float>(_page) / static_cast<float>(_pages - 1) : 0.0f;
    _glide.Kill();
    _scroll->StopMovement();
    if (!animate) {
        _scroll->SetHorizontalNormalizedPosition(target);
        return;
    }
    Platform::ScrollRect* scroll = _scroll;
    _glide = GetEngine()
                 .Tweens()
                 .To<float>([scroll] { return scroll->HorizontalNormalizedPosition(); },
                            [scroll](float p) { scroll->SetHorizontalNormalizedPosition(p); }, target,
                            GLIDE_SECONDS)
                 .SetEase(Platform::Ease::OutCubic)
                 .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void PageSnap::LateUpdate() {
    const bool dragging = _scroll->Dragging();
    if (dragging) _glide.Kill();
    if (_wasDragging && !dragging) {
        // With 5 pages, position 0.3 gives at = 1.2: a slow release settles on page 1, a quick
        // swipe left on 2.
        const float at = _scroll->HorizontalNormalizedPosition() * static_cast<float>(_pages - 1);
        // The content moves left to show a later page.
        const float speed = -_scroll->Velocity().x;
        int page = static_cast<int>(std::lround(at));
        if (speed > SWIPE_SPEED) page = static_cast<int>(std::floor(at)) + 1;
        if (speed < -SWIPE_SPEED) page = static_cast<int>(std::ceil(at)) - 1;
        GoTo(page);
    }
    _wasDragging = dragging;
}

} // namespace Screens::Elements
