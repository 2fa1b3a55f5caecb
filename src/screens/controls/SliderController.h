#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Slider;
class Text;
} // namespace Platform

namespace Screens::Controls {

// The developer gravity slider: its value is the world's downward pull, shown in `valueText` when
// there is one. Bound to a slider for as long as both live.
class SliderController : public Platform::Component {
public:
    void Bind(Platform::Slider& slider, Platform::Text* valueText);
    void OnDestroy() override;
    // World gravity = (0, −v, 0); a value that is not a number changes nothing.
    void ValueChanged(float v);

private:
    Platform::Slider* _slider = nullptr;
    Platform::Text* valueText = nullptr;
    Platform::Subscription _changed = 0;
};

} // namespace Screens::Controls
