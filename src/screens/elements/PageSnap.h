#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class ScrollRect;
}

namespace Screens::Elements {

// Pages for a horizontal scroller: when a drag ends it glides to a whole page, the next one when the
// swipe was quick enough, else the nearest.
class PageSnap : public Platform::Component {
public:
    static constexpr float GLIDE_SECONDS = 0.3f;
    // Canvas units a second (of the content) that count as a swipe.
    static constexpr float SWIPE_SPEED = 600.0f;

    PageSnap(Platform::ScrollRect& scroll, int pages) : _scroll(&scroll), _pages(pages < 1 ? 1 : pages) {}

    void GoTo(int page, bool animate = true);
    // The page the scroller shows or glides to.
    int Page() const { return _page; }

    void LateUpdate() override;

private:
    Platform::ScrollRect* _scroll;
    int _pages;
    int _page = 0;
    bool _wasDragging = false;
    Platform::Tween _glide;
};

} // namespace Screens::Elements
