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
// A page bullet: its fill image is filled to p. The button is the bullet's own (its screen connects it).
class ScrollBullet : public Platform::Component {
public:
    ScrollBullet(Platform::Button& button_, Platform::ScrollRect& scrollView_, Platform::Image& fillImage_)
        : button(&button_), scrollView(&scrollView_), fillImage(&fillImage_) {}
    Platform::Button& GetButton() const { return *button; }
    void Update() override;

private:
    Platform::Button* button;
    Platform::ScrollRect* scrollView;
    Platform::Image* fillImage;
};

} // namespace Screens::Elements
