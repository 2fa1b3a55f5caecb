#pragma once

#include "platform/core/Color.h"
#include "platform/tween/Tween.h"
#include "screens/controls/ButtonToggle.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace Screens::Controls {

// A toggle that shows one of two images for its state: on a change the image of the new state fades
// in and the other out, the text takes the state's colour, and the shown image becomes the button's
// target graphic. The images' authored colours are the colours they fade in to.
class ButtonToggleImageSwap : public ButtonToggle {
public:
    struct Look {
        Platform::Image* imageOn = nullptr;
        Platform::Image* imageOff = nullptr;
        Platform::Text* text = nullptr;
        Platform::Color textOnColor = Platform::Color::White();
        Platform::Color textOffColor = Platform::Color::White();
    };
    static constexpr float TEXT_FADE_SECONDS = 0.5f;

    explicit ButtonToggleImageSwap(const Look& look)
        : imageOn(look.imageOn), imageOff(look.imageOff), _text(look.text), _textOnColor(look.textOnColor),
          _textOffColor(look.textOffColor) {}

    void Awake() override;
    void SetState(bool on) override;
    void Toggle() override;

    bool swapImage = true;

private:
    void UpdateImages();
    void Fade(Platform::Image* image, bool shown, Platform::Color initial, Platform::Tween& slot);

    Platform::Image* imageOn;
    Platform::Image* imageOff;
    Platform::Text* _text;
    Platform::Color _textOnColor;
    Platform::Color _textOffColor;
    Platform::Color _hideColor{1, 1, 1, 0};
    Platform::Color _showColor{1, 1, 1, 1};
    float _fadeDuration = 0.5f;
    Platform::Color _hideInitialColor = Platform::Color::White();
    Platform::Color _showInitialColor = Platform::Color::White();
    Platform::Tween _onFade, _offFade, _textFade;
};

} // namespace Screens::Controls
