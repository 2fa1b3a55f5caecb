#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <vector>

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace Screens::Elements {

// Shows a button as active or not: its face takes the active or inactive look, its texts the active or
// inactive colour, and it reacts to taps only while active. (The faces are drawn shapes, so a look is
// the face's colour.)
class ButtonStateChanger : public Platform::Component {
public:
    struct Looks {
        Platform::Color activeSprite, inActiveSprite;
        Platform::Color activeFontColor = Platform::Color::White();
        Platform::Color inActiveFontColor{1, 1, 1, 0.6f};
    };
    ButtonStateChanger(Platform::Button& button, Platform::Image* face, std::vector<Platform::Text*> texts,
                       Looks looks)
        : _button(&button), _face(face), _texts(std::move(texts)), _looks(looks) {}

    void TurnOn() { SetInterractable(true); }
    void TurnOff() { SetInterractable(false); }
    void SetInterractable(bool on);
    bool IsOn() const { return _on; }
    Platform::Button& GetButton() const { return *_button; }

private:
    Platform::Button* _button;
    Platform::Image* _face;
    std::vector<Platform::Text*> _texts;
    Looks _looks;
    bool _on = true;
};

} // namespace Screens::Elements
