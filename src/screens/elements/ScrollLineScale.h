#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class ScrollRect;
class Text;
} // namespace Platform

namespace Screens::Elements {

// Follows a horizontal page scroller every frame, by its position p (0 on the first page, 1 on the
// last; taken inside 0..1).
// A line that grows under its page's title: the object's width scale is p (1 - p inverted).
class ScrollLineScale : public Platform::Component {
public:
    ScrollLineScale(Platform::ScrollRect& rect_, bool inverted_) : rect(&rect_), inverted(inverted_) {}
    void Update() override;

private:
    Platform::ScrollRect* rect;
    bool inverted;
};

} // namespace Screens::Elements
