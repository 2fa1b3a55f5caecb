/*
 * Cross-fades two images and recolours a text when a toggle changes state. Awake records the
 * images' colours and shows the starting state without a fade; after that Toggle and SetState go
 * through UpdateImages. Awake has to come first, since the fades end on the colours it records.
 */
#include "screens/controls/ButtonToggleImageSwap.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Screens::Controls {

void ButtonToggleImageSwap::Awake() {
    ButtonToggle::Awake();
    // Read before any fade has changed them. The "hide" colour belongs to imageOff, the "show"
    // colour to imageOn.
    if (imageOff) _hideInitialColor = imageOff->GetColor();
    if (imageOn) _showInitialColor = imageOn->GetColor();
    if (_text) _text->SetColor(isOn ? _textOnColor : _textOffColor);
    if (imageOff) {
        imageOff->SetColor(_hideInitialColor);
        imageOff->SetEnabled(!isOn);
    }
    if (imageOn) {
        imageOn->SetColor(_showInitialColor);
        imageOn->SetEnabled(isOn);
    }
    if (button) button->SetTargetGraphic(isOn ? imageOn : imageOff);
}

void ButtonToggleImageSwap::Toggle() {
    // The base raises OnToggled, so listeners run before the fades start. With swapImage off the
    // state still flips but the pictures stay; SetState does not look at that flag.
    ButtonToggle::Toggle();
    if (swapImage) UpdateImages();
}

void ButtonToggleImageSwap::SetState(bool on) {
    ButtonToggle::SetState(on);
    UpdateImages();
}

void ButtonToggleImageSwap::UpdateImages() {
    Fade(imageOn, isOn, _showInitialColor, _onFade);
    Fade(imageOff, !isOn, _hideInitialColor, _offFade);
    if (Platform::Text* text = _text) {
        _textFade.Kill();
        _textFade = GetEngine()
                        .Tweens()
                        .To<Platform::Color>([text] { return text->GetColor(); },
                                             [text](Platform::Color c) { text->SetColor(c); },
                                             isOn ? _textOnColor : _textOffColor, TEXT_FADE_SECONDS)
                        .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
    }
    if (button) button->SetTargetGraphic(isOn ? imageOn : imageOff);
}

void ButtonToggleImageSwap::Fade(Platform::Image* image, bool shown, Platform::Color initial,
                                 Platform::Tween& slot) {
    if (!image) return;
    slot.Kill();
    // The image may have been disabled by an earlier fade-out and must be drawn while it fades.
    image->SetEnabled(true);
    // Each fade starts from a fixed colour, not from where a cut-off one stood. Fading in goes
    // from clear white to the recorded colour, fading out from opaque white to clear; on
    // completion only a shown image stays enabled.
    image->SetColor(shown ? _hideColor : _showColor);
    slot = GetEngine()
               .Tweens()
               .To<Platform::Color>([image] { return image->GetColor(); },
                                    [image](Platform::Color c) { image->SetColor(c); },
                                    shown ? initial : _hideColor, _fadeDuration)
               .OnComplete([image, shown] { image->SetEnabled(shown); })
               .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

} // namespace Screens::Controls
