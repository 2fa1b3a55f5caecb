/*
 * Fades a text with the scroller's position; Awake must run before Update, because each frame
 * rebuilds the colour from the one saved there and replaces its alpha.
 */
#include "screens/elements/ScrollAlphaColor.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/elements/ScrollPosition.h"

namespace Screens::Elements {

void ScrollAlphaColor::Awake() {
    _startColor = text->GetColor();
}

void ScrollAlphaColor::Update() {
    const float p = ScrollPosition(*rect);
    Platform::Color c = _startColor;
    c.a = Platform::Mathf::Lerp(minAlpha, maxAlpha, inverted ? 1.0f - p : p);
    text->SetColor(c);
}

} // namespace Screens::Elements
