#pragma once

#include <string>

namespace Platform {
class Engine;
class RectTransform;
class SceneObject;
struct Vector2;
} // namespace Platform
namespace CrossPromo {
class CrossPromoView;
}

namespace Screens {
struct ScreenServices;
}

namespace Screens::Elements {

// A screen's square video banner of another game: a card with the video and, around or beside it,
// the header, the footer and the play button; a tap anywhere on it is the banner's click. Hidden until
// its controller plays a banner. Null when the game runs without cross-promotion.
struct CrossPromoBannerLayout {
    // Tall: the header above the video, the footer and the play button under it. Wide: the texts and
    // the button in a column right of the video, for a screen with little height to spare.
    enum class Shape { Tall, Wide };
    static constexpr float MARGIN = 16.0f;  // around the video and between the parts, inside the card
    static constexpr float TEXT = 44.0f;    // the header's and footer's line
    static constexpr float BUTTON = 96.0f;  // the play button's height (the whole card is the touch target)
    static constexpr float COLUMN = 220.0f; // the wide card's column of texts
    static constexpr float WIDE_TEXT = 40.0f;
    static constexpr float WIDE_BUTTON = 56.0f;

    // `side`: the video's side, in canvas units; the card's corner at `anchor` of `parent` is placed
    // at `position` from it.
    static CrossPromo::CrossPromoView* Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                              ScreenServices& services, std::string placement,
                                              Platform::Vector2 anchor, Platform::Vector2 position,
                                              float side, Shape shape = Shape::Tall);
    // The card's size for a video of `side`.
    static Platform::Vector2 Size(float side, Shape shape);
    // The card's rectangle (for a screen that takes taps everywhere else).
    static Platform::RectTransform& Card(const CrossPromo::CrossPromoView& view);
};

} // namespace Screens::Elements
