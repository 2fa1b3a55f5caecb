#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class Engine;
class IHaptics;
class Image;
class RawImage;
class SceneObject;
class Text;
class Texture;
} // namespace Platform
namespace Economy {
class BallItem;
}
namespace Sound {
class SoundManager;
}

namespace Screens::Elements {

class UiBurst;

// One cell of the shop's grid: a ball's picture (or, while it is closed, its dark silhouette), a frame
// when it is the selected ball, a glow when the roulette or a tap highlights it, its name, and for
// planets a price badge or the follow icon.
class ShopElement : public Platform::Component {
public:
    static constexpr float SIZE = 222.0f;

    // A cell with all its parts under `parent`, for the given page.
    static ShopElement& Create(Platform::Engine& engine, Platform::SceneObject& parent, int pageNumber,
                               Platform::IHaptics* haptics);

    void Init(std::string ballName, bool isOpen, bool isSelected,
              std::shared_ptr<const Platform::Texture> image, int column, int row,
              Sound::SoundManager* soundManager, const Economy::BallItem* item);
    // A tap (see the shop's rules for which taps react).
    void Select();
    // The selection frame fades in over 2 s.
    void SelectSlow();
    void Deselect();
    Platform::Routine Highlight(float time);
    Platform::Routine Dehighlight(float time);
    // The opening: the picture pops in with a burst.
    Platform::Routine Open(float time);
    // The refusal: the picture shakes.
    Platform::Routine Flash(float time);
    void SetPrice(int price);
    void TurnOffPrice();
    void TurnSpecialIcon(bool on);

    bool IsHighlighted() const { return isHighlighted; }
    bool IsOpened() const { return isOpened; }
    bool IsSelected() const { return isSelected; }
    int PageNumber() const { return pageNumber; }
    int Column() const { return _column; }
    int Row() const { return _row; }
    const std::string& BallName() const { return ballName; }
    const Economy::BallItem* BallItem() const { return _ballItem; }
    Platform::Button& GetButton() const { return *button; }
    bool HighlightShown() const;
    bool SelectionShown() const;
    bool PriceShown() const;
    bool PictureShown() const;

    // A reacting tap, or SelectSlow: the element and its ball's name.
    Platform::Event<ShopElement&, std::string_view> OnSelect;

    ShopElement(int pageNumber_, Platform::IHaptics* haptics) : pageNumber(pageNumber_), _haptics(haptics) {}

private:
    void FadeImage(Platform::Image* image, float from, float to, float seconds);
    void PlaySound(std::string_view name, int priority = 0);

    bool isHighlighted = false;
    bool isOpened = false;
    bool isSelected = false;
    Platform::Button* button = nullptr;
    Platform::Image* face = nullptr; // the cell's own card, the tap target of a closed ball
    Platform::RawImage* ballImage = nullptr;
    Platform::Image* selectedImage = nullptr;
    Platform::Image* highlightImage = nullptr;
    Platform::RawImage* grayImage = nullptr;
    int pageNumber;
    std::string ballName;
    UiBurst* particles = nullptr;
    Platform::Text* price = nullptr;
    Platform::SceneObject* priceFlag = nullptr;
    Platform::Text* itemName = nullptr;
    Platform::RawImage* specialIcon = nullptr;
    int _column = 0, _row = 0;
    Sound::SoundManager* _soundManager = nullptr;
    Platform::IHaptics* _haptics;
    Platform::Color _showColor{1, 1, 1, 1};
    Platform::Color _hideColor{1, 1, 1, 0};
    const Economy::BallItem* _ballItem = nullptr;
    Platform::Tween _highlightFade, _selectFade, _pictureTween;
};

} // namespace Screens::Elements
