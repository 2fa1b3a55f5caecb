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
// A text that is brightest on its page: opacity from minAlpha to maxAlpha with p (with 1 - p inverted).
class ScrollAlphaColor : public Platform::Component {
public:
    ScrollAlphaColor(Platform::ScrollRect& rect_, Platform::Text& text_, bool inverted_,
                     float maxAlpha_ = 1.0f, float minAlpha_ = 0.5f)
        : rect(&rect_), text(&text_), inverted(inverted_), maxAlpha(maxAlpha_), minAlpha(minAlpha_) {}
    void Awake() override;
    void Update() override;

private:
    Platform::Color _startColor;
    Platform::ScrollRect* rect;
    Platform::Text* text;
    bool inverted;
    float maxAlpha;
    float minAlpha;
};

} // namespace Screens::Elements
