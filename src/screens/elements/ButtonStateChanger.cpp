/*
 * Applies one on/off flag to a button's face, texts and tap handling together; a null face or text
 * is skipped, but the button must exist.
 */
#include "screens/elements/ButtonStateChanger.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Screens::Elements {

void ButtonStateChanger::SetInterractable(bool on) {
    _on = on;
    if (_face) _face->SetColor(on ? _looks.activeSprite : _looks.inActiveSprite);
    for (Platform::Text* text : _texts)
        if (text) text->SetColor(on ? _looks.activeFontColor : _looks.inActiveFontColor);
    _button->SetInteractable(on);
}

} // namespace Screens::Elements
