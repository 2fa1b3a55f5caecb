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

// A screen's square video banner of another game: a card with the header above the video, the footer
// and the play button under it; a tap anywhere on it is the banner's click. Hidden until its
// controller plays a banner. Null when the game runs without cross-promotion.
struct CrossPromoBannerLayout {
    // `side`: the video's side, in canvas units.
    static constexpr float MARGIN = 16.0f;  // around the video, inside the card
    static constexpr float TEXT = 44.0f;    // the header's and footer's line
    static constexpr float BUTTON = 96.0f;  // the play button's height (the whole card is the touch target)

    static CrossPromo::CrossPromoView* Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                             ScreenServices& services, std::string placement,
                                             Platform::Vector2 anchor, Platform::Vector2 position, float side);
    // The card's rectangle (for a screen that takes taps everywhere else).
    static Platform::RectTransform& Card(const CrossPromo::CrossPromoView& view);
};

} // namespace Screens::Elements
